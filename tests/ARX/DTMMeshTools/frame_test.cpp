// The plug-in as the host loads it: only with the custom-draw module, and
// its unload takes the callback away before the module goes.

#include "acad/aced.h"
#include "acad/edcommand.h"
#include "dtm_test_support.h"

namespace {

using namespace dtm_test;

class Frame : public DtmTest {};

TEST_F(Frame, LoadRegistersCommandsAndFunctionAndUnloadTakesThemAway)
{
    for (int pass = 0; pass < 2; ++pass) {
        for (const wchar_t* local : {L"DGMDREIECKSBESCHRIFTUNG", L"DGMTIEFEN"}) {
            AcEdCommand* command = acedRegCmds->lookupCmd(local);
            ASSERT_NE(command, nullptr) << "pass " << pass;
            EXPECT_STREQ(command->groupName(), L"DTM_TOOLS");
            EXPECT_EQ(command->commandFlags(), 0);
        }
        const auto functions = vantor::host::registeredLispFunctions();
        EXPECT_NE(std::find(functions.begin(), functions.end(), L"DtmDepth"), functions.end());
        AddSurface(Hexagon(), L"DGM" + std::to_wstring(pass));
        EXPECT_FALSE(vantor::display::drawModelSpace(drawing()).texts.empty());

        ASSERT_TRUE(acrxUnloadModule(L"DTMMeshTools"));
        EXPECT_EQ(acedRegCmds->lookupCmd(L"DGMTIEFEN"), nullptr);
        EXPECT_EQ(acedRegCmds->lookupCmd(L"DTMTRIANGLEANNOTATION"), nullptr);
        // Nothing calls into the plug-in any more.
        EXPECT_TRUE(vantor::display::drawModelSpace(drawing()).texts.empty());
        ASSERT_TRUE(acrxLoadModule(L"DTMMeshTools", false));
    }
}

TEST_F(Frame, NoLoadWithoutTheCustomDrawModule)
{
    ASSERT_TRUE(acrxUnloadModule(L"DTMMeshTools"));
    vantor::display::stopDisplay();
    vantor::civil::stopCivilLayer();
    vantor::display::startDisplay();
    vantor::host::clearAlerts();
    EXPECT_FALSE(acrxLoadModule(L"DTMMeshTools", false));
    EXPECT_EQ(acedRegCmds->lookupCmd(L"DTMDEPTH"), nullptr);
    EXPECT_TRUE(vantor::host::alerts().empty());
    vantor::display::stopDisplay();
    vantor::civil::startCivilLayer();
    vantor::display::startDisplay();
    ASSERT_TRUE(acrxLoadModule(L"DTMMeshTools", false));
}

}  // namespace
