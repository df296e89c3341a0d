// The bus-stop dialog and the vehicle-type dialog: the vehicle row the
// dialog opens on, the anchors, the context menu, the OK checks, and types
// added and edited through the vehicle-type dialog.

#include <gtest/gtest.h>

#include <filesystem>

#include "busstop_dlg.h"
#include "dialog_test_support.h"
#include "themed_button_check.h"
#include "test_output.h"
#include "vehicle_file.h"

using namespace widening_test;
using vantor::win::ui::DialogUser;
namespace fs = std::filesystem;

namespace {

// Runs the dialog against a private copy of the vehicle file, because the tests add, edit and
// remove types in it.
class BusStopDialog : public WideningDialogTest {
protected:
    void SetUp() override
    {
        WideningDialogTest::SetUp();
        // A copy of the bundled vehicle file the tests may change.
        saved_ = vantor::host::supportPath();
        // One copy per test: the tests of this program run side by side.
        dir_ = vantor::test::outputDir() / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::create_directories(dir_);
        // Overwriting lets a repeated run start from the bundled types again, not from what the
        // last run left in the folder.
        fs::copy_file(fs::path(VANTOR_TEST_DIR) / "../../../ARX/CIV_Widening/c3d_busbay.xml", dir_ / "c3d_busbay.xml",
                      fs::copy_options::overwrite_existing);
        std::vector<fs::path> path = saved_;
        // The folder goes to the front so that the copy is found before a file of the same name
        // further along the path.
        path.insert(path.begin(), dir_);
        vantor::host::setSupportPath(path);
    }
    void TearDown() override
    {
        vantor::host::setSupportPath(saved_);
        WideningDialogTest::TearDown();
    }

    // Queues the handler first, since DoModal returns only when the dialog has ended. A dialog
    // that look leaves open is cancelled, so a forgotten close cannot hang the test. The lambda
    // may hold look by reference because it runs before Show returns.
    INT_PTR Show(busstopDlg& dialog, std::function<void(DialogUser&, busstopDlg&)> look)
    {
        Driver().QueueDialog(119, [&](DialogUser& u) {
            look(u, *u.As<busstopDlg>());
            if (u.IsOpen())
                u.Cancel();
        });
        return dialog.DoModal();
    }
    // Gives -1 if no row is selected.
    static int Selected(DialogUser& u)
    {
        return static_cast<CListCtrl*>(u.Item(143))->GetNextItem(-1, LVNI_SELECTED);
    }

    std::vector<fs::path> saved_;
    fs::path dir_;
};

// With vehicleRow -1 the dialog looks for the type whose values match the record; with a row
// given, that row replaces the record's values, here 20 by 16. The near match is off by 5e-10,
// more than EXPECT_DOUBLE_EQ lets pass, so reading back 20.0 proves that the value was taken from
// the table.
TEST_F(BusStopDialog, VehicleRowItOpensOn)
{
    struct Case {
        const char* name;
        int vehicleRow;
        double a;
        int selected;
        double aAfter;
    };
    const Case cases[] = {
        {"matching within 1e-9", -1, 20.0 + 5e-10, 1, 20.0},
        {"matching no type", -1, 21.0, -1, 21.0},
        {"row 0 whatever the record", 0, 20.0, 0, 16.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tbusstop bus;
        bus.a = c.a;
        bus.l = 15;
        bus.b = 15;
        bus.r1 = 50;
        bus.r4 = 50;
        busstopDlg dialog(bus, settings, false);
        dialog.vehicleRow = c.vehicleRow;
        Show(dialog, [&](DialogUser& u, busstopDlg& d) {
            auto* list = static_cast<CListCtrl*>(u.Item(143));
            EXPECT_EQ(list->GetItemCount(), 4);
            EXPECT_EQ(list->GetItemText(3, 0), L"Reisebus");
            EXPECT_EQ(list->GetItemText(2, 4), L"3.25");
            EXPECT_EQ(Selected(u), c.selected);
            EXPECT_DOUBLE_EQ(d.bus.a, c.aAfter);
        });
    }
}

// The combo box item is anchor + 2 * direction, so anchor 1 with direction 1 is item 3. Anchor 0
// enables the station field 105, anchor 1 the field 107 that shows the x of p0.
TEST_F(BusStopDialog, AnchorsAndNumbers)
{
    struct Case {
        int anchor, direction, item;
    };
    const Case cases[] = {{0, 0, 0}, {1, 0, 1}, {0, 1, 2}, {1, 1, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        tbusstop bus;
        bus.anchor = c.anchor;
        bus.direction = c.direction;
        bus.station = 12.0;
        bus.p0 = AcGePoint3d(3.25, 4, 0);
        busstopDlg dialog(bus, settings, false);
        Show(dialog, [&](DialogUser& u, busstopDlg& d) {
            EXPECT_EQ(static_cast<CComboBox*>(u.Item(102))->GetCurSel(), c.item);
            EXPECT_EQ(u.Enabled(105), c.anchor == 0);
            EXPECT_EQ(u.Enabled(107), c.anchor == 1);
            EXPECT_EQ(u.Text(105), L"12.0");
            EXPECT_EQ(u.Text(107), L"3.25");
            EXPECT_EQ(u.Text(112), L"0.0") << "no base, no length";
            EXPECT_EQ(d.bus.anchor, c.anchor);
            EXPECT_EQ(d.bus.direction, c.direction);
        });
    }
}

TEST_F(BusStopDialog, ListWithoutCivilLayerAndMenu)
{
    g_wideningCivilAvailable = 0;
    busstopDlg dialog(tbusstop(), settings, false);
    Show(dialog, [](DialogUser& u, busstopDlg&) {
        EXPECT_EQ(static_cast<CComboBox*>(u.Item(104))->GetCount(), 1);
        EXPECT_FALSE(u.Visible(110));
        // Control 119 shares its number with the dialog that Show queues; the two are unrelated.
        EXPECT_TRUE(u.Visible(119));
        // Command 0 picks no entry; the menu is opened only so that the driver records its items.
        u.ContextMenu(143, 0);
    });
    ASSERT_EQ(Driver().Menus().size(), 1u);
    const auto& items = Driver().Menus()[0].items;
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].text, L"&" + W(102, 42215));
    EXPECT_EQ(items[1].text, L"&" + W(102, 42216));
    EXPECT_EQ(items[2].text, L"&" + W(102, 42217));
}

// Each case presses OK and lists the messages expected before the dialog gives up; an empty list
// means that it closes. Picking a station without a base already reports 42249, and OK reports it
// again, hence two entries. A name in use is refused for a new bus stop, but one being edited may
// keep its own.
TEST_F(BusStopDialog, OkChecksAndHelp)
{
    const AcDbObjectId base = Straight(300.0);
    struct Case {
        const char* name;
        bool withBase, editing;
        std::function<void(DialogUser&)> act;
        std::vector<unsigned> messages;  // none: closes
    };
    const Case cases[] = {
        {"no base", false, false, [](DialogUser&) {}, {42249}},
        {"station pick without base", false, false, [](DialogUser& u) { u.SelectIndex(102, 0); u.Click(106); },
         {42249, 42249}},
        {"layer refused", true, false, [](DialogUser& u) { u.Set(119, L"a|b"); }, {42247}},
        {"alignment name in use", true, false,
         [](DialogUser& u) {
             u.SelectIndex(104, 1);
             u.Set(111, L"Achse 0");
         },
         {42246}},
        {"own name while editing", true, true,
         [](DialogUser& u) {
             u.SelectIndex(104, 1);
             u.Set(111, L"Achse 1");
         },
         {}},
        {"polyline", true, false, [](DialogUser&) {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the recorded messages, so that MessageTexts below holds those of this case only.
        Driver().Reset();
        settings.objectName = L"Achse 1";
        busstopDlg dialog(tbusstop(), settings, c.editing);
        if (c.withBase)
            dialog.baseId = base;
        // Every expected message box needs its answer queued before the dialog runs.
        for (size_t i = 0; i < c.messages.size(); ++i)
            Driver().QueueMessage(IDOK);
        bool closed = false;
        Show(dialog, [&](DialogUser& u, busstopDlg&) {
            c.act(u);
            if (u.IsOpen())
                u.Click(1);
            // Noted inside the handler, because Show cancels an open dialog and it has ended
            // either way afterwards.
            closed = !u.IsOpen();
            if (!closed)
                u.Click(103);
        });
        EXPECT_EQ(closed, c.messages.empty());
        std::vector<std::wstring> expected;
        for (unsigned id : c.messages)
            expected.push_back(W(102, id));
        EXPECT_EQ(MessageTexts(), expected);
    }
    const auto help = vantor::win::HtmlHelpCalls();
    // Help is clicked only while the dialog is still open, which is so in the four refused cases.
    // The help calls add up over the cases; resetting the driver does not clear them.
    ASSERT_EQ(help.size(), 4u);
    EXPECT_EQ(help[0].topic, L"/project-resources/C3D_018_001.html");
}

// Four runs of one dialog object work on the same file, so each builds on the one before: add a
// type, edit it, try to edit a shipped one, remove the added one. The count goes from 4 to 5 and
// back to 4.
TEST_F(BusStopDialog, TypesAddedEditedAndRemoved)
{
    tbusstop bus;
    busstopDlg dialog(bus, settings, true);
    dialog.baseId = Straight(300.0);
    Driver().QueueDialog(119, [](DialogUser& u) {
        u.ContextMenu(143, 32772);
    });
    // Queued ahead because the menu command opens this dialog from inside the handler above.
    Driver().QueueDialog(205, [](DialogUser& u) {
        EXPECT_EQ(std::wstring(u.Caption()), W(102, 42219));
        EXPECT_EQ(std::wstring(u.Text(194)), L"") << "the proposed category is no category of the file";
        u.Set(194, L"Kleinbus");
        // The values go to controls 195 to 202. Column 0 of the list is the name, so value k lands
        // in column k + 1: control 198 holds 2.75, which is column 4.
        const wchar_t* values[8] = {L"10", L"8", L"8", L"2.75", L"30", L"20", L"15", L"30"};
        for (int k = 0; k < 8; ++k)
            u.Set(195 + k, values[k]);
        u.Ok();
    });
    ASSERT_EQ(dialog.DoModal(), IDCANCEL) << "the first block ends without closing";

    // The new type is the last row; chosen and edited, it moves to the end.
    Driver().Reset();
    Driver().QueueDialog(119, [](DialogUser& u) {
        auto* list = static_cast<CListCtrl*>(u.Item(143));
        ASSERT_EQ(list->GetItemCount(), 5);
        EXPECT_EQ(list->GetItemText(4, 0), L"Kleinbus");
        // The row must be selected before the edit button 203 is clicked, as that button works on
        // the selection.
        u.ClickCell(143, 4, 0);
        u.Click(203);
        EXPECT_EQ(list->GetItemCount(), 5);
        EXPECT_EQ(list->GetItemText(4, 4), L"3");
        u.ClickCell(143, 0, 0);
        u.Click(117);  // a shipped type is not removed
        EXPECT_EQ(list->GetItemCount(), 5);
        u.ClickCell(143, 4, 0);
        u.Click(1);
    });
    Driver().QueueDialog(205, [](DialogUser& u) {
        EXPECT_EQ(std::wstring(u.Caption()), W(102, 42220));
        EXPECT_EQ(u.Text(198), L"2.75");
        u.Set(198, L"3");
        u.Ok();
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(Driver().Problems().empty());
    // The chosen row and its values leave the dialog together: row 4 and its edited width 3.
    EXPECT_EQ(dialog.vehicleRow, 4);
    EXPECT_DOUBLE_EQ(dialog.bus.t, 3.0);
    // Read from the file again, to show that the edit was saved and not only displayed.
    const std::vector<VehicleType> types = ReadVehicleTypes();
    ASSERT_EQ(types.size(), 5u);
    EXPECT_EQ(types[4][4], L"3");

    // Editing a shipped type fails in the vehicle-type dialog and keeps it.
    Driver().Reset();
    Driver().QueueDialog(119, [](DialogUser& u) {
        u.ClickCell(143, 0, 0);
        u.Click(203);
    });
    Driver().QueueDialog(205, [](DialogUser& u) {
        u.Set(195, L"17");
        u.Ok();
        // The refused OK leaves the dialog open, so the handler has to cancel it.
        EXPECT_TRUE(u.IsOpen());
        u.Cancel();
    });
    Driver().QueueMessage(IDOK);
    dialog.DoModal();
    EXPECT_EQ(MessageTexts(), std::vector<std::wstring>{W(102, 42222)});
    EXPECT_EQ(Driver().Messages()[0].type, static_cast<UINT>(MB_OK));
    EXPECT_EQ(ReadVehicleTypes().size(), 5u);

    // The user's type is removed from the list and the file.
    Driver().Reset();
    Driver().QueueDialog(119, [](DialogUser& u) {
        u.ClickCell(143, 4, 0);
        u.ContextMenu(143, 32774);
        EXPECT_EQ(static_cast<CListCtrl*>(u.Item(143))->GetItemCount(), 4);
    });
    dialog.DoModal();
    EXPECT_EQ(ReadVehicleTypes().size(), 4u);
}

// With drawAs 2 the object name from the settings belongs to the feature line and has to come back
// in featureLineName after OK, with the kind unchanged.
TEST_F(BusStopDialog, FeatureLineKeepsItsKind)
{
    settings.drawAs = 2;
    settings.objectName = L"Rand 1";
    busstopDlg dialog(tbusstop(), settings, true);
    dialog.baseId = Straight(300.0);
    Driver().QueueDialog(119, [](DialogUser& u) { u.Click(1); });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.drawAs, 2);
    EXPECT_EQ(dialog.featureLineName, L"Rand 1");
}

}  // namespace

namespace {

// The editing flag alone selects the topic: 001 for a new bus stop, 002 for an existing one.
TEST_F(BusStopDialog, HelpTopicsForNewAndEdit)
{
    for (bool editing : {false, true}) {
        busstopDlg dialog(tbusstop(), settings, editing);
        Show(dialog, [](DialogUser& u, busstopDlg&) { u.Click(103); });
    }
    const auto help = vantor::win::HtmlHelpCalls();
    ASSERT_EQ(help.size(), 2u);
    EXPECT_EQ(help[0].topic, L"/project-resources/C3D_018_001.html");
    EXPECT_EQ(help[1].topic, L"/project-resources/C3D_018_002.html");
}

// The pick buttons and the add, edit and remove buttons are themed image
// buttons.
TEST_F(BusStopDialog, ButtonsPaintThemed)
{
    // The switch outlasts the dialog, so it is turned off again at the end of the test.
    UseThemedButtons(true);
    tbusstop bus;
    busstopDlg dialog(bus, settings, false);
    Show(dialog, [](DialogUser& u, busstopDlg&) {
        for (int id : {106, 109, 121, 116, 117, 203})
            EXPECT_TRUE(PaintsThemed(u, id));
    });
    UseThemedButtons(false);
}

}  // namespace
