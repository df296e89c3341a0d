// Clicks, keys and the in-place editors of the tree grid.
#include <gtest/gtest.h>

#include "cell_editors.h"
#include "super_grid_ctrl.h"
#include "volume_dialog_support.h"
#include "volume_frame.h"
#include "volume_msg.h"

namespace {

using volume_test::Driver;

// Editor looks the grid's child windows up by these ids. They have to match the ids the grid gives
// its editors, or the checks that no editor is open would pass without testing anything.
constexpr int kEditor = 0x1233;
constexpr int kEnterEditor = 0x1234;
constexpr int kCombo = 0x1235;

std::wstring Str(const CString& text)
{
    return static_cast<LPCWSTR>(text);
}

class GridInputTest : public volume_test::DialogTest {
protected:
    // Fills the grid from a stored material string, then clears the selection on all rows (index
    // -1), so that a test's first Click really is a first click. The grid ends up with the focus;
    // tests later give it back the focus to end an edit.
    void Open(int procedure, const wchar_t* stored)
    {
        ASSERT_TRUE(parent_.CreateEx(0, L"#32770", L"host", WS_POPUP, CRect(0, 0, 400, 300), nullptr, 0));
        ASSERT_TRUE(grid_.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 340, 200), &parent_, 1001));
        grid_.InitMaterialTree(procedure);
        grid_.MaterialStringToTree(stored, procedure);
        grid_.SetItemState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
        grid_.SetFocus();
    }
    void TearDown() override
    {
        grid_.DestroyWindow();
        parent_.DestroyWindow();
        DialogTest::TearDown();
    }
    // Aims 20 pixels inside the cell's label at half the row's height. The messages are sent, not
    // posted, so the grid has handled the press and the release when Click returns.
    void Click(int row, int column)
    {
        CRect cell;
        grid_.GetSubItemRect(row, column, LVIR_LABEL, cell);
        if (column == 0)
            grid_.GetItemRect(row, &cell, LVIR_LABEL);
        grid_.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(cell.left + 20, cell.CenterPoint().y));
        grid_.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(cell.left + 20, cell.CenterPoint().y));
    }
    // No message loop runs here, so the key is handed straight to PreTranslateMessage, where the
    // grid has to act on it; a key handled only in a later WM_KEYDOWN handler would not be
    // reached.
    void Key(WPARAM key)
    {
        MSG msg{};
        msg.hwnd = grid_.m_hWnd;
        msg.message = WM_KEYDOWN;
        msg.wParam = key;
        grid_.PreTranslateMessage(&msg);
    }
    CWnd* Editor(int id) const { return grid_.GetDlgItem(id); }
    // The choice list closes itself by a posted message: one turn of the
    // loop a dialog would run (a mouse move delivers the posted ones).
    void TurnMessageLoop()
    {
        // The host was created hidden; it is shown without being activated.
        parent_.ShowWindow(SW_SHOWNA);
        vantor::win::ui::DialogUser(parent_, 0).Hover(1001);
    }
    void Type(CWnd* editor, const wchar_t* text)
    {
        for (const wchar_t* c = text; *c; ++c)
            editor->SendMessage(WM_CHAR, *c, 1);
    }

    CWnd parent_;
    CSuperGridCtrl grid_;
};

// One material with two surfaces, which the tests find at row 1 (M), row 2 (EG) and row 3 (FG).
// The number after a surface's *attr is its role, counted from 0 as in the choice list.
const wchar_t* const kRoles = L"M *t 0 *attr =EG *t 2 *attr 0=FG *t 2 *attr 1;";

TEST_F(GridInputTest, FirstClickSelectsSecondEditsEscapeKeepsTheText)
{
    Open(kProcedure21003, kRoles);
    Click(1, 0);
    EXPECT_EQ(grid_.GetSelectedIndex(), 1);
    EXPECT_EQ(Editor(kEditor), nullptr) << "a first click only selects";
    Click(1, 0);
    CWnd* editor = Editor(kEditor);
    ASSERT_NE(editor, nullptr);
    CString text;
    editor->GetWindowText(text);
    EXPECT_EQ(Str(text), L"M");
    editor->SetWindowText(L"Cut");
    editor->SendMessage(WM_CHAR, VK_ESCAPE, 1);
    EXPECT_EQ(Editor(kEditor), nullptr);
    EXPECT_EQ(Str(grid_.GetItemText(1, 0)), L"M");

    // Row 1 is still selected after Escape, so a single click opens the editor again.
    Click(1, 0);
    Editor(kEditor)->SetWindowText(L"Fill");
    Editor(kEditor)->SendMessage(WM_CHAR, VK_RETURN, 1);
    EXPECT_EQ(Str(grid_.GetItemText(1, 0)), L"Fill");
    // The name is held twice, in the list's cell and in the tree node behind the row. Return has
    // to change both, or the two would disagree.
    EXPECT_EQ(Str(grid_.GetNode(1)->info->GetItemText()), L"Fill");
}

TEST_F(GridInputTest, ChoiceCellDropsAtOnceAndStoresTheChoice)
{
    Open(kProcedure21003, kRoles);
    Click(3, 1);
    auto* combo = static_cast<CComboBox*>(Editor(kCombo));
    ASSERT_NE(combo, nullptr) << "a choice cell opens on the first click";
    EXPECT_TRUE(combo->GetDroppedState());
    EXPECT_EQ(combo->GetCount(), 4);
    EXPECT_EQ(combo->GetCurSel(), 1) << "the cell's own role preselected";
    // SetCurSel sends no selection notice, so the choice is taken over when the focus leaves the
    // list. Entry 3 shows message 153, as role 0 shows message 150.
    combo->SetCurSel(3);
    grid_.SetFocus();
    TurnMessageLoop();
    EXPECT_EQ(Editor(kCombo), nullptr);
    EXPECT_EQ(grid_.GetItemText(3, 1), GetMsg(153));
}

TEST_F(GridInputTest, EnterOpensTheColumnsOwnEditor)
{
    Open(kProcedure21003, kRoles);
    Click(2, 0);
    Key(VK_RIGHT);
    EXPECT_EQ(grid_.currentColumn, 1);
    Key(VK_RIGHT);
    EXPECT_EQ(grid_.currentColumn, 1) << "stays at the last column";
    Key(VK_RETURN);
    EXPECT_EQ(Editor(kEnterEditor), nullptr) << "a role is not typed as free text";
    ASSERT_NE(Editor(kCombo), nullptr);
    // The choice list has to be gone before the next keys are tried, hence the turn of the loop
    // after the focus change.
    grid_.SetFocus();
    TurnMessageLoop();
    // The second Left finds column 0 current already and must stay there.
    Key(VK_LEFT);
    Key(VK_LEFT);
    EXPECT_EQ(grid_.currentColumn, 0);
    Key(VK_RETURN);
    EXPECT_EQ(Editor(kEditor), nullptr) << "a surface's name opens no editor";

    CString text;
    EXPECT_EQ(grid_.TreeToMaterialString(text, kProcedure21003), 1);
}

TEST_F(GridInputTest, NumberEditorTakesOnlyANumber)
{
    struct Case {
        const wchar_t* typed;
        bool escape;
        bool staysOpen;
        const wchar_t* cell;
    };
    // A text counts as a whole or not at all: 12abc is refused although it starts with a number. A
    // decimal comma and blanks around the number are accepted, a negative or empty entry is not,
    // and an accepted value is shown with three decimals.
    const Case cases[] = {
        {L"12abc", false, true, L"0.300"},
        {L"1,5", false, false, L"1.500"},
        {L"  0.25 ", false, false, L"0.250"},
        {L"-0.25", false, true, L"0.300"},
        {L"abc", false, true, L"0.300"},
        {L"", false, true, L"0.300"},
        {L"abc", true, false, L"0.300"},  // Escape leaves even unreadable text
    };
    Open(kProcedure21033, L"M *t 0 *attr 0.300=EG *t 2 *attr =FG *t 2 *attr ;");
    for (const Case& c : cases) {
        // Passing through column 0 starts each case from the same current cell, not from column 1
        // where the previous case ended.
        Click(1, 0);
        Click(1, 1);
        Click(1, 1);
        CWnd* editor = Editor(kEditor);
        ASSERT_NE(editor, nullptr) << c.typed;
        int first = -1, last = -1;
        static_cast<CEdit*>(editor)->GetSel(first, last);
        // The 5 is the length of 0.300, so the cell must hold that text at the start of each case.
        EXPECT_TRUE(first == 0 && last == 5) << "the number shown is selected: typing replaces it";
        editor->SetWindowText(c.typed);
        if (c.escape)
            editor->SendMessage(WM_CHAR, VK_ESCAPE, 1);
        else
            grid_.SetFocus();
        EXPECT_EQ(Editor(kEditor) != nullptr, c.staysOpen) << c.typed;
        // A refused text stays in the open editor, selected from end to end, so the next typing
        // replaces it. Escape then closes the editor for the next case and leaves the cell at
        // 0.300.
        if (c.staysOpen) {
            int start = -1, end = -1;
            static_cast<CEdit*>(Editor(kEditor))->GetSel(start, end);
            EXPECT_EQ(start, 0) << c.typed;
            EXPECT_EQ(end, static_cast<int>(wcslen(c.typed))) << c.typed;
            Editor(kEditor)->SendMessage(WM_CHAR, VK_ESCAPE, 1);
            ASSERT_EQ(Editor(kEditor), nullptr) << c.typed;
        }
        EXPECT_EQ(Str(grid_.GetItemText(1, 1)), c.cell) << c.typed;
        // Only an accepted number has changed the cell, for example to 1.500 after 1,5; the old
        // text is put back for the next case.
        if (!c.staysOpen && !c.escape)
            grid_.SetItemText(1, 1, L"0.300");
    }
}

TEST_F(GridInputTest, TypingWidensTheEditorUpToTheGridsEdge)
{
    Open(kProcedure21003, kRoles);
    Click(1, 0);
    Click(1, 0);
    CWnd* editor = Editor(kEditor);
    ASSERT_NE(editor, nullptr);
    CRect before;
    editor->GetWindowRect(&before);
    // The characters go in one by one as WM_CHAR because the widening is expected from typing.
    // These 40 must widen the editor, and the 78 that follow must bring it to the grid's edge.
    Type(editor, L"abcdefghijklmnopqrstuvwxyzabcdefghijklmn");
    CRect wider;
    editor->GetWindowRect(&wider);
    EXPECT_GT(wider.Width(), before.Width());
    Type(editor, L"abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz");
    CRect widest;
    editor->GetWindowRect(&widest);
    // GetWindowRect answers in screen coordinates; the grid's client rectangle does not.
    grid_.ScreenToClient(&widest);
    CRect client;
    grid_.GetClientRect(&client);
    EXPECT_EQ(widest.right, client.right);
    grid_.SetFocus();
}

TEST_F(GridInputTest, ButtonAndLockedRows)
{
    // Five rows: the root, M with its two surfaces, and B closed over P1. Collapsing M hides EG
    // and FG and leaves three.
    Open(kProcedure21013, L"M *t 0 *attr =EG *t 2 *attr 0=FG *t 2 *attr 1;B *t 0 *attr =P1 *t 1 *attr ;");
    EXPECT_EQ(grid_.GetItemCount(), 5);
    CRect bounds;
    grid_.GetItemRect(1, &bounds, LVIR_BOUNDS);
    // Each tree level is 16 pixels wide and its button sits in the middle, so level 2 has its
    // centre at 2 * 16 - 8 = 24 from the row's left. Vertically it is the centre of a 16-pixel box
    // placed in the middle of the row.
    const int x = bounds.left + 2 * 16 - 8;
    const int y = bounds.top + (bounds.Height() - 16) / 2 + 8;
    grid_.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    EXPECT_EQ(grid_.GetItemCount(), 3) << "the button collapses the material";
    grid_.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    EXPECT_EQ(grid_.GetItemCount(), 5);

    Click(4, 0);
    EXPECT_NE(grid_.GetSelectedIndex(), 4) << "a locked row takes no click";
    grid_.GetItemRect(4, &bounds, LVIR_BOUNDS);
    // If the button worked, P1 would appear and the count would be 6.
    grid_.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, bounds.top + (bounds.Height() - 16) / 2 + 8));
    EXPECT_EQ(grid_.GetItemCount(), 5) << "nor does its button open it";
}

}  // namespace

namespace {

class GridDrawTest : public GridInputTest {
protected:
    // Calls DrawItem directly, with the structure an owner-drawn list receives, and empties the
    // log first so that it holds the strokes of this one row.
    std::vector<vantor::win::ui::DrawOp> Paint(int row)
    {
        vantor::win::ui::ClearDrawLog(grid_.m_hWnd);
        CClientDC dc(&grid_);
        DRAWITEMSTRUCT item{};
        item.CtlType = ODT_LISTVIEW;
        item.itemID = static_cast<UINT>(row);
        item.itemAction = ODA_DRAWENTIRE;
        item.hwndItem = grid_.m_hWnd;
        item.hDC = dc.GetSafeHdc();
        grid_.GetItemRect(row, &item.rcItem, LVIR_BOUNDS);
        grid_.DrawItem(&item);
        return vantor::win::ui::DrawLog(grid_.m_hWnd);
    }
    static std::vector<std::wstring> Texts(const std::vector<vantor::win::ui::DrawOp>& ops)
    {
        std::vector<std::wstring> texts;
        for (const auto& op : ops)
            if (op.what == L"text")
                texts.push_back(op.text);
        return texts;
    }
    // Vertical tree lines at x, as (top, bottom) relative to the row.
    static std::vector<std::pair<int, int>> Verticals(const std::vector<vantor::win::ui::DrawOp>& ops, int x,
                                                      const RECT& row)
    {
        // Only lines in the tree's light grey count, which keeps out the black strokes of the
        // button's sign.
        std::vector<std::pair<int, int>> lines;
        for (const auto& op : ops)
            if (op.what == L"line" && op.rect.left == x && op.rect.right == x && op.color == RGB(192, 192, 192))
                lines.emplace_back(op.rect.top - row.top, op.rect.bottom - row.top);
        return lines;
    }
};

TEST_F(GridDrawTest, RowsShowTextsLinesAndButtons)
{
    Open(kProcedure21003, L"A very long material name that cannot fit *t 0 *attr =EG *t 2 *attr 0=FG *t 2 *attr 1;");
    RECT bounds;
    grid_.GetItemRect(2, &bounds, LVIR_BOUNDS);
    const int height = bounds.bottom - bounds.top;
    EXPECT_EQ(height, vantor::win::ui::MetricsOf(vantor::win::ui::DefaultGuiFont()).tmHeight + 4);

    const auto material = Paint(1);
    const auto texts = Texts(material);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].substr(texts[0].size() - 3), L"...") << texts[0];

    // The height at which a branch leaves the vertical line: in a row 20 pixels high, (20 - 16) /
    // 2 + 8 = 10. An elbow ends there, a tee runs through the whole row.
    const int middle = (height - 16) / 2 + 8;
    const int level3 = 3 * 16 - 8;
    const auto first = Paint(2);
    EXPECT_EQ(Texts(first), (std::vector<std::wstring>{L"EG", std::wstring(GetMsg(150))}));
    EXPECT_EQ(Verticals(first, level3, bounds), (std::vector<std::pair<int, int>>{{0, height}}))
        << "a tee: a later sibling follows";
    grid_.GetItemRect(3, &bounds, LVIR_BOUNDS);
    EXPECT_EQ(Verticals(Paint(3), level3, bounds), (std::vector<std::pair<int, int>>{{0, middle}}))
        << "an elbow on the last child";

    grid_.Collapse(grid_.GetNode(1));
    // Verticals subtracts the row's top, so the bounds must be those of the row painted next.
    grid_.GetItemRect(1, &bounds, LVIR_BOUNDS);
    const auto closed = Paint(1);
    const int level2 = 2 * 16 - 8;
    EXPECT_EQ(Verticals(closed, level2, bounds), (std::vector<std::pair<int, int>>{{0, middle}}));
    // The upright stroke, 5 pixels high at the button's centre, is what tells a plus from a minus.
    int plusStrokes = 0;
    for (const auto& op : closed)
        plusStrokes += op.what == L"line" && op.color == RGB(0, 0, 0) && op.rect.left == level2 &&
                       op.rect.right == level2 && op.rect.bottom - op.rect.top == 5;
    EXPECT_EQ(plusStrokes, 1) << "a collapsed node shows a plus";
    // The box is recognised by its width, 16 / 2 + 3 = 11 pixels, since other white areas may be
    // filled too.
    bool white = false;
    for (const auto& op : closed)
        white = white || (op.what == L"fill" && op.color == RGB(255, 255, 255) &&
                          op.rect.right - op.rect.left == 16 / 2 + 3);
    EXPECT_TRUE(white) << "the button box";
}

}  // namespace
