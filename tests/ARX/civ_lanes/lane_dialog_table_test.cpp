// The widening table of the lane dialog: rows and columns from the records,
// the records read back, cell edits that keep the stations in order, row
// deletion, the context menu and the copy with the locale's decimal mark.
#include <cmath>

#include "dialog_test_support.h"
#include "zedit.h"

using vantor::win::ui::DialogUser;

namespace lanes_test {
namespace {

class WideningTable : public DialogTest {};

// Builds one record on the heap, with the values of each side in lane order. Callers pass it
// straight to the Add of a record list and keep no pointer to it.
traz* Record(double station, int elementIndex, int arcIndex, std::initializer_list<double> left,
             std::initializer_list<double> right)
{
    auto* r = new traz;
    r->station = station;
    r->elementIndex = elementIndex;
    r->arcIndex = arcIndex;
    for (double v : left)
        r->leftValues.append(v);
    for (double v : right)
        r->rightValues.append(v);
    return r;
}

// Stored values kept (no recomputation), three lanes left, one right.
struct KeptTable : LaneDialogInputs {
    KeptTable()
    {
        // With the computation on, the set-up would replace the records added below.
        computed = false;
        // The default lanes are cleared from every array of the side first, so that the three
        // lanes take their place.
        for (CStringArray& a : left)
            a.RemoveAll();
        FillSide(left, {{L"L1", 3.5, 1}, {L"L2", 3.0, 1}, {L"L3", 3.0, 0}}, -1);
        // Two left values for three lanes on purpose: the third lane has no value, which must show
        // as an empty cell, unlike kNoBreakpoint, which shows as NULL.
        widenings.get()->Add(Record(1234.5, 1, 1, {0.25, 0.5}, {kNoBreakpoint}));
        widenings.get()->Add(Record(-0.5, 2, -1, {0.0, 0.125, 1.0}, {0.75}));
    }
};

TEST_F(WideningTable, ColumnsRowsAndReadingBack)
{
    StandardScope standard(L"DEU");
    KeptTable in;
    auto dlg = in.Make();
    Driver().QueueDialog(214, [&](DialogUser& user) {
        ZTable& table = dlg->wideningTable;
        // The left lanes run from the outermost, L3, to L1 beside the axis column, so the table
        // reads across the road from left to right. This reverses the order of leftValues: column
        // 4 is index 0.
        const std::wstring headers[] = {L"*10117*", L"*10118*", L"L3", L"L2", L"L1", L"*10119*", L"*10133*"};
        // Several lanes on a side get 70 each, while a single lane gets 200, as on the right here.
        const int widths[] = {80, 120, 70, 70, 70, 50, 200};
        ASSERT_EQ(table.GetHeaderCtrl()->GetItemCount(), 7);
        for (int c = 0; c < 7; ++c) {
            wchar_t text[64] = {};
            LVCOLUMNW column{};
            column.mask = LVCF_TEXT | LVCF_WIDTH;
            column.pszText = text;
            column.cchTextMax = 64;
            table.GetColumn(c, &column);
            EXPECT_EQ(std::wstring(text), headers[c]) << c;
            EXPECT_EQ(column.cx, widths[c]) << c;
        }
        // 1234.5 is split into 1 km and 234.500 m. A negative station carries the sign on both
        // parts, so -0.5 reads -0-000.500. An arc index of -1 leaves just the element in brackets.
        const std::vector<std::wstring> rows[] = {
            {L"1+234.500", L"[1] 2 (50.000m)", L"", L"0.500", L"0.250", L"", L"NULL"},
            {L"-0-000.500", L"[2]", L"1.000", L"0.125", L"0.000", L"", L"0.750"},
        };
        ASSERT_EQ(table.GetItemCount(), 2);
        for (int r = 0; r < 2; ++r) {
            for (int c = 0; c < 7; ++c)
                EXPECT_EQ(std::wstring(table.GetItemText(r, c)), rows[r][c]) << r << "," << c;
            // The element index travels as item data beside the text of the row.
            EXPECT_EQ(static_cast<int>(table.GetItemData(r)), in.widenings[r].elementIndex);
        }
        user.Ok();
    });
    ASSERT_EQ(dlg->DoModal(), IDOK);
    EXPECT_TRUE(Driver().AllAnswered()) << Problems();

    ASSERT_EQ(in.widenings.size(), 2);
    const traz& first = in.widenings[0];
    EXPECT_EQ(first.station, 1234.5);
    EXPECT_EQ(first.elementIndex, 1);
    EXPECT_EQ(first.arcIndex, 1);
    // The record went in with two left values and comes back with three, one for each lane.
    ASSERT_EQ(first.leftValues.length(), 3);
    EXPECT_EQ(first.leftValues[0], 0.25);
    EXPECT_EQ(first.leftValues[1], 0.5);
    EXPECT_EQ(first.leftValues[2], kNoBreakpoint) << "an empty cell is a lane without a breakpoint, not 0";
    ASSERT_EQ(first.rightValues.length(), 1);
    EXPECT_EQ(first.rightValues[0], kNoBreakpoint);
    const traz& second = in.widenings[1];
    EXPECT_EQ(second.station, -0.5);
    EXPECT_EQ(second.arcIndex, -1);
    EXPECT_EQ(second.leftValues[2], 1.0);
}

TEST_F(WideningTable, OneLaneASideHasOneWideColumnEach)
{
    StandardScope standard(L"DEU");
    LaneDialogInputs in;
    in.computed = false;
    in.widenings.get()->Add(Record(1000.0, 0, -1, {0.5}, {0.25}));
    in.widenings.get()->Add(Record(1000.0, 1, -1, {0.5}, {0.25}));
    auto dlg = in.Make();
    Driver().QueueDialog(214, [&](DialogUser& user) {
        ZTable& table = dlg->wideningTable;
        EXPECT_EQ(table.GetColumnWidth(2), 200);
        EXPECT_EQ(table.GetColumnWidth(3), 50) << "the axis column";
        EXPECT_EQ(table.GetItemText(0, 2), L"0.500");
        EXPECT_EQ(table.GetItemText(0, 4), L"0.250");
        // Both records lie at station 1000, and the mark goes to the later one.
        EXPECT_EQ(table.GetSelectionMark(), 1) << "the last row at the current station";
        user.Cancel();
    });
    dlg->DoModal();
    EXPECT_TRUE(Driver().AllAnswered()) << Problems();
}

// One edit of a station cell: the stations of the three rows in the given direction, the row
// edited, the text typed and the text the cell shows afterwards.
struct StationEdit {
    double direction;
    double stations[3];
    int row;
    const wchar_t* typed;
    const wchar_t* shown;
};

TEST_F(WideningTable, EditedStationsStayInOrder)
{
    // A station that would pass its neighbour is set 0.01 short of it. With 0, 50, 100, typing 120
    // in the middle row gives 99.99, and typing 10 in the last row gives 50.01. With direction -1
    // the stations fall, so the middle row is held below 100 and above 0: typing -3 gives 0.01. A
    // corrected station is written as plain metres with six decimals.
    const StationEdit cases[] = {
        {1.0, {0, 50, 100}, 1, L"0+120.000", L"99.990000"},
        {1.0, {0, 50, 100}, 1, L"120", L"99.990000"},
        {1.0, {0, 50, 100}, 1, L"0+060.000", L"0+060.000"},  // in order: kept as typed
        {1.0, {0, 50, 100}, 0, L"20", L"20"},
        {1.0, {0, 50, 100}, 2, L"10", L"50.010000"},
        {-1.0, {100, 50, 0}, 1, L"100", L"99.990000"},
        {-1.0, {100, 50, 0}, 1, L"-3", L"0.010000"},
    };
    StandardScope standard(L"DEU");
    for (const StationEdit& c : cases) {
        SCOPED_TRACE(testing::Message() << c.direction << " row " << c.row << " " << std::wstring(c.typed));
        LaneDialogInputs in;
        in.computed = false;
        in.direction = c.direction;
        // The alignment has to begin at the first row's station, or the stations used here could
        // lie off it.
        in.startStation = c.stations[0];
        for (double station : c.stations)
            in.widenings.get()->Add(Record(station, 0, -1, {0.5}, {0.25}));
        auto dlg = in.Make();
        Driver().QueueDialog(214, [&](DialogUser& user) {
            user.ClickCell(226, c.row, 0);
            ASSERT_NE(user.Item(500), nullptr) << "one click into an editable cell opens the editor";
            user.Type(c.typed);
            user.Key(VK_RETURN);
            // Enter would otherwise press the default button and close the dialog along with the
            // editor.
            EXPECT_TRUE(user.IsOpen()) << "Enter belongs to the editor";
            EXPECT_EQ(std::wstring(dlg->wideningTable.GetItemText(c.row, 0)), c.shown);
            EXPECT_TRUE(dlg->tableEdited);
            user.Cancel();
        });
        dlg->DoModal();
        EXPECT_TRUE(Driver().AllAnswered()) << Problems();
        Driver().Reset();
    }
}

// A station typed as km+m takes the sign of the whole text, as at the host's
// prompts; one off the alignment (-500 to -240 here) or that is none is
// refused naming the column and the alignment's stations, and the cell
// keeps what it held.
TEST_F(WideningTable, StationsReadAsThePromptsReadThemOnTheAlignment)
{
    struct Case {
        const wchar_t* typed;
        double stored;  // NaN: refused
    };
    // NaN marks a refusal because no real station can equal it. It has to be tested with isnan,
    // since it does not compare equal even to itself.
    const double refused = std::nan("");
    // -0+420,5 is -(0 * 1000 + 420.5) = -420.5, so a comma works as decimal mark. -1+020 is -1020
    // and -0+1420 is -1420, both before -500. 0+120,5 is 120.5, beyond -240, and 1e-320 is next to
    // 0 and so beyond it too.
    const Case cases[] = {
        {L"-0+420", -420.0},  {L"-0-420", -420.0},  {L"-0+420,5", -420.5}, {L" -420 ", -420.0},
        {L"-1+020", refused}, {L"0+120,5", refused}, {L"-0+1420", refused}, {L"1e-320", refused},
    };
    StandardScope standard(L"DEU");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::wstring(c.typed));
        LaneDialogInputs in;
        in.computed = false;
        in.startStation = -500.0;
        // The neighbours of the edited row lie at -500 and -300, so the accepted -420 and -420.5
        // are in order and are not moved.
        for (double station : {-500.0, -450.0, -300.0})
            in.widenings.get()->Add(Record(station, 0, -1, {0.5}, {0.25}));
        auto dlg = in.Make();
        // An answer is queued just for the refused texts; for the others the test expects no
        // message at all.
        if (std::isnan(c.stored))
            Driver().QueueScript("[message ok]\n");
        Driver().QueueDialog(214, [&](DialogUser& user) {
            user.ClickCell(226, 1, 0);
            user.Type(c.typed);
            user.Key(VK_RETURN);
            // After a refusal the dialog can still be accepted, and it then returns the old
            // station.
            user.Ok();
        });
        ASSERT_EQ(dlg->DoModal(), IDOK);
        EXPECT_TRUE(Driver().AllAnswered()) << Problems();
        ASSERT_EQ(in.widenings.size(), 3);
        if (std::isnan(c.stored)) {
            ASSERT_EQ(Driver().Messages().size(), 1u);
            EXPECT_EQ(Driver().Messages()[0].text,
                      L"*10117* \"" + std::wstring(c.typed) +
                          L"\": Die Station muss eine Zahl oder km+m (1+234.500) von -0-500.000 bis -0-240.000 sein.");
            EXPECT_EQ(in.widenings[1].station, -450.0) << "the cell keeps what it held";
        } else {
            EXPECT_TRUE(Driver().Messages().empty());
            EXPECT_DOUBLE_EQ(in.widenings[1].station, c.stored);
        }
        // Clears the collected messages as well, so that each refused case can expect exactly one.
        Driver().Reset();
    }
}

TEST_F(WideningTable, CellsThatDoNotOpenAndEditsThatChangeNothing)
{
    StandardScope standard(L"DEU");
    LaneDialogInputs in;
    in.computed = false;
    in.widenings.get()->Add(Record(1000.0, 0, -1, {0.5}, {0.25}));
    in.widenings.get()->Add(Record(1050.0, 0, -1, {0.5}, {0.25}));
    auto dlg = in.Make();
    Driver().QueueDialog(214, [&](DialogUser& user) {
        for (int column : {1, 3}) {  // the element and the axis column
            user.ClickCell(226, 1, column);
            EXPECT_EQ(user.Item(500), nullptr) << column;
            // The click opens no editor but still moves the mark to its row.
            EXPECT_EQ(dlg->wideningTable.GetSelectionMark(), 1);
        }
        user.ClickCell(226, 1, 2);
        // Leaving the editor with unchanged text must not set tableEdited, which would lead to
        // needless questions before a recomputation.
        user.Type(L"0.500");  // the same text
        user.Key(VK_RETURN);
        EXPECT_FALSE(dlg->tableEdited);

        user.ClickCell(226, 1, 2);
        user.Type(L"7");
        user.Key(VK_ESCAPE);
        EXPECT_EQ(dlg->wideningTable.GetItemText(1, 2), L"0.500");
        EXPECT_FALSE(dlg->tableEdited);
        EXPECT_TRUE(user.IsOpen()) << "Escape belongs to the editor";

        user.ClickCell(226, 0, 4);
        user.Type(L"NULL");
        user.Click(274);  // the focus moves on: the edit is kept
        EXPECT_EQ(dlg->wideningTable.GetItemText(0, 4), L"NULL");
        EXPECT_TRUE(dlg->tableEdited);
        user.Ok();
    });
    ASSERT_EQ(dlg->DoModal(), IDOK);
    EXPECT_TRUE(Driver().AllAnswered()) << Problems();
    // NULL typed into the cell is read back as kNoBreakpoint, not as the number 0.
    EXPECT_EQ(in.widenings[0].rightValues[0], kNoBreakpoint);
}

TEST_F(WideningTable, EditorGrowsWithItsText)
{
    StandardScope standard(L"DEU");
    KeptTable in;
    auto dlg = in.Make();
    Driver().QueueDialog(214, [&](DialogUser& user) {
        user.ClickCell(226, 0, 3);
        CWnd* edit = user.Item(500);
        ASSERT_NE(edit, nullptr);
        CRect before;
        edit->GetWindowRect(&before);
        // The editor starts 8 pixels narrower than its column of 70.
        EXPECT_EQ(before.Width(), 70 - 8);
        user.Type(L"0.123456789012345678");
        CRect after;
        edit->GetWindowRect(&after);
        EXPECT_GT(after.Width(), before.Width());
        // The editor grows to the right alone: its left edge stays on the cell, and its right edge
        // may not pass that of the list.
        EXPECT_EQ(after.left, before.left);
        CRect list;
        dlg->wideningTable.GetWindowRect(&list);
        EXPECT_LE(after.right, list.right);
        user.Cancel();  // Escape ends the edit only
        EXPECT_TRUE(user.IsOpen());
        // The first Cancel was used up by the cell editor, so a second one is needed to close the
        // dialog.
        user.Cancel();
    });
    dlg->DoModal();
    EXPECT_TRUE(Driver().AllAnswered()) << Problems();
}

TEST_F(WideningTable, ACellOutsideTheViewIsScrolledInBeforeItOpens)
{
    StandardScope standard(L"DEU");
    LaneDialogInputs in;
    in.computed = false;
    for (CStringArray& a : in.right)
        a.RemoveAll();
    FillSide(in.right, {{L"R1", 3.5, 1}, {L"R2", 3.5, 1}, {L"R3", 3.5, 1}, {L"R4", 3.5, 1},
                        {L"R5", 3.5, 1}, {L"R6", 3.5, 1}, {L"R7", 3.5, 1}, {L"R8", 3.5, 1},
                        {L"R9", 3.5, 1}},
             1);
    // The last of the nine right values differs from the others, so the text in the editor proves
    // that the right column was opened.
    in.widenings.get()->Add(Record(1000.0, 0, -1, {0.5}, {0, 0, 0, 0, 0, 0, 0, 0, 0.25}));
    auto dlg = in.Make();
    Driver().QueueDialog(214, [&](DialogUser& user) {
        CRect client;
        dlg->wideningTable.GetClientRect(&client);
        const int last = dlg->wideningTable.GetHeaderCtrl()->GetItemCount() - 1;
        // The sum leaves out the element column, so the real width is larger still: 80 + 200 + 50
        // + 630 = 960.
        ASSERT_GT(80 + 200 + 50 + 9 * 70, client.Width()) << "the last column lies outside";
        // Opened by a direct call, since the cell lies outside the view and there is no place to
        // click on it.
        ZEdit* edit = dlg->wideningTable.EditCell(0, last);
        ASSERT_NE(edit, nullptr);
        CRect rect;
        edit->GetWindowRect(&rect);
        // The window rectangle is in screen coordinates and has to be converted before it is
        // compared with the client area of the list.
        dlg->wideningTable.ScreenToClient(&rect);
        EXPECT_GE(rect.left, client.left);
        EXPECT_LE(rect.right, client.right);
        EXPECT_EQ(user.Text(500), L"0.250");
        user.Key(VK_ESCAPE);
        EXPECT_EQ(user.Item(500), nullptr);
        user.Cancel();
    });
    dlg->DoModal();
    EXPECT_TRUE(Driver().AllAnswered()) << Problems();
}

TEST_F(WideningTable, DeleteRowAndSelectionCommands)
{
    StandardScope standard(L"DEU");
    KeptTable in;
    auto dlg = in.Make();
    Driver().QueueDialog(214, [&](DialogUser& user) {
        ZTable& table = dlg->wideningTable;
        // Command 32801 selects all rows and 32803 clears the selection; the copy test uses 32802.
        user.ContextMenu(226, 32801);
        EXPECT_EQ(table.GetSelectedCount(), 2u);
        user.ContextMenu(226, 32803);
        EXPECT_EQ(table.GetSelectedCount(), 0u);
        // No row is selected at this point, so it is the mark that decides which row is deleted.
        table.SetSelectionMark(0);
        // Control 225 is not visible under DEU, so the click is sent to it directly.
        SendClick(user, 225);
        EXPECT_EQ(table.GetItemCount(), 1);
        EXPECT_EQ(table.GetItemText(0, 0), L"-0-000.500");
        EXPECT_TRUE(dlg->tableEdited);
        user.Ok();
    });
    ASSERT_EQ(dlg->DoModal(), IDOK);
    EXPECT_TRUE(Driver().AllAnswered()) << Problems();
    // The deletion reaches the records when they are read back from the table on OK.
    ASSERT_EQ(in.widenings.size(), 1);
    EXPECT_EQ(in.widenings[0].station, -0.5);
    ASSERT_EQ(Driver().Menus().size(), 2u);
    ASSERT_EQ(Driver().Menus()[0].items.size(), 3u);
    EXPECT_EQ(Driver().Menus()[0].items[1].text, L"*9008*");
}

TEST_F(WideningTable, CopyUsesTheLocalesDecimalMark)
{
    StandardScope standard(L"DEU");
    LaneDialogInputs in;
    in.computed = false;
    for (CStringArray& a : in.left)
        a.RemoveAll();
    // The comma in the lane name is deliberate: the copy shows it as a semicolon, so that it
    // cannot be confused with the decimal mark.
    FillSide(in.left, {{L"Spur,1", 3.5, 1}, {L"L2", 3.0, 1}}, -1);
    in.widenings.get()->Add(Record(1000.0, 0, -1, {0.25, 0.5}, {1.0}));
    in.widenings.get()->Add(Record(1100.0, 1, -1, {0.0, 0.0}, {0.0}));
    SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, L",");
    // Starts from an empty clipboard; otherwise text left there earlier would fail the check that
    // nothing was copied.
    vantor::win::ResetClipboard();
    auto dlg = in.Make();
    Driver().QueueDialog(214, [&](DialogUser& user) {
        user.ContextMenu(226, 32803);
        user.ContextMenu(226, 32802);
        EXPECT_TRUE(vantor::win::ClipboardBytes(CF_TEXT).empty()) << "nothing selected, nothing copied";
        // Selecting the first row alone leaves the second record out of the copied text.
        dlg->wideningTable.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
        user.ContextMenu(226, 32802);
        user.Cancel();
    });
    dlg->DoModal();
    EXPECT_TRUE(Driver().AllAnswered()) << Problems();
    // The header line comes first, then the selected row, with tabs between padded columns: the
    // station is aligned left, the rest right. The axis column repeats its heading in the data
    // row, although its cell in the table is empty.
    const std::string expected =
        "*10117*         \t               *10118* \t          L2 \t      Spur;1 \t*10119* \t     *10133* \r\n"
        "1+000,000       \t                   [0] \t       0,500 \t       0,250 \t*10119* \t       1,000 \r\n";
    std::string copied = vantor::win::ClipboardBytes(CF_TEXT);
    // CF_TEXT ends with a zero byte, which is not part of the expected text.
    if (!copied.empty() && copied.back() == '\0')
        copied.pop_back();
    EXPECT_EQ(copied, expected);
}

}  // namespace
}  // namespace lanes_test
