// The island commands as a user runs them: vantor opens a drawing holding an
// island made by the writers; an edit cancelled in the dialog changes
// nothing, a delete asks again after a plain line and then erases the island
// picked by its hatch, and nothing else.

#include <string>

#include <gtest/gtest.h>

#include "acad/acdocman.h"
#include "acad/dbhatch.h"
#include "acad/dbline.h"
#include "acad/hostsession.h"
#include "civil/drawing_settings.h"
#include "dxf_filing.h"
#include "island_builds.h"
#include "island_drawing.h"
#include "island_pick.h"
#include "island_reactors.h"
#include "island_record.h"
#include "islands_test_support.h"
#include "run_vantor.h"

namespace {

using namespace islands_test;

class ScriptedIslands : public IslandDrawingTest {
protected:
    struct Drawing {
        std::string path;
        AcDbHandle axis, main, hatch, plain;
    };

    // A junction, its type-1 island (switches off, a hatch added as its
    // auxiliary) and a plain line beside it.
    Drawing Make()
    {
        RegisterIslandReactors();
        Drawing d;
        // A civil drawing holds its drawing settings (styles) from the start.
        AcDbObjectId settings;
        EXPECT_EQ(vantor::civil::drawingSettingsId(db(), settings), Acad::eOk);
        CPropertySheetIslands sheet;
        AddJunction(sheet.m_page1, 90);
        const AcDbObjectId axis = ObjectOfHandle(sheet.m_page1.handleA);
        sheet.m_page1.drawCharPoints = sheet.m_page1.drawConstructElem = sheet.m_page1.drawHatch1 = 0;
        EXPECT_TRUE(OrientIsland1Axes(sheet.m_page1));
        EXPECT_EQ(BuildIsland1(sheet.m_page1, 1, AcDbHandle()), 0);
        const AcDbHandle main(static_cast<const wchar_t*>(sheet.m_page1.handles));
        auto* hatch = new AcDbHatch;
        hatch->setPattern(AcDbHatch::kPreDefined, L"SOLID");
        AcGePoint2dArray loop;
        loop.append(AcGePoint2d(0, 0));
        loop.append(AcGePoint2d(4, 0));
        loop.append(AcGePoint2d(2, 3));
        hatch->appendLoop(AcDbHatch::kExternal, loop, AcGeDoubleArray());
        hatch->evaluateHatch();
        CString handles = sheet.m_page1.handles + L";";
        AcDbObjectId hatchId;
        EXPECT_TRUE(AddIslandEntity(hatchId, hatch, main, handles));
        handles.TrimRight(L";");
        {
            KeluaXdata xdata(ObjectOfHandle(main), AcDb::kForWrite);
            xdata.SetValue(island_key::kHandles, handles);
        }
        d.plain = Add(new AcDbLine(AcGePoint3d(10, 0, 0), AcGePoint3d(20, 0, 0))).handle();
        d.axis = axis.handle();
        d.main = main;
        d.hatch = hatchId.handle();
        d.path = vantor::test::outputPath("island_drawing.dxf");
        // Saved as the loaded plug-in saves it: with its curves noted as followed.
        NoteCurvesAsFollowed(true);
        EXPECT_TRUE(vantor::host::saveDrawing(acDocManager->curDocument(), d.path));
        UnregisterIslandReactors();
        return d;
    }

    static std::string Pick(const AcDbHandle& h)
    {
        const CString text = HandleToString(h);
        std::string out = "#";
        for (int i = 0; i < text.GetLength(); ++i)
            out += static_cast<char>(text[i]);
        return out;
    }

    static bool Present(const AcDbHandle& h)
    {
        const AcDbObjectId id = ObjectOfHandle(h);
        return !id.isNull() && !id.isErased();
    }
};

TEST_F(ScriptedIslands, EditCancelledThenDeleteByTheHatch)
{
    const Drawing d = Make();
    const char* target = vantor::test::outsideReaderTarget();
    const std::string saved = target ? target : vantor::test::outputPath("island_deleted.dxf");
    const vantor::test::Outcome outcome = vantor::test::runVantorWithScript(
        "--open " + d.path + " --support " + VANTOR_TEST_DIR + " --save " + saved,
        "ARXLOAD CIV_Islands\n"
        "c3d_Islands_Edit\n" +
            Pick(d.hatch) +
            "\n"
            "[dialog 101]\n"
            "click 2\n"
            "c3d_Islands_Delete\n" +
            Pick(d.plain) + "\n" + Pick(d.hatch) + "\n");
    ASSERT_EQ(outcome.status, 0) << outcome.out;
    // The prompt of the pick shows once for the edit, twice for the delete.
    size_t prompts = 0;
    for (size_t at = outcome.out.find("hlen:"); at != std::string::npos; at = outcome.out.find("hlen:", at + 1))
        ++prompts;
    EXPECT_EQ(prompts, 3u) << outcome.out;

    ASSERT_NE(vantor::host::openDrawing(saved), nullptr);
    EXPECT_FALSE(Present(d.main));
    EXPECT_FALSE(Present(d.hatch));
    EXPECT_TRUE(Present(d.plain));
    EXPECT_TRUE(Present(d.axis));
}

TEST_F(ScriptedIslands, EditCancelledChangesNothing)
{
    const Drawing d = Make();
    const std::string saved = vantor::test::outputPath("island_edit_cancelled.dxf");
    const vantor::test::Outcome outcome = vantor::test::runVantorWithScript(
        "--open " + d.path + " --support " + VANTOR_TEST_DIR + " --save " + saved,
        "ARXLOAD CIV_Islands\n"
        "c3d_Islands_Edit\n" +
            Pick(d.main) +
            "\n"
            "[dialog 101]\n"
            "click 2\n");
    ASSERT_EQ(outcome.status, 0) << outcome.out;
    // The only difference a save may make is none at all.
    EXPECT_EQ(vantor::test::fileText(saved), vantor::test::fileText(d.path));
}

}  // namespace
