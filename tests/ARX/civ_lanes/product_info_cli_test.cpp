// The plug-in loaded by vantor shows its dialogs from the resources it
// carries: C3D_VANTORVER answered by a dialog block, and unanswered.
#include "run_vantor.h"

namespace {

using vantor::test::runVantorWithScript;

TEST(LanesModule, ProductInformationAnsweredFromAScript)
{
    const auto answered = runVantorWithScript("--load civ_lanes", "[dialog 260]\nclick 1\nC3D_VANTORVER\n");
    EXPECT_EQ(answered.status, 0) << answered.out;
    EXPECT_EQ(answered.out.find("unanswered"), std::string::npos) << answered.out;
}

TEST(LanesModule, ProductInformationUnansweredEndsTheScript)
{
    const auto unanswered = runVantorWithScript("--load civ_lanes", "C3D_VANTORVER\n");
    EXPECT_EQ(unanswered.status, 1) << unanswered.out;
    EXPECT_NE(unanswered.out.find(".scr:1: dialog 260 \"Produktinformation\" unanswered"), std::string::npos)
        << unanswered.out;
}

}  // namespace
