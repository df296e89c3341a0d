// The prism dialogs and the two prism commands, headless.

#include <cmath>

#include "acad/acdb.h"
#include "acad/dbline.h"
#include "acad/dbtext.h"
#include "model_space.h"
#include "library_template.h"
#include "plugin_resources.h"
#include "prism_geometry.h"
#include "reb_fixture.h"
#include "site_tree.h"
#include "surface_builder.h"
#include "surface_readers.h"
#include "volume_dlg1.h"
#include "volume_dlg2.h"
#include "volume_labels_dlg.h"
#include "win/shell.h"

namespace civreb::test {
namespace {

using vantor::win::ui::DialogDriver;
using vantor::win::ui::DialogUser;

// Returns a control's rectangle in client coordinates, so that results taken before and after a
// resize can be compared wherever the dialog sits on the screen. The id must belong to an existing
// control.
RECT ClientRectOf(CWnd& dialog, int id)
{
    RECT r{};
    dialog.GetDlgItem(id)->GetWindowRect(&r);
    dialog.ScreenToClient(&r);
    return r;
}

// Changes the outer window size by dx and dy relative to its current size, so successive calls add
// up. Position and z-order stay as they are.
void Resize(CWnd& dialog, int dx, int dy)
{
    RECT w{};
    dialog.GetWindowRect(&w);
    dialog.SetWindowPos(nullptr, 0, 0, w.right - w.left + dx, w.bottom - w.top + dy,
                        SWP_NOMOVE | SWP_NOZORDER);
}

// Gives every dialog test two surfaces, two layers and an emptied folder. Dialogs are modal, so a
// test scripts the user's actions and the message box answers beforehand, runs the dialog, and
// then inspects its public fields and the driver's records.
class PrismDialogs : public RebSession {
protected:
    void SetUp() override
    {
        RebSession::SetUp();
        dir_ = TestFolder();
        // Left-over files would change which paths count as existing, and with that which
        // overwrite questions and open errors appear.
        for (const auto& entry : std::filesystem::directory_iterator(dir_))
            std::filesystem::remove_all(entry.path());
        // Planum is added before Gelaende on purpose: a list showing Gelaende first proves that it
        // is sorted and not in insertion order. The layers below are out of order for the same
        // reason.
        for (const wchar_t* name : {L"Planum", L"Gelaende"}) {
            auto* surface = new reb::tsurface;
            surface->name = name;
            surfaces_.Add(surface);
        }
        layers_.Add(L"C-DGM");
        layers_.Add(L"0");
        // Help and shell calls are counted from here, so calls logged earlier do not disturb the
        // expected totals.
        vantor::win::ClearCallLog();
    }
    void TearDown() override
    {
        // The surfaces were created with new and the array holds bare pointers, so they are
        // deleted here.
        reb::DeleteRecords(surfaces_);
        RebSession::TearDown();
    }
    // Queues the user script before DoModal, because DoModal does not return until the dialog has
    // closed. The resource scope must stay alive for the whole call so that the template is looked
    // up in the plug-in's resources. The result is the dialog's own return code.
    template <class Dialog>
    INT_PTR Run(Dialog& dialog, std::function<void(DialogUser&)> user)
    {
        DialogDriver::Instance().QueueDialog(Dialog::IDD, std::move(user));
        PluginResourceScope resources;
        return dialog.DoModal();
    }
    // Returns the texts in the order the boxes appeared. They accumulate over all dialogs of a
    // test until the driver is reset, so one comparison can cover several runs.
    std::vector<std::wstring> MessageTexts()
    {
        std::vector<std::wstring> texts;
        for (const auto& m : DialogDriver::Instance().Messages())
            texts.push_back(m.text);
        return texts;
    }
    static std::wstring Text(const CString& s) { return static_cast<const wchar_t*>(s); }
    std::wstring Path(const char* name) { return (dir_ / name).wstring(); }

    std::filesystem::path dir_;
    SurfaceArray surfaces_;
    CStringArray layers_;
};

// ---- resizable base ----------------------------------------------------------

TEST_F(PrismDialogs, ResizeStretchesAndMovesInWidthOnlyAndNeverShrinks)
{
    VolumeLabelsDlg dialog(L"", layers_, 1, L"0", L"1.0", 1, L"0", L"1.0", 1, L"0", L"1.0", nullptr);
    Run(dialog, [&](DialogUser& user) {
        auto* d = user.As<CResizeDlg>();
        ASSERT_NE(d, nullptr);
        RECT window{};
        d->GetWindowRect(&window);
        const RECT box = ClientRectOf(*d, 212), ok = ClientRectOf(*d, 1), check = ClientRectOf(*d, 228);
        // The limits start at 5000 so that the handler's changes show: both maximum heights must
        // drop to the window height, while the maximum width must still be 5000 afterwards.
        MINMAXINFO info{};
        info.ptMaxTrackSize = POINT{5000, 5000};
        info.ptMaxSize = POINT{5000, 5000};
        d->SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
        EXPECT_EQ(info.ptMinTrackSize.x, window.right - window.left) << "never narrower";
        EXPECT_EQ(info.ptMinTrackSize.y, window.bottom - window.top);
        EXPECT_EQ(info.ptMaxTrackSize.y, window.bottom - window.top) << "never taller";
        EXPECT_EQ(info.ptMaxSize.y, window.bottom - window.top);
        EXPECT_EQ(info.ptMaxTrackSize.x, 5000) << "wider is allowed";

        Resize(*d, 40, 0);
        // The three controls stand for the three behaviours on widening by 40: 212 keeps its left
        // edge and grows, 1 shifts with its width unchanged, and 228 does not react.
        const RECT box2 = ClientRectOf(*d, 212), ok2 = ClientRectOf(*d, 1), check2 = ClientRectOf(*d, 228);
        EXPECT_EQ(box2.left, box.left);
        EXPECT_EQ(box2.right, box.right + 40) << "stretched";
        EXPECT_EQ(ok2.left, ok.left + 40) << "moved";
        EXPECT_EQ(ok2.right - ok2.left, ok.right - ok.left);
        EXPECT_EQ(check2.left, check.left);
        EXPECT_EQ(check2.right, check.right) << "kept";
        RECT client{};
        d->GetClientRect(&client);
        // The dialog creates the grip itself, and it has to follow the corner like an anchored
        // control.
        const RECT grip = ClientRectOf(*d, CResizeDlg::kGripId);
        EXPECT_EQ(grip.right, client.right) << "the grip stays in the corner";
        EXPECT_EQ(grip.bottom, client.bottom);

        // A second registration replaces the first in place.
        const size_t count = d->Anchors().size();
        // The index is taken before the second registration, so finding 212 at the same place
        // afterwards shows that the entry was overwritten and not removed and appended.
        const int at = [&] {
            for (size_t i = 0; i < d->Anchors().size(); ++i)
                if (d->Anchors()[i].id == 212)
                    return static_cast<int>(i);
            return -1;
        }();
        d->AddAnchor(212, 0, 2, 0, 0);
        EXPECT_EQ(d->Anchors().size(), count);
        EXPECT_EQ(d->Anchors()[at].id, 212);
        EXPECT_EQ(d->Anchors()[at].Right(), 2);
        user.Cancel();
    });
}

TEST_F(PrismDialogs, ScaledAndProportionalPlacementsDoNotDriftOverRepeatedResizing)
{
    VolumeLabelsDlg dialog(L"", layers_, 1, L"0", L"1.0", 1, L"0", L"1.0", 1, L"0", L"1.0", nullptr);
    Run(dialog, [&](DialogUser& user) {
        auto* d = user.As<CResizeDlg>();
        ASSERT_NE(d, nullptr);
        const RECT scaled = ClientRectOf(*d, 219), proportional = ClientRectOf(*d, 224);
        // Both controls get new rules while the dialog still has its opening size, so the
        // rectangles read above are the reference for the expected positions.
        d->AddAnchor(219, 4, 4, 0, 0);
        d->AddAnchor(224, 0, 5, 0, 0, 0, 0.5, 0.25, -1.0, -1.0);
        RECT client{};
        d->GetClientRect(&client);
        const int w0 = client.right;
        // The steps add up to 37 - 11 + 53 - 29 + 7 = 57. If each step started from the rounded
        // result of the one before, the errors would pile up and the exact comparisons below would
        // fail.
        for (int dx : {37, -11, 53, -29, 7})
            Resize(*d, dx, 0);
        d->GetClientRect(&client);
        const int D = client.right - w0;
        ASSERT_EQ(D, 57);
        const RECT s = ClientRectOf(*d, 219), p = ClientRectOf(*d, 224);
        // Scaled edges are the opening position times new width over old width, cut to whole
        // pixels once at the end.
        EXPECT_EQ(s.left, static_cast<LONG>(static_cast<double>(scaled.left) * client.right / w0));
        EXPECT_EQ(s.right, static_cast<LONG>(static_cast<double>(scaled.right) * client.right / w0));
        // With D = 57 the left edge moves by 28.5, cut to 28. The right edge moves by that shift
        // plus a growth of 14.25, together 42.75, and is cut only after adding everything up,
        // which gives 42 and not 28 + 14.25 rounded separately.
        EXPECT_EQ(p.left, proportional.left + static_cast<LONG>(D * 0.5));
        EXPECT_EQ(p.right, static_cast<LONG>(proportional.left + D * 0.5 +
                                             (proportional.right - proportional.left) + D * 0.25));
        // Undoes the whole 57 in one step; the controls must land exactly on their opening pixels.
        Resize(*d, -D, 0);
        EXPECT_EQ(ClientRectOf(*d, 219).left, scaled.left) << "back at the opening size";
        EXPECT_EQ(ClientRectOf(*d, 224).right, proportional.right);
        user.Cancel();
    });
}

// ---- label settings ----------------------------------------------------------

TEST_F(PrismDialogs, LabelSettingsKeepUnknownLayersAndCheckOnlySwitchedOnGroups)
{
    // Only the point group starts switched on. Its layer is not in the list but must be shown and
    // returned unchanged. The side group carries a bad layer and a bad height, which must pass
    // because the group is off.
    VolumeLabelsDlg dialog(L"", layers_, 1, L"Missing", L"2.5", 0, L"", L"1.0", 0, L"bad|name",
                           L"abc", nullptr);
    // One answer is enough, as the refused height is the single message expected in this run.
    DialogDriver::Instance().QueueMessage(IDOK);
    const INT_PTR result = Run(dialog, [&](DialogUser& user) {
        EXPECT_EQ(user.Caption(), L"Label settings");
        EXPECT_EQ(user.Text(212), L"Missing");
        EXPECT_EQ(user.Text(213), L"0") << "the first of the sorted list";
        EXPECT_EQ(user.Text(230), L"Label triangle sides lengths");
        EXPECT_TRUE(user.Enabled(212));
        EXPECT_FALSE(user.Enabled(213));
        EXPECT_FALSE(user.Enabled(227));
        user.Click(200);
        // Switching the triangle group on enables its layer box and also makes its height subject
        // to the check on OK.
        user.Check(229, true);
        EXPECT_TRUE(user.Enabled(213));
        user.Set(224, L"x");
        user.Ok();
        EXPECT_TRUE(user.IsOpen()) << "a height that is no number";
        EXPECT_EQ(user.Text(224), L"1.0") << "the old height again";
        // A decimal comma is accepted, and the field comes back with a point as 2.5.
        user.Set(224, L"2,5");
        user.Ok();
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(Text(dialog.pointLayer), L"Missing");
    EXPECT_EQ(Text(dialog.triangleLayer), L"0");
    EXPECT_EQ(Text(dialog.sideLayer), L"bad|name") << "a group switched off is not checked";
    EXPECT_EQ(Text(dialog.triangleTextHeight), L"2.5") << "heights come back as read";
    EXPECT_EQ(Text(dialog.sideTextHeight), L"abc") << "a group switched off keeps its height";
    // Weights the three flags 1, 2 and 4 so that one number covers them: 1 + 2 = 3 means points
    // and triangles on, sides off.
    EXPECT_EQ(dialog.labelPoints + 2 * dialog.labelTriangles + 4 * dialog.labelSides, 3);
    const auto help = vantor::win::HtmlHelpCalls();
    ASSERT_EQ(help.size(), 1u);
    EXPECT_EQ(help[0].topic, L"/project-resources/C3D_008_003.html");

    // Same bad layer name as before, but now the side group is switched on, so OK must refuse it
    // and leave the dialog open.
    VolumeLabelsDlg named(L"DGM", layers_, 0, L"0", L"1.0", 0, L"0", L"1.0", 1, L"bad|name",
                          L"1.0", nullptr);
    DialogDriver::Instance().QueueMessage(IDOK);
    Run(named, [&](DialogUser& user) {
        EXPECT_EQ(user.Caption(), L"Label settings [DGM]");
        user.Ok();
        EXPECT_TRUE(user.IsOpen()) << "an invalid layer in a switched-on group";
        user.Click(200);
        user.Cancel();
    });
    // The driver is not reset between the two dialogs, so the list holds the height message of the
    // first and the layer message of the second.
    EXPECT_EQ(MessageTexts(),
              (std::vector<std::wstring>{
                  L"Label triangles, Text height \"x\": Please enter a number above 0 and at most 1000.",
                  L"Invalid layer name."}));
    EXPECT_EQ(vantor::win::HtmlHelpCalls().back().topic, L"/project-resources/C3D_008_001.html");
}

// ---- between surfaces --------------------------------------------------------

TEST_F(PrismDialogs, BetweenSurfacesPresetsAndTogglesFollowTheBoxes)
{
    // The preset is written in lower case and still selects Planum, so names are matched without
    // regard to case.
    VolumeDlg1 dialog(&surfaces_, L"planum", L"", layers_, nullptr);
    Run(dialog, [&](DialogUser& user) {
        EXPECT_EQ(user.Caption(), L"Volumes and Surfaces with Prism Method");
        EXPECT_TRUE(user.Checked(222));
        EXPECT_EQ(user.Text(209), L"Planum");
        EXPECT_FALSE(user.Checked(223));
        // The lower side has no surface, so its list and the buttons belonging to it are disabled.
        for (int id : {211, 203, 221, 240})
            EXPECT_FALSE(user.Enabled(id)) << id;
        EXPECT_EQ(user.Text(206), L"dZ=");
        EXPECT_EQ(user.Text(207), L"Z=");
        EXPECT_EQ(user.Text(213), L"0.000000");
        EXPECT_EQ(user.Text(231), L"Names");
        EXPECT_EQ(user.Text(246), L"0");
        for (int id : {244, 245, 246})
            EXPECT_FALSE(user.Enabled(id)) << id;
        // Without an upper surface the number beside it is a height of its own, labelled Z=; with
        // one it is an offset to that surface, labelled dZ=. The surface list and its buttons
        // follow the same box.
        user.Check(222, false);
        EXPECT_EQ(user.Text(206), L"Z=");
        for (int id : {209, 202, 220, 239})
            EXPECT_FALSE(user.Enabled(id)) << id;
        user.Check(222, true);
        EXPECT_EQ(user.Text(206), L"dZ=");
        for (int id : {209, 202, 220, 239})
            EXPECT_TRUE(user.Enabled(id)) << id;
        user.Check(247, true);
        EXPECT_TRUE(user.Enabled(246));
        user.Cancel();
    });
    // A preset that matches no surface still shows the first entry of the list, but after Cancel
    // that entry must not have reached the public field.
    VolumeDlg1 unknown(&surfaces_, L"Urgelaende", L"", layers_, nullptr);
    Run(unknown, [&](DialogUser& user) {
        EXPECT_TRUE(user.Checked(222));
        EXPECT_EQ(user.Text(209), L"Gelaende") << "the first entry";
        user.Cancel();
    });
    EXPECT_TRUE(unknown.upperSurface.IsEmpty());
}

TEST_F(PrismDialogs, BetweenSurfacesOkChecksInOrder)
{
    const std::wstring report = Path("prism.txt");
    // The report file has to exist already, otherwise the overwrite question would not appear.
    WriteFile(report, "old");
    for (int i = 0; i < 3; ++i)
        DialogDriver::Instance().QueueMessage(IDOK);
    // Answers are used up in order: three for the refusals, Cancel for the first overwrite
    // question, then OK for the second.
    DialogDriver::Instance().QueueMessage(IDCANCEL);
    DialogDriver::Instance().QueueMessage(IDOK);
    VolumeDlg1 dialog(&surfaces_, L"Planum", L"", layers_, nullptr);
    const INT_PTR result = Run(dialog, [&](DialogUser& user) {
        // With the upper box cleared and the lower one unset, neither side has a surface, and the
        // zero line is given a bad layer. All faults are present at once, so the messages show the
        // order of the checks.
        user.Check(222, false);
        user.Check(247, true);
        user.Set(246, L"a|b");
        user.Ok();  // no report path, no surface, bad layer
        user.Set(201, report);
        user.Ok();  // no surface, bad layer
        // Ticking the box is enough to satisfy the surface check, because the list then offers
        // Gelaende as its first entry.
        user.Check(223, true);
        user.Set(215, L"-1,25");
        user.Ok();  // bad layer
        user.Set(246, L"Nulllinie");
        user.Ok();  // the overwrite question, cancelled
        // Cancelling the overwrite question returns to the dialog with its entries intact, so the
        // next OK asks the same question again.
        EXPECT_TRUE(user.IsOpen());
        user.Ok();
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(MessageTexts(),
              (std::vector<std::wstring>{L"Output file was not specified!", L"Surface was not specified!",
                                         L"Invalid layer name.",
                                         L"File " + report + L" already exists and will be overwritten!",
                                         L"File " + report + L" already exists and will be overwritten!"}));
    EXPECT_EQ(DialogDriver::Instance().Messages()[3].type, static_cast<UINT>(MB_OKCANCEL | MB_ICONWARNING));
    EXPECT_EQ(dialog.action, VolumeDlg1::kCompute);
    EXPECT_EQ(dialog.upperIsSurface, 0);
    EXPECT_EQ(dialog.lowerIsSurface, 1);
    EXPECT_EQ(Text(dialog.lowerSurface), L"Gelaende");
    // Typed as -1,25 with a decimal comma.
    EXPECT_DOUBLE_EQ(dialog.lowerValue, -1.25);
    EXPECT_EQ(dialog.drawZeroLine, 1);
    EXPECT_EQ(Text(dialog.zeroLineLayer), L"Nulllinie");
}

TEST_F(PrismDialogs, APickClosesAtOnceAndTheNextShowingKeepsTheEntries)
{
    DialogDriver::Instance().QueueFile(Path("r.txt"));
    VolumeDlg1 dialog(&surfaces_, L"Planum", L"", layers_, nullptr);
    EXPECT_EQ(Run(dialog, [&](DialogUser& user) {
        user.Click(200);
        user.Set(213, L"0.5");
        user.Select(231, L"Numbers");
        // Queued from inside the running script because the label dialog opens on top of this one.
        // The click on 220 blocks until the nested script has finished.
        DialogDriver::Instance().QueueDialog(VolumeLabelsDlg::IDD, [](DialogUser& labels) {
            EXPECT_EQ(labels.Caption(), L"Label settings [Planum]");
            labels.Check(229, true);
            labels.Set(224, L"2.5");
            labels.Ok();
        });
        user.Click(220);
        user.Check(247, true);
        // A pick in the drawing needs the dialog out of the way, so the click ends it with IDOK
        // and the action field tells the caller what to do before showing the same object again.
        user.Click(202);  // pick the upper surface
    }), IDOK);
    EXPECT_EQ(dialog.action, VolumeDlg1::kPickUpper);
    EXPECT_EQ(Text(dialog.outputFile), Path("r.txt"));
    const auto& file = DialogDriver::Instance().FileDialogs().at(0);
    EXPECT_EQ(file.filter, L"TXT files (*.TXT)|*.TXT|All files (*.*)|*.*||");
    EXPECT_FALSE(file.open);
    // The first index is the side, here the upper surface whose button was clicked; the second is
    // the label group, here triangles.
    EXPECT_EQ(dialog.labelOn[0][1], 1);
    EXPECT_EQ(Text(dialog.labelTextHeight[0][1]), L"2.5");

    // Plays the caller's part after a pick: it stores the picked name and runs the same dialog
    // object again, which fills its controls from the fields.
    dialog.upperSurface = L"Gelaende";
    Run(dialog, [&](DialogUser& user) {
        EXPECT_EQ(user.Text(209), L"Gelaende");
        // Entered as 0.5 and shown with six decimals, because the value is kept as a number and
        // formatted anew.
        EXPECT_EQ(user.Text(213), L"0.500000");
        EXPECT_EQ(Text(user.Text(201)), Path("r.txt"));
        EXPECT_EQ(user.Text(231), L"Numbers");
        EXPECT_FALSE(user.Checked(247)) << "the zero line starts unchecked again";
        user.Click(216);
        user.Cancel();
    });
    EXPECT_EQ(vantor::win::HtmlHelpCalls().back().topic, L"/project-resources/C3D_008_001.html");
}

// ---- the command between surfaces -----------------------------------------

std::wstring HandleOf(AcDbObjectId id)
{
    wchar_t text[17] = {};
    id.handle().getIntoAsciiBuffer(text);
    return L"#" + std::wstring(text);
}

TEST_F(PrismDialogs, ThePickRefusesOtherEntitiesAndTheDialogComesBackWithThePickedSurface)
{
    // This connection serves only to build and list the surfaces. It is released before the
    // command runs, so the final check measures the command's own connection.
    ASSERT_EQ(ConnectCivil(), 1);
    reb::RebSurfaceData data;
    // Four corners of a 10 by 10 square, split along the diagonal into the triangles 0-1-2 and
    // 0-2-3. Point indices count from zero.
    const double xyz[4][3] = {{0, 0, 1}, {10, 0, 2}, {10, 10, 3}, {0, 10, 4}};
    for (const auto& p : xyz) {
        auto* point = new reb::tpoint;
        point->x = p[0];
        point->y = p[1];
        point->z = p[2];
        data.points.Add(point);
    }
    for (auto [a, b, c] : {std::tuple{0, 1, 2}, std::tuple{0, 2, 3}}) {
        auto* t = new reb::ttriangle;
        t->point1 = a;
        t->point2 = b;
        t->point3 = c;
        t->code = L"0";
        data.triangles.Add(t);
    }
    for (const wchar_t* name : {L"Gelaende", L"Planum"})
        CreateSurfaceFromFile(name, L"Standard", L"0", CString(dir_.c_str()) + L"/" + name, &data,
                              nullptr, nullptr, nullptr, nullptr);
    // Both surfaces are built from the same data, so it may be cleared only after the loop.
    ClearSurfaceData(data);
    SurfaceArray surfaces;
    CollectSurfaces(surfaces);
    ASSERT_EQ(surfaces.GetSize(), 2);
    AcDbObjectId planum;
    // The record carries the object id as an integer. It is turned back into an id here, before
    // DeleteRecords frees the record.
    planum.setFromOldId(static_cast<Adesk::IntPtr>(surfaces[1]->id));
    reb::DeleteRecords(surfaces);
    ReleaseCivil();
    AcDbObjectId line;
    auto* drawn = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(5, 5, 0));
    ASSERT_EQ(AppendToModelSpace(acdbHostApplicationServices()->workingDatabase(), drawn, line),
              Acad::eOk);
    drawn->close();

    // Both inputs belong to one pick: the line is refused with a message, the prompt repeats, and
    // Planum is then accepted.
    vantor::host::setInput({HandleOf(line), HandleOf(planum)});
    DialogDriver::Instance().QueueMessage(IDOK);
    // The command shows its dialog twice, before and after the pick, so two scripts are queued.
    // The first ends itself by clicking the lower pick button.
    DialogDriver::Instance().QueueDialog(VolumeDlg1::IDD, [](DialogUser& user) {
        EXPECT_EQ(user.Text(209), L"Gelaende") << "the first surface is the upper preset";
        EXPECT_FALSE(user.Checked(223));
        user.Check(223, true);
        user.Set(213, L"0.25");
        user.Click(203);
    });
    DialogDriver::Instance().QueueDialog(VolumeDlg1::IDD, [](DialogUser& user) {
        // The picked surface lands on the lower side, and the offset typed before the pick is
        // still there.
        EXPECT_EQ(user.Text(211), L"Planum");
        EXPECT_EQ(user.Text(213), L"0.250000");
        user.Cancel();
    });
    kelua_c3d_prismvol1();
    EXPECT_EQ(MessageTexts(),
              std::vector<std::wstring>{L"Selected entity LINE " + HandleOf(line).substr(1) +
                                        L" is not a TinSurface or a TinVolumeSurface!"});
    EXPECT_EQ(DialogDriver::Instance().Dialogs().size(), 2u);
    // Shows that the command used both queued scripts and the message answer, so no expected step
    // was skipped.
    EXPECT_TRUE(DialogDriver::Instance().AllAnswered());
    EXPECT_EQ(ReleaseCivil(), 0) << "the command gave its connection back";
}

// ---- from REB files ----------------------------------------------------------

TEST_F(PrismDialogs, FromRebFilesTheTwoWaysExcludeEachOther)
{
    DialogDriver::Instance().QueueFileCancel();
    VolumeDlg2 dialog(layers_, nullptr);
    Run(dialog, [&](DialogUser& user) {
        EXPECT_EQ(user.Caption(), L"Volumes and Surfaces with Prism Method");
        // A path in the combined file box rules out the separate files, so all twelve controls of
        // that way are disabled.
        user.Set(220, L"all.10d");
        for (int id : {200, 203, 206, 221, 202, 216, 217, 218, 201, 204, 207, 212})
            EXPECT_FALSE(user.Enabled(id)) << id;
        user.Set(220, L"");
        for (int id : {200, 201, 220, 223, 224})
            EXPECT_TRUE(user.Enabled(id)) << id;
        // A path in any one separate box, here 207, is enough to disable the combined way.
        user.Set(207, L"x.057");
        for (int id : {220, 223, 224})
            EXPECT_FALSE(user.Enabled(id)) << id;
        // The queued file dialog is cancelled, which must leave both the path and the enabled
        // state alone.
        user.Click(200);  // browse for DA45, cancelled
        EXPECT_EQ(user.Text(207), L"x.057");
        EXPECT_FALSE(user.Enabled(220));
        user.Set(207, L"");
        EXPECT_TRUE(user.Enabled(220));
        user.Click(202);  // view an empty box: nothing
        user.Cancel();
    });
    const auto& file = DialogDriver::Instance().FileDialogs().at(0);
    EXPECT_EQ(file.filter, L"045,030,D45,D30 files (*.045,*.030,*.D45,*.D30)|*.045; *.030; *.D45; "
                           L"*.D30|All files (*.*)|*.*||");
    EXPECT_EQ(file.defaultExtension, L"045");
    EXPECT_TRUE(vantor::win::ShellExecuteCalls().empty());
}

TEST_F(PrismDialogs, FromRebFilesOkChecksInOrder)
{
    const std::wstring report = Path("prism.txt"), p45 = Path("p.045"), p58 = Path("t.058");
    // The report exists so that the overwrite question appears, and the two inputs exist so that
    // they pass the open check. The DA57 path below is deliberately not created.
    for (const auto& p : {report, p45, p58})
        WriteFile(p, "x");
    const std::wstring missing = Path("none.057");
    // Seven answers for seven messages: five refusals, then the overwrite question cancelled once
    // and accepted once.
    for (int i = 0; i < 5; ++i)
        DialogDriver::Instance().QueueMessage(IDOK);
    DialogDriver::Instance().QueueMessage(IDCANCEL);
    DialogDriver::Instance().QueueMessage(IDOK);
    VolumeDlg2 dialog(layers_, nullptr);
    const INT_PTR result = Run(dialog, [&](DialogUser& user) {
        // Starts with everything wrong and repairs one thing before each OK, so the messages
        // reveal the order: report path, zero line layer, DA45, DA58, and last whether the files
        // can be opened.
        user.Check(240, true);
        user.Set(241, L"a|b");
        user.Ok();
        user.Set(214, report);
        user.Ok();
        user.Set(241, L"Null");
        user.Ok();
        user.Set(201, p45);
        user.Ok();
        user.Set(204, p58);
        // DA57 may be left out, but a path that is given must open. That is why this OK fails,
        // while the later ones pass without a DA57 file.
        user.Set(207, missing);
        user.Ok();
        user.Set(207, L"");
        // Viewing starts notepad with the DA45 path and leaves the dialog open.
        user.Click(202);  // view DA45
        user.Ok();
        user.Ok();
    });
    EXPECT_EQ(result, IDOK);
    const std::wstring question = L"File " + report + L" already exists and will be overwritten!";
    EXPECT_EQ(MessageTexts(), (std::vector<std::wstring>{
                                  L"Output file was not specified!", L"Invalid layer name.",
                                  L"Input file was not specified: DA45",
                                  L"Input file was not specified: DA58", L"Error opening file: " + missing + L" (No such file or directory)",
                                  question, question}));
    EXPECT_EQ(Text(dialog.da45File), p45);
    EXPECT_EQ(Text(dialog.da58File), p58);
    EXPECT_TRUE(dialog.da57File.IsEmpty());
    EXPECT_EQ(Text(dialog.zeroLineLayer), L"Null");
    const auto shell = vantor::win::ShellExecuteCalls();
    ASSERT_EQ(shell.size(), 1u);
    EXPECT_EQ(shell[0].file, L"notepad.exe");
    EXPECT_EQ(shell[0].parameters, p45);

    // The combined file alone is sufficient and no DA45 or DA58 is asked for. The report is new,
    // so the unreadable input is the one message.
    VolumeDlg2 combined(layers_, nullptr);
    DialogDriver::Instance().QueueMessage(IDOK);
    EXPECT_EQ(Run(combined, [&](DialogUser& user) {
        user.Set(214, Path("new.txt"));
        user.Set(220, Path("none.10d"));
        user.Ok();
        user.Set(220, p45);
        user.Ok();
    }), IDOK);
    EXPECT_EQ(MessageTexts().back(), L"Error opening file: " + Path("none.10d") + L" (No such file or directory)");
    EXPECT_EQ(Text(combined.rebInputFile), p45);
}

// ---- templates from the resource library ------------------------------------

TEST_F(PrismDialogs, WithoutTheResourceLibraryTheCommandsShowOneMessageAndNoDialog)
{
    UnloadPlugin();
    // SetUp emptied this folder, so the plug-in starts without its library.
    LoadPlugin(dir_.string());
    // Loading without the library shows a message of its own; the reset drops it, leaving only
    // what the commands report.
    DialogDriver::Instance().Reset();
    DialogDriver::Instance().QueueMessage(IDOK);
    DialogDriver::Instance().QueueMessage(IDOK);
    kelua_c3d_prismvol1();
    kelua_c3d_prismvol2();
    EXPECT_EQ(MessageTexts(), (std::vector<std::wstring>{
                                  L"Resource DLL not loaded, could not instantiate VolumeDlg1!",
                                  L"Resource DLL not loaded, could not instantiate VolumeDlg2!"}));
    EXPECT_EQ(DialogDriver::Instance().Messages()[0].type, static_cast<UINT>(MB_OK | MB_ICONERROR));
    EXPECT_TRUE(DialogDriver::Instance().Dialogs().empty());
}

TEST_F(PrismDialogs, WithoutTheLabelTemplateTheLabelButtonsChangeNothing)
{
    // Cuts the shipped script just before template 216, so the library still loads and offers both
    // prism dialogs but lacks the label dialog. The marker text must occur in the script, as
    // otherwise nothing would be cut.
    const std::string shipped = ReadFileText(ShippedLibraryFolder() + "/CIV_REBRes.rc");
    WriteFile(dir_ / "CIV_REBRes.rc", shipped.substr(0, shipped.find("216 DIALOGEX")));
    UnloadPlugin();
    LoadPlugin(dir_.string());
    DialogDriver::Instance().Reset();
    VolumeDlg1 first(&surfaces_, L"Planum", L"", layers_, nullptr);
    DialogDriver::Instance().QueueMessage(IDOK);
    Run(first, [&](DialogUser& user) {
        // The label button can only report the missing template; the dialog that owns it has to
        // stay usable.
        user.Click(220);
        EXPECT_TRUE(user.IsOpen());
        user.Cancel();
    });
    VolumeDlg2 second(layers_, nullptr);
    DialogDriver::Instance().QueueMessage(IDOK);
    Run(second, [&](DialogUser& user) {
        user.Click(238);
        EXPECT_TRUE(user.IsOpen());
        user.Cancel();
    });
    const std::wstring text = L"Resource dialog IDD_DIALOG11 not found, could not instantiate VolumeLabelsDlg!";
    EXPECT_EQ(MessageTexts(), (std::vector<std::wstring>{text, text}));
    // No label group was switched on, and layer and height below still have their defaults.
    EXPECT_EQ(first.labelOn[0][0] + first.labelOn[0][1] + first.labelOn[0][2], 0);
    EXPECT_EQ(Text(first.labelLayer[0][0]), L"0");
    EXPECT_EQ(Text(second.pointTextHeight), L"1.0");
    // Counts the two prism dialogs alone, since the label dialog did not open either time.
    EXPECT_EQ(DialogDriver::Instance().Dialogs().size(), 2u);
}

}  // namespace
}  // namespace civreb::test
