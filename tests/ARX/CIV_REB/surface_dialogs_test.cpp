// The point and surface dialogs, headless.

#include "plugin_resources.h"
#include "reb045_dlg.h"
#include "reb045w_dlg.h"
#include "reb058w_dlg.h"
#include "reb_fixture.h"

namespace civreb::test {
namespace {

using vantor::win::ui::DialogDriver;
using vantor::win::ui::DialogUser;

// Gives a dialog test a fresh drawing, the loaded plug-in, three small input files and the lists
// the dialogs offer. A test builds a dialog on these lists, queues the answers to the message
// boxes it expects, and passes Run a function that plays the user. Afterwards it compares the
// dialog's members and the recorded messages with what that user did.
class SurfaceDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        vantor::host::resetSession();
        vantor::host::newDrawing();
        LoadPlugin(ShippedLibraryFolder());
        // Reset after loading, so a test starts with no queued answers and no recorded messages.
        DialogDriver::Instance().Reset();
        dir_ = TestFolder();
        // The folder is named after the test and outlives a run. Leftovers would change the
        // outcome: missing.d45 has to be absent, and the overwrite questions depend on which files
        // exist.
        for (const auto& entry : std::filesystem::directory_iterator(dir_))
            std::filesystem::remove_all(entry.path());
        points_ = WriteFile(dir_ / "p.d45",
                            "45      1    1000000   2000000     10000\r\n"
                            "45      2    1010000   2000000     11000\r\n"
                            "45      3    1000000   2010000     12000\r\n");
        // Three triangles over the same three points, with the codes A, B, A: the repeated A shows
        // that the code list names a code once. All three use point 1, which the re-reading test
        // relies on.
        triangles_ = WriteFile(dir_ / "t.d58",
                               "58      A          1         1         2         3\r\n"
                               "58      B          2         1         3         2\r\n"
                               "58      A          3         2         1         3\r\n");
        breaklines_ = WriteFile(dir_ / "b.d49", "49  1R  C  1       1         2\r\n");
        // The arrays hold plain pointers, so the records made here live until TearDown deletes
        // them. The dialogs get the address of the array, which must therefore outlive them.
        auto* group = new reb::tpointgroup;
        group->name = L"Vorhanden";
        groups_.Add(group);
        for (const wchar_t* name : {L"Gelaende", L"Planum"}) {
            auto* surface = new reb::tsurface;
            surface->name = name;
            surfaces_.Add(surface);
        }
        styles_.Add(L"Standard");
        layers_.Add(L"0");
        layers_.Add(L"C-DGM");
    }
    void TearDown() override
    {
        reb::DeleteRecords(groups_);
        reb::DeleteRecords(surfaces_);
        UnloadPlugin();
        DialogDriver::Instance().Reset();
        vantor::host::resetSession();
    }
    // The texts in the order shown, so a comparison with a list also checks the order of the
    // dialog's checks.
    std::vector<std::wstring> MessageTexts()
    {
        std::vector<std::wstring> texts;
        for (const auto& m : DialogDriver::Instance().Messages())
            texts.push_back(m.text);
        return texts;
    }
    // The user function is queued under the dialog's own IDD before DoModal, which blocks until
    // that function has closed the dialog. The resource scope stays alive for the whole modal run.
    template <class Dialog>
    INT_PTR Run(Dialog& dialog, std::function<void(DialogUser&)> user)
    {
        DialogDriver::Instance().QueueDialog(Dialog::IDD, std::move(user));
        PluginResourceScope resources;
        return dialog.DoModal();
    }
    std::wstring W(const std::filesystem::path& p) { return p.wstring(); }

    std::filesystem::path dir_, points_, triangles_, breaklines_;
    reb::PointGroupArray groups_;
    SurfaceArray surfaces_;
    CStringArray styles_, layers_;
};

TEST_F(SurfaceDialogs, ImportListsCodesOnceAndChecksInOrder)
{
    // The point layer preset C-Punkte is deliberately absent from layers_, which holds 0 and
    // C-DGM; the fallback is checked at the end.
    reb045Dlg dialog(&groups_, L"", &surfaces_, styles_, L"", styles_, L"", styles_, L"",
                     layers_, L"C-Punkte", L"C-DGM", L"0", nullptr);
    // Looked up at each call, because the control exists only while the dialog is open, inside
    // Run.
    auto list = [&] { return static_cast<CListBox*>(dialog.GetDlgItem(224)); };
    // One answer for each of the six refused OKs below; the seventh OK passes and closes the
    // dialog.
    for (int i = 0; i < 6; ++i)
        DialogDriver::Instance().QueueMessage(IDOK);
    auto codes = [&] {
        std::vector<std::pair<std::wstring, bool>> shown;
        for (int i = 0; i < list()->GetCount(); ++i) {
            CString text;
            list()->GetText(i, text);
            shown.emplace_back(std::wstring(static_cast<const wchar_t*>(text)), list()->GetSel(i) > 0);
        }
        return shown;
    };
    // A refused OK leaves the dialog open with its entries, so each step mends one fault and meets
    // the next check. The trailing numbers mark the refusals, in the order of the expected texts.
    const INT_PTR result = Run(dialog, [&](DialogUser& user) {
        EXPECT_EQ(user.Caption(), L"Read REB045, REB058");
        EXPECT_TRUE(user.Enabled(204));
        for (int id : {222, 224, 218, 229, 233})
            EXPECT_FALSE(user.Enabled(id)) << id << ": points-only state";
        user.Ok();  // 111
        user.Set(201, W(dir_ / "missing.d45"));
        user.Ok();  // 134
        user.Set(201, W(points_));
        user.Ok();  // 194
        user.Set(213, W(triangles_));
        EXPECT_FALSE(user.Enabled(235)) << "a separate path shuts the combined row";
        EXPECT_EQ(codes(), (std::vector<std::pair<std::wstring, bool>>{{L"A", true}, {L"B", true}}));
        // With triangles given but no code left selected, OK is refused with "Surface was not
        // specified!", although no point group is named yet: without Draw Points that name is not
        // asked for.
        user.CheckRow(224, 0, false);
        user.CheckRow(224, 1, false);
        user.Ok();  // 150
        user.Select(224, L"A");
        user.Check(222, true);
        user.Set(204, L"Vorhanden");
        EXPECT_EQ(codes(), (std::vector<std::pair<std::wstring, bool>>{{L"A", true}, {L"B", false}}))
            << "Draw Points keeps the choice of codes";
        user.Ok();  // 151
        // Differs from the existing group in case alone and passes the duplicate check, so the
        // comparison is case-sensitive. The next refusal is about the layer, whose name holds a
        // bar.
        user.Set(204, L"vorhanden");
        user.Set(229, L"a|b");
        user.Ok();  // 10
        user.Set(229, L"Flaeche");
        user.Ok();
    });
    EXPECT_EQ(result, IDOK);
    const std::vector<std::wstring> expected = {
        L"Input file was not specified: DA45",
        L"Error opening file: " + W(dir_ / "missing.d45") + L" (No such file or directory)",
        L"Point group was not specified!",
        L"Surface was not specified!",
        L"Point Group with the specified name already exists!",
        L"Invalid layer name."};
    EXPECT_EQ(MessageTexts(), expected);
    // Points (1) plus triangles (2).
    EXPECT_EQ(dialog.m_importFlags, 3u);
    ASSERT_EQ(dialog.m_selectedCodes.GetSize(), 1);
    EXPECT_EQ(dialog.m_selectedCodes[0], L"A");
    EXPECT_EQ(dialog.m_pointLayer, L"0") << "a preset not in the list takes the first entry";
    EXPECT_EQ(dialog.m_surfaceLayer, L"Flaeche") << "a new layer may be typed";
}

TEST_F(SurfaceDialogs, ImportFlagsFollowTheFilesAndDrawPoints)
{
    struct Case {
        const char* what;
        bool triangles, breaklines, drawPoints;
        UINT flags;
    };
    // The flags add up 1 for points, 2 for triangles and 4 for breaklines, so all three give 7.
    // Points count when no other file is given or when Draw Points is checked: breaklines alone
    // give 4, with points 5.
    const Case cases[] = {{"points only", false, false, false, 1},
                          {"triangles", true, false, false, 2},
                          {"triangles and breaklines", true, true, false, 6},
                          {"all with points", true, true, true, 7},
                          {"breaklines only", false, true, false, 4},
                          {"breaklines with points", false, true, true, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DialogDriver::Instance().Reset();
        reb045Dlg dialog(&groups_, L"", &surfaces_, styles_, L"", styles_, L"", styles_, L"",
                         layers_, L"0", L"0", L"0", nullptr);
        Run(dialog, [&](DialogUser& user) {
            user.Set(201, W(points_));
            if (c.triangles)
                user.Set(213, W(triangles_));
            if (c.breaklines)
                user.Set(219, W(breaklines_));
            // Checked after the paths are set, since the box is disabled while only points are
            // given.
            if (c.drawPoints)
                user.Check(222, true);
            user.Set(204, L"Neu");
            user.Ok();
        });
        EXPECT_EQ(dialog.m_importFlags, c.flags);
        EXPECT_TRUE(MessageTexts().empty());
    }
}

// The list follows every character typed into a path, but a file is read
// again only when it changed: the points below are swapped for others of the
// same size and time, which the list does not see until the time moves on.
TEST_F(SurfaceDialogs, ImportReadsAFileAgainOnlyWhenItChanged)
{
    reb045Dlg dialog(&groups_, L"", &surfaces_, styles_, L"", styles_, L"", styles_, L"",
                     layers_, L"0", L"0", L"0", nullptr);
    auto listed = [&] { return static_cast<CListBox*>(dialog.GetDlgItem(224))->GetCount(); };
    // Point 1 renamed 7: no triangle finds its first corner.
    const std::string renamed = "45      7    1000000   2000000     10000\r\n"
                                "45      2    1010000   2000000     11000\r\n"
                                "45      3    1000000   2010000     12000\r\n";
    const std::wstring path = W(triangles_);
    Run(dialog, [&](DialogUser& user) {
        user.Set(201, W(points_));
        // The first character already makes the list read the points, so the swap below comes
        // after that reading.
        user.Set(213, path.substr(0, 1));
        const auto written = std::filesystem::last_write_time(points_);
        WriteFile(points_, renamed);
        // Writing moved the time; putting it back leaves size and time as they were, since the new
        // text differs in a single digit.
        std::filesystem::last_write_time(points_, written);
        for (std::size_t n = 2; n <= path.size(); ++n)
            user.Set(213, path.substr(0, n));
        EXPECT_EQ(listed(), 2) << "the points as first read";
        // Two seconds, so that the change also shows on file systems with coarse times.
        std::filesystem::last_write_time(points_, written + std::chrono::seconds(2));
        // A new time alone refreshes nothing; setting another path makes the list look at the
        // files again.
        user.Set(219, W(breaklines_));
        EXPECT_EQ(listed(), 0) << "the points read again";
        user.Cancel();
    });
}

TEST_F(SurfaceDialogs, PointExportAsksBeforeOverwritingAndHandsTheChoice)
{
    // Without any group nothing can be selected. The output file exists, yet the missing group is
    // reported and no overwrite question comes, so that check runs first.
    reb::PointGroupArray none;
    reb045wDlg empty(&none, L"", nullptr);
    DialogDriver::Instance().QueueMessage(IDOK);
    DialogDriver::Instance().QueueMessage(IDOK);
    Run(empty, [&](DialogUser& user) {
        user.Ok();
        user.Set(201, W(points_));
        user.Ok();
        user.Cancel();
    });
    EXPECT_EQ(MessageTexts(), (std::vector<std::wstring>{L"Output file was not specified!",
                                                         L"Point Group was not selected!"}));
    DialogDriver::Instance().Reset();
    reb045wDlg dialog(&groups_, L"", nullptr);
    // Refusing to overwrite keeps the dialog open; the second OK asks again and closes it.
    DialogDriver::Instance().QueueMessage(IDCANCEL);
    DialogDriver::Instance().QueueMessage(IDOK);
    const INT_PTR result = Run(dialog, [&](DialogUser& user) {
        EXPECT_EQ(user.Text(231), L"Names");
        user.Set(201, W(points_));
        user.Select(231, L"Numbers");
        user.Ok();
        EXPECT_TRUE(user.IsOpen());
        user.Ok();
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dialog.m_action, 1);
    EXPECT_EQ(dialog.m_nameMode, 1);
    // Never selected by the user: with an empty preset the first group is taken.
    EXPECT_EQ(dialog.m_pointGroupName, L"Vorhanden");
    EXPECT_EQ(DialogDriver::Instance().Messages().size(), 2u);
}

TEST_F(SurfaceDialogs, SurfaceExportAsksForEachFileInOrderAndAPickKeepsTheInput)
{
    reb058wDlg dialog(&surfaces_, L"", nullptr);
    Run(dialog, [&](DialogUser& user) {
        user.Set(201, W(points_));
        user.Set(213, W(triangles_));
        EXPECT_FALSE(user.Enabled(214));
        user.Select(231, L"Numbers");
        // The pick closes the dialog with action 2 and asks nothing about existing files, as the
        // message list at the end shows.
        user.Click(216);
    });
    EXPECT_EQ(dialog.m_action, 2);
    dialog.m_surfaceName = L"Planum";  // as the command takes a pick
    // Five answers for two OKs. The first OK asks about the points (yes) and the triangles (no),
    // and stops before the breaklines. The second starts over and asks about all three files.
    DialogDriver::Instance().QueueMessage(IDOK);
    DialogDriver::Instance().QueueMessage(IDCANCEL);
    DialogDriver::Instance().QueueMessage(IDOK);
    DialogDriver::Instance().QueueMessage(IDOK);
    DialogDriver::Instance().QueueMessage(IDOK);
    // The same dialog object is opened again, so the paths and the name mode must have been kept
    // in its members when the pick closed it.
    Run(dialog, [&](DialogUser& user) {
        EXPECT_EQ(std::wstring(user.Text(201)), W(points_));
        EXPECT_EQ(std::wstring(user.Text(213)), W(triangles_));
        EXPECT_EQ(user.Text(231), L"Numbers");
        EXPECT_EQ(user.Text(209), L"Planum");
        user.Set(207, W(breaklines_));
        user.Ok();
        EXPECT_TRUE(user.IsOpen());
        user.Ok();
    });
    EXPECT_EQ(dialog.m_action, 1);
    EXPECT_EQ(dialog.m_nameMode, 1);
    const std::wstring ask = L"File %s already exists and will be overwritten!";
    auto asked = [&](const std::filesystem::path& p) {
        std::wstring text = ask;
        text.replace(text.find(L"%s"), 2, W(p));
        return text;
    };
    EXPECT_EQ(MessageTexts(), (std::vector<std::wstring>{asked(points_), asked(triangles_),
                                                         asked(points_), asked(triangles_),
                                                         asked(breaklines_)}));
}

}  // namespace
}  // namespace civreb::test
