// The report commands with their dialogs answered and picks typed: picks of
// the wrong kind, Escape back to the dialog, points selected, the output
// questions and what is named on the command line.
#include <filesystem>

#include "acad/dbline.h"
#include "fault_injection.h"
#include "model_space.h"
#include "office/office_servers.h"
#include "report_commands.h"
#include "report_drawing.h"
#include "report_output.h"
#include "writer_fixtures.h"

using vantor::win::ui::DialogUser;

namespace report_test {
namespace {

// Runs whole report commands without a user. Each test queues its dialog steps and message box
// answers in the driver and its picks as host input, then calls the command, which uses them up as
// it runs. Afterwards the test checks that every queued answer was used, which boxes appeared,
// what the transcript says and which files lie in outDir_, the folder behind drive R:. Everything
// must be queued before the command is called, since the call returns only when its dialogs are
// done.
class ReportCommands : public ReportDrawing {
protected:
    void SetUp() override
    {
        ReportDrawing::SetUp();
        vantor::office::registerSpreadsheetApplication();
        // A fixed time keeps the reports from depending on the clock; TearDown takes it away
        // again.
        FixReportTime(ReportTime{14, 12, 2026, 9, 5, 7});
        // Cleared last, so that Transcript() holds only what the test itself causes.
        vantor::host::clearTranscript();
    }
    void TearDown() override
    {
        FixReportTime(std::nullopt);
        vantor::office::revokeSpreadsheetApplication();
        ReportDrawing::TearDown();
    }
    AcDbObjectId AddLine()
    {
        AcDbObjectId id;
        AppendToModelSpace(id, new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0)), true);
        EXPECT_FALSE(id.isNull());
        return id;
    }
    static std::wstring Transcript() { return vantor::host::transcript(); }
    // Joins the driver's complaints into one text, shown when a test finds queued answers left
    // over.
    static std::string Problems()
    {
        std::string all;
        for (const auto& p : Driver().Problems())
            all += p + "\n";
        return all;
    }
};

TEST_F(ReportCommands, AlignmentPickRefusesALineAndEscapeKeepsTheChoices)
{
    const AcDbObjectId line = AddLine();
    // The first pick is the line, which is refused and leads to another pick, the alignment N1.
    // The cancel entry stands for Escape and answers the second click on 126.
    vantor::host::setInput({L"#" + Handle(line), L"#" + Handle(nord1_), L"*cancel*"});
    Driver().QueueDialog(102, [](DialogUser& user) { user.Click(126); });
    Driver().QueueMessage(IDOK);
    Driver().QueueDialog(102, [](DialogUser& user) {
        EXPECT_EQ(W(user.Text(261)), L"Nord");
        EXPECT_EQ(W(user.Text(263)), L"N1");
        user.Click(126);
    });
    // After Escape the dialog is back with N1 still chosen. Button 232 then starts the surface
    // pick.
    Driver().QueueDialog(102, [](DialogUser& user) {
        EXPECT_EQ(W(user.Text(263)), L"N1");
        user.Click(232);
    });
    // Appended behind the three picks above, so the surface pick gets the alignment first, is
    // refused with the second box, and then takes the surface.
    vantor::host::appendInput({L"#" + Handle(achse_), L"#" + Handle(surface_)});
    Driver().QueueMessage(IDOK);
    Driver().QueueDialog(102, [](DialogUser& user) {
        EXPECT_EQ(W(user.Text(268)), L"Gelaende");
        user.Cancel();
    });
    ReportQueCommand();
    EXPECT_TRUE(Driver().AllAnswered()) << Problems();
    ASSERT_EQ(Driver().Messages().size(), 2u);
    EXPECT_EQ(Driver().Messages()[0].text, L"Das gewählte Objekt LINE " + Handle(line) + L" ist keine Achse.");
    EXPECT_EQ(Driver().Messages()[0].type, static_cast<UINT>(MB_OK | MB_ICONERROR));
    EXPECT_EQ(Driver().Messages()[1].text,
              L"Das gewählte Objekt AECC_ALIGNMENT " + Handle(achse_) + L" ist kein TIN-DGM.");
    EXPECT_NE(Transcript().find(L"Achse wählen: "), std::wstring::npos);
    // Nothing left over means that each refusal asked for exactly one more pick.
    EXPECT_EQ(vantor::host::pendingInput(), 0u);
}

TEST_F(ReportCommands, ProfilePickChoosesSiteAlignmentAndProfile)
{
    vantor::host::setInput({L"#" + Handle(profile_)});
    Driver().QueueDialog(117, [](DialogUser& user) {
        // A site other than the profile's is chosen first, so the values in the next dialog can
        // only come from the pick.
        user.Select(261, L"Nord");
        user.Click(125);
    });
    Driver().QueueDialog(117, [](DialogUser& user) {
        EXPECT_EQ(W(user.Text(261)), L"<ohne Standort>");
        EXPECT_EQ(W(user.Text(263)), L"Achse");
        EXPECT_EQ(W(user.Text(112)), L"Gradiente");
        user.Set(100, L"R:\\gls");
        // With 275 and 276 off only the text file is left, so gls.txt must appear and gls.xlsx
        // must not.
        user.Check(275, false);
        user.Check(276, false);
        user.Ok();
    });
    Driver().QueueDialog(122, [](DialogUser& user) { user.Click(2); });
    ReportGlsCommand();
    EXPECT_TRUE(Driver().AllAnswered()) << Problems();
    EXPECT_TRUE(std::filesystem::exists(outDir_ / "gls.txt"));
    EXPECT_FALSE(std::filesystem::exists(outDir_ / "gls.xlsx"));
}

TEST_F(ReportCommands, PointsDialogComesBackAfterEveryReport)
{
    std::wstring selection;
    for (AcDbObjectId id : points_)
        selection += L"#" + Handle(id) + L" ";
    // Six objects are selected and five are points, hence "5 Punkte" in the next dialog.
    selection += L"#" + Handle(achse_);  // not a point: filtered out
    Driver().QueueDialog(103, [](DialogUser& user) { user.Click(232); });
    // The empty second entry ends the selection.
    vantor::host::setInput({selection, L""});
    Driver().QueueDialog(103, [](DialogUser& user) {
        EXPECT_EQ(W(user.Text(102)), L"<ausgewählte Punkte>");
        EXPECT_EQ(W(user.Text(105)), L"5 Punkte");
        user.Set(100, L"R:\\punkte");
        // 274 is the text file: this run writes the workbook and the HTML page but no punkte.txt.
        user.Check(274, false);
        user.Select(102, L"<ausgewählte Punkte>");
        user.Ok();
    });
    Driver().QueueDialog(103, [](DialogUser& user) {
        // The path survives the report, but the three output boxes are all ticked again, including
        // the 274 just cleared.
        EXPECT_EQ(W(user.Text(100)), L"R:\\punkte");
        for (int box : {274, 275, 276})
            EXPECT_TRUE(user.Checked(box));
        // A path without a folder is refused with a message box, which the queued OK answers, and
        // the dialog returns.
        user.Set(100, L"punkte");
        user.Ok();
    });
    Driver().QueueMessage(IDOK);
    Driver().QueueDialog(103, [](DialogUser& user) {
        // A folder that does not exist is only named on the command line. No box opens, so the
        // count of messages below stays at one.
        user.Set(100, L"R:\\fehlt\\punkte");
        user.Ok();
    });
    Driver().QueueDialog(103, [](DialogUser& user) { user.Cancel(); });
    ReportPointsCommand();
    EXPECT_TRUE(Driver().AllAnswered()) << Problems();
    // The two later runs had the text file ticked, so its absence also shows that neither of them
    // wrote anything.
    EXPECT_FALSE(std::filesystem::exists(outDir_ / "punkte.txt"));
    EXPECT_TRUE(std::filesystem::exists(outDir_ / "punkte.xlsx"));
    const std::string html = ReadBytes(outDir_ / "punkte.html");
    EXPECT_EQ(std::count(html.begin(), html.end(), '\n'), 4);
    for (const char* name : {"P1", "P2", "P3", "P4", "P5"})
        EXPECT_NE(html.find(std::string("<td>") + name + "</td>"), std::string::npos) << name;
    ASSERT_EQ(Driver().Messages().size(), 1u);
    EXPECT_EQ(Driver().Messages()[0].text, L"Der Ausgabepfad enthält keinen Ordner, und die Zeichnung ist noch nicht gespeichert.");
    EXPECT_EQ(Driver().Messages()[0].type, static_cast<UINT>(MB_OK | MB_ICONWARNING));
    EXPECT_NE(Transcript().find(L"Ordner nicht vorhanden: R:\\fehlt"), std::wstring::npos) << Transcript();
}

TEST_F(ReportCommands, OutputsNotWrittenAreNamed)
{
    // A folder where the workbook would go: the probe fails with its reason, Retry, Cancel.
    std::filesystem::create_directories(outDir_ / "que.xlsx");
    std::ofstream(outDir_ / "que.txt") << "alt";
    Driver().QueueDialog(102, [](DialogUser& user) {
        user.Set(100, L"R:\\que");
        user.Ok();
    });
    // No keeps the old text file. Yes agrees to replace the workbook, the write check fails, Retry
    // meets the same folder again and Cancel gives up: four boxes in all.
    Driver().QueueMessage(IDNO);
    Driver().QueueMessage(IDYES);
    Driver().QueueMessage(IDRETRY);
    Driver().QueueMessage(IDCANCEL);
    ReportQueCommand();
    EXPECT_TRUE(Driver().AllAnswered()) << Problems();
    ASSERT_EQ(Driver().Messages().size(), 4u);
    EXPECT_EQ(Driver().Messages()[0].text, L"R:\\que.txt ist vorhanden. Überschreiben?");
    EXPECT_EQ(Driver().Messages()[1].text, L"R:\\que.xlsx ist vorhanden. Überschreiben?");
    EXPECT_EQ(Driver().Messages()[2].type, static_cast<UINT>(MB_RETRYCANCEL | MB_ICONQUESTION));
    // The question gives the system's reason, never a guess.
    EXPECT_EQ(Driver().Messages()[2].text, L"R:\\que.xlsx kann nicht geschrieben werden (Is a directory).");
    EXPECT_EQ(ReadBytes(outDir_ / "que.txt"), "alt");
    EXPECT_TRUE(std::filesystem::is_directory(outDir_ / "que.xlsx"));
    // The page is written although the workbook before it failed; one output given up does not
    // stop the next. It did not exist before, so no question is asked for it.
    EXPECT_TRUE(std::filesystem::exists(outDir_ / "que.html"));
    EXPECT_NE(Transcript().find(L"Datei nicht geschrieben: R:\\que.xlsx (Is a directory)"), std::wstring::npos)
        << Transcript();
}

// A workbook to be replaced is only probed for writing, not cut or removed:
// a write that fails (a full disk) leaves the older workbook and says why.
TEST_F(ReportCommands, AWorkbookThatCannotBeWrittenKeepsTheOlderOne)
{
    // Three bytes of old content, enough to tell afterwards whether the file was cut or replaced.
    std::ofstream(outDir_ / "que.xlsx") << "alt";
    // The body reports through its return value, 0 if the expected error box was found and 1 if
    // not, and that value is checked as status below.
    const int status = vantor::test::runWithFileSizeLimit(64, [] {
        Driver().QueueDialog(102, [](DialogUser& user) {
            user.Set(100, L"R:\\que");
            user.Ok();
        });
        // The text file fails (OK), the workbook is confirmed (Yes) and fails
        // (OK), the HTML file fails (OK).
        for (int answer : {IDOK, IDYES, IDOK, IDOK})
            Driver().QueueMessage(answer);
        ReportQueCommand();
        // The failure is an error box, named with the disk's reason.
        for (const auto& message : Driver().Messages())
            if (message.text.find(L"Datei nicht geschrieben: R:\\que.xlsx (") == 0 &&
                message.text.find(L"File too large") != std::wstring::npos &&
                message.type == static_cast<UINT>(MB_OK | MB_ICONERROR))
                return 0;
        return 1;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(ReadBytes(outDir_ / "que.xlsx"), "alt");
}

// The output path names its folder with either separator, as the host takes
// both; only a path without any is refused.
TEST_F(ReportCommands, TheOutputFolderTakesEitherSeparator)
{
    std::filesystem::create_directories(outDir_ / "sub");
    // The R:/fehlt/gls case shows that the folder itself is looked up: the drive exists, yet the
    // result is kMissing.
    const struct {
        const wchar_t* path;
        OutputFolder result;
    } cases[] = {
        {L"R:\\sub\\gls", OutputFolder::kReady},
        {L"R:/sub/gls", OutputFolder::kReady},
        {L"R:\\sub/gls", OutputFolder::kReady},
        {L"R:/fehlt/gls", OutputFolder::kMissing},
        {L"gls", OutputFolder::kNoFolder},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(W(CString(c.path)));
        // Clears the boxes of the case before, so that the count at the end of the loop belongs to
        // this path alone.
        Driver().Reset();
        // Only a path without a folder opens a box, so only that case needs an answer queued. A
        // missing folder is reported through the result, with no box.
        if (c.result == OutputFolder::kNoFolder)
            Driver().QueueMessage(IDOK);
        CString path = c.path;
        EXPECT_EQ(CheckOutputFolder(path), c.result);
        EXPECT_EQ(Driver().Messages().size(), c.result == OutputFolder::kNoFolder ? 1u : 0u);
    }
}

}  // namespace
}  // namespace report_test
