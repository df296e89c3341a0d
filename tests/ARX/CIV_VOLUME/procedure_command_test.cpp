/*
 * Runs RunProcedureCommand on the sample drawing with a runner function in place of the tab
 * dialog, and checks the files on disk. The runner fills ProcedureChoices, the command works from
 * these, and the tests read back the listing, the combined file and the separate record files.
 * Files written from the drawing are then taken as input for the REB-file page, whose listings
 * must agree. The runner stays set until replaced, so it has to be set before a run and is cleared
 * in TearDown.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "material_defs_record.h"
#include "procedure_command.h"
#include "rebuild_dlg.h"
#include "volume_drawing_fixture.h"
#include "volume_test_support.h"

namespace {

using vantor::win::ui::DialogUser;
using volume_test::DrawingDriver;
using volume_test::ReadBytes;
using volume_test::Scratch;
using volume_test::VolumeDrawing;

const wchar_t* kMaterials003 =
    L"Cut *t 0 *attr =EG *t 2 *attr 1=FG *t 2 *attr 0;Pave *t 0 *attr =Pave *t 1 *attr ;";
// For 33 the number before "=" is the layer's thickness, 0.250, and the surface carries no role.
const wchar_t* kMaterials033 = L"Layer *t 0 *attr 0.250=FG *t 2 *attr ;";

class ProcedureCommand : public VolumeDrawing {
protected:
    void SetUp() override
    {
        VolumeDrawing::SetUp();
        AddCorridor();
        AddSampleLines({20, 40, 50, 60, 80, 100});
    }
    void TearDown() override
    {
        // The drawing page's runner captures this, so it is removed while the fixture still
        // exists.
        SetProcedureDialogRunner(nullptr);
        VolumeDrawing::TearDown();
    }

    // The tab dialog answered on its drawing page.
    void AnswerDrawingPage(int procedure, const wchar_t* materials, const std::wstring& base)
    {
        // Captures by copy, since the runner is called after this function has returned. materials
        // is copied as a pointer and needs a text that lives on, such as the constants above.
        SetProcedureDialogRunner([=, this](int, CWnd*, ProcedureChoices& choices) {
            Select(0, 5, procedure == 3);
            choices.page = 0;
            choices.site = L"";
            choices.alignment = L"Achse";
            choices.kwx = 1.0;
            choices.kwrw = 1;
            choices.koel = 0.0;
            choices.materials = materials;
            choices.selection = selection_;
            selection_ = DrawingSelection();  // the command releases them now
            choices.volName = (base + L".vol").c_str();
            choices.combinedName = (base + Combined(procedure)).c_str();
            choices.baseName = base.c_str();
            return static_cast<INT_PTR>(IDOK);
        });
    }
    void AnswerRebFilePage(const std::wstring& combined, const std::wstring& base, int procedure,
                           const std::wstring& vol)
    {
        SetProcedureDialogRunner([=](int, CWnd*, ProcedureChoices& choices) {
            choices.page = 1;
            choices.rebCombined = combined.c_str();
            // 13 has its own record numbers: control, positions and points are .067, .068 and .066
            // there, and .051, .053 and .054 for 3 and 33.
            const bool is13 = procedure == 13;
            choices.rebDA50 = (base + L".050").c_str();
            choices.rebControl = (base + (is13 ? L".067" : L".051")).c_str();
            choices.rebPositions = (base + (is13 ? L".068" : L".053")).c_str();
            choices.rebPoints = (base + (is13 ? L".066" : L".054")).c_str();
            choices.rebVolName = vol.c_str();
            return static_cast<INT_PTR>(IDOK);
        });
    }
    static const wchar_t* Combined(int procedure)
    {
        return procedure == 3 ? L".13d" : procedure == 13 ? L".6d" : L".7d";
    }
    Scratch scratch_;
};

TEST_F(ProcedureCommand, DrawingRunsWriteTheSameFilesTwiceAndFileRunsListAlike)
{
    const struct {
        int procedure;
        const wchar_t* materials;
        std::vector<const wchar_t*> separate;
    } cases[] = {
        {3, kMaterials003, {L".050", L".051", L".053", L".054"}},
        {13, kMaterials003, {L".050", L".066", L".067", L".068"}},
        {33, kMaterials033, {L".050", L".051", L".053", L".054"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.procedure);
        const std::wstring base = scratch_.Path("run" + std::to_string(c.procedure));
        std::vector<std::string> first;
        for (int round = 0; round < 2; ++round) {
            // Queued for the first run of the first case alone; AllAnswered at the end fails if
            // that dialog did not come up.
            if (c.procedure == 3 && round == 0)
                DrawingDriver().QueueDialog(RebuildDlg::IDD, [](DialogUser& u) { u.Ok(); });
            AnswerDrawingPage(c.procedure, c.materials, base);
            RunProcedureCommand(c.procedure);
            std::vector<std::string> files = {ReadBytes(base + L".vol"), ReadBytes(base + Combined(c.procedure))};
            for (const wchar_t* extension : c.separate)
                files.push_back(ReadBytes(base + extension));
            for (const std::string& f : files)
                EXPECT_FALSE(f.empty());
            if (round == 0)
                first = files;
            else
                EXPECT_EQ(files, first);  // nothing appended to an older version
        }
        const std::string combined = ReadBytes(base + Combined(c.procedure));
        EXPECT_EQ(combined.substr(0, 4), "00\r\n");
        EXPECT_EQ(combined.substr(combined.size() - 4), "99\r\n");
        EXPECT_NE(combined.find("\r\n50"), std::string::npos);
        if (c.procedure == 33) {
            // The layer thickness 0.250 in DA51 columns 52-59, in both files.
            for (const std::string& file : {combined, ReadBytes(base + L".051")}) {
                // Finds the thickness, goes back to the nearest "51" as the record's start, and
                // reads eight characters. Column 52 counted from 1 is offset 51, and 0.250 stands
                // there as 250 thousandths, padded to eight.
                const size_t at = file.rfind("51", file.find("     250"));
                EXPECT_EQ(file.substr(at + 51, 8), "     250") << file;
            }
        }

        // With the empty base the separate names are bare extensions such as ".050", so the
        // listing has to come from the combined file.
        AnswerRebFilePage(base + Combined(c.procedure), L"", c.procedure, base + L"_combined.vol");
        RunProcedureCommand(c.procedure);
        // Two blanks must count as no combined name, so that the separate files are read.
        AnswerRebFilePage(L"  ", base, c.procedure, base + L"_separate.vol");
        RunProcedureCommand(c.procedure);
        const std::string fromCombined = ReadBytes(base + L"_combined.vol");
        EXPECT_FALSE(fromCombined.empty());
        EXPECT_EQ(fromCombined, ReadBytes(base + L"_separate.vol"));
    }
    EXPECT_TRUE(DrawingDriver().AllAnswered());
}

TEST_F(ProcedureCommand, StationsWithoutAClosedAreaAreNamed)
{
    // FAR lies away from the road: its lines never cross FG's, so no station
    // closes a polygon, and the listing's zeros are said to be no measure.
    const std::wstring base = scratch_.Path("far");
    AnswerDrawingPage(13, L"Far *t 0 *attr =FAR *t 2 *attr 1=FG *t 2 *attr 0;", base);
    vantor::host::clearTranscript();
    RunProcedureCommand(13);
    const std::wstring said = vantor::host::transcript();
    EXPECT_NE(said.find(L"Far: 20.000 40.000 50.000 60.000 80.000 100.000"), std::wstring::npos) << said;
    // The message does not stop the run: the listing is still written and names the material.
    EXPECT_NE(ReadBytes(base + L".vol").find("Far"), std::string::npos);
}

TEST_F(ProcedureCommand, CancelWritesNothingAndWithoutADialogNothingRuns)
{
    const std::wstring base = scratch_.Path("cancelled");
    // File names are filled in although the answer is IDCANCEL: the command has to go by the
    // answer, not by the names.
    SetProcedureDialogRunner([&](int, CWnd*, ProcedureChoices& choices) {
        choices.volName = (base + L".vol").c_str();
        choices.combinedName = (base + L".13d").c_str();
        return static_cast<INT_PTR>(IDCANCEL);
    });
    RunProcedureCommand(3);
    SetProcedureDialogRunner(nullptr);
    RunProcedureCommand(3);
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(base + L".vol")));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(base + L".13d")));
}

}  // namespace
