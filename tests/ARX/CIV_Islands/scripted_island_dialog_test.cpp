// A new island as a user starts it in vantor: the pick buttons of page 1
// take A to D from the drawing, a radius is refused, page 2 is looked at,
// and Cancel leaves the drawing as it was.

#include <string>

#include <gtest/gtest.h>

#include "acad/acdocman.h"
#include "acad/dbline.h"
#include "acad/hostsession.h"
#include "civil/drawing_settings.h"
#include "dxf_filing.h"
#include "islands_test_support.h"
#include "run_vantor.h"

namespace {

using namespace islands_test;

class ScriptedIslandDialog : public IslandDrawingTest {
protected:
    static std::string Pick(AcDbObjectId id, const char* point)
    {
        ACHAR text[20];
        id.handle().getIntoAsciiBuffer(text, 20);
        std::string out = "#";
        for (const ACHAR* c = text; *c; ++c)
            out += static_cast<char>(*c);
        return out + " " + point + "\n";
    }

    static size_t Count(const std::string& text, const std::string& what)
    {
        size_t n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            ++n;
        return n;
    }
};

TEST_F(ScriptedIslandDialog, PicksRadiiAndCancel)
{
    // A civil drawing holds its drawing settings from the start.
    AcDbObjectId settings;
    ASSERT_EQ(vantor::civil::drawingSettingsId(db(), settings), Acad::eOk);
    const AcDbObjectId a = Add(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(0, 60, 0)));
    const AcDbObjectId b = Add(new AcDbLine(AcGePoint3d(-80, 0, 0), AcGePoint3d(80, 0, 0)));
    const AcDbObjectId c = Add(new AcDbLine(AcGePoint3d(-40, 10, 0), AcGePoint3d(-5, 60, 0)));
    const AcDbObjectId d = Add(new AcDbLine(AcGePoint3d(40, 10, 0), AcGePoint3d(5, 60, 0)));
    const std::string drawing = vantor::test::outputPath("island_dialog_drawing.dxf");
    ASSERT_TRUE(vantor::host::saveDrawing(acDocManager->curDocument(), drawing));
    const std::string saved = vantor::test::outputPath("island_dialog_cancelled.dxf");

    const vantor::test::Outcome outcome = vantor::test::runVantorWithScript(
        "--open " + drawing + " --support " + VANTOR_TEST_DIR + " --save " + saved,
        "ARXLOAD CIV_Islands\n"
        "c3d_Islands\n"
        "[dialog 101]\n"
        "click 208\n" +
            Pick(a, "0,30") +
            "[dialog 101]\n"
            "click 209\n" +
            Pick(b, "10,0") +
            "[dialog 101]\n"
            "click 210\n" +
            Pick(c, "-20,38") +
            "[dialog 101]\n"
            "click 225\n" +
            Pick(d, "20,38") +
            "[message ok]\n"
            "[dialog 101]\n"
            "set 206 -2\n"
            "set 207 15.0\n"
            "tab 1\n"
            "set 252 7.5\n"
            "tab 0\n"
            "cancel\n");
    ASSERT_EQ(outcome.status, 0) << outcome.out;
    EXPECT_EQ(Count(outcome.out, "Achse der Nebenstraße wählen:"), 1u) << outcome.out;
    EXPECT_EQ(Count(outcome.out, "Rand der Hauptstraße wählen:"), 1u) << outcome.out;
    EXPECT_EQ(Count(outcome.out, "Linksabbieger (aus) wählen:"), 1u) << outcome.out;
    EXPECT_EQ(Count(outcome.out, "Linksabbieger (ein) wählen:"), 1u) << outcome.out;
    EXPECT_EQ(outcome.out.find("unanswered"), std::string::npos) << outcome.out;
    EXPECT_EQ(vantor::test::fileText(saved), vantor::test::fileText(drawing)) << "Cancel changes nothing";
}

// Keys go to the focused field. A width the page refuses takes the focus
// back with its last good value; the next field then gets the focus as a
// user's second click gives it, and its own check runs when it is left: the
// negative width is refused too, and neither refused value stays.
TEST_F(ScriptedIslandDialog, RefusedWidthsTypedOneAfterTheOther)
{
    const std::string drawing = vantor::test::outputPath("island_focus_drawing.dxf");
    ASSERT_TRUE(vantor::host::saveDrawing(acDocManager->curDocument(), drawing));
    const vantor::test::Outcome outcome = vantor::test::runVantorWithScript(
        "--open " + drawing + " --support " + VANTOR_TEST_DIR,
        "ARXLOAD CIV_Islands\nc3d_Islands\n[message ok]\n[message ok]\n[dialog 101]\ntab 2\n"
        "set 272 0\nset 257 -5\nset 272 2\ncontrols\ncancel\n");
    ASSERT_EQ(outcome.status, 0) << outcome.out;
    for (const char* refused : {"Brl \"0\": Bitte eine Zahl größer als 0 eingeben. [OK]: OK",
                                "Br \"-5\": Bitte eine Zahl größer als 0 eingeben. [OK]: OK"})
        EXPECT_EQ(Count(outcome.out, refused), 1u) << refused << "\n" << outcome.out;
    EXPECT_EQ(Count(outcome.out, "  272  edit  \"Brl[m] =\"  = \"2\""), 1u) << outcome.out;
    EXPECT_EQ(Count(outcome.out, "  257  edit  \"Br[m] =\"  = \"5.5\""), 1u) << outcome.out;
}

}  // namespace
