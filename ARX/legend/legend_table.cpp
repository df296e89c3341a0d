/*
 * Runs a report list that is edited cell by cell and keeps an entry row at its end. A click is
 * resolved to a cell by HitTestCell, GetCellRect places a drop-down list or text editor over it,
 * and the finished text arrives in OnEndLabelEdit. Editors know their cell by row number, so an
 * open one has to commit before rows are inserted or deleted. Each row's item data tells whether
 * its spacing is still the text it was filled with.
 */
#include "legend_table.h"

#include "combo_in_list_view.h"
#include "legend_msg.h"
#include "zedit.h"

BEGIN_MESSAGE_MAP(LegendTable, CListCtrl)
    ON_WM_LBUTTONDOWN()
    ON_WM_CONTEXTMENU()
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
    ON_NOTIFY_REFLECT(LVN_BEGINLABELEDITW, &LegendTable::OnBeginLabelEdit)
    ON_NOTIFY_REFLECT(LVN_ENDLABELEDITW, &LegendTable::OnEndLabelEdit)
END_MESSAGE_MAP()

namespace {

// Item data of a row whose spacing is still the text it was filled with.
constexpr DWORD_PTR kFilledRow = 1;

}  // namespace

LegendTable::LegendTable(int columns) : columnCount(columns)
{
    menu.CreatePopupMenu();
}

void LegendTable::AppendEntryRow()
{
    // InsertRowCopy recognises the entry row by this same text in its first cell.
    const int row = InsertItem(GetItemCount(), GetMsg(1120));
    for (int c = 1; c < columnCount; ++c)
        SetItemText(row, c, L"");
}

void LegendTable::FillFromArrays(const CStringArray* const* arrays)
{
    DeleteAllItems();
    // The first array sets the number of rows; a shorter array in another column leaves its
    // remaining cells empty.
    for (int i = 0; i < arrays[0]->GetSize(); ++i) {
        InsertItem(i, arrays[0]->GetAt(i));
        SetItemData(i, kFilledRow);
        for (int c = 0; c < columnCount; ++c)
            SetItemText(i, c, i < arrays[c]->GetSize() ? arrays[c]->GetAt(i) : CString());
    }
    AppendEntryRow();
}

void LegendTable::ReadIntoArrays(CStringArray* const* arrays) const
{
    // The entry row is left out. A list with no rows at all would give -1, hence the clamp to 0
    // below.
    const int rows = GetItemCount() - 1;
    for (int c = 0; c < columnCount; ++c) {
        arrays[c]->SetSize(rows > 0 ? rows : 0);
        for (int r = 0; r < rows; ++r)
            arrays[c]->SetAt(r, GetItemText(r, c));
    }
}

bool LegendTable::SpacingAsFilled(int row) const { return GetItemData(row) == kFilledRow; }

int LegendTable::FirstSelectedRow() const
{
    POSITION pos = GetFirstSelectedItemPosition();
    return pos == nullptr ? -1 : GetNextSelectedItem(pos);
}

void LegendTable::InsertRowCopy()
{
    CloseEditor();
    const int row = FirstSelectedRow();
    if (row < 0 || row >= GetItemCount())
        return;
    CString cells[4];
    for (int c = 0; c < columnCount && c < 4; ++c)
        cells[c] = GetItemText(row, c);
    if (cells[0] == GetMsg(1120))
        return;
    // Read before the insert, which pushes the original down to row + 1. The copy takes over the
    // mark too, so a spacing kept as read stays so in the copy.
    const DWORD_PTR data = GetItemData(row);
    InsertItem(row, cells[0]);
    SetItemData(row, data);
    for (int c = 0; c < columnCount && c < 4; ++c)
        SetItemText(row, c, cells[c]);
    ShowCellCombo(row, 0, choiceLists[0]);
}

// An open cell editor commits by row number when it loses the focus: it
// does so before the rows move.
void LegendTable::CloseEditor()
{
    if (GetDlgItem(kEditorId) != nullptr)
        SetFocus();
}

void LegendTable::DeleteRow()
{
    CloseEditor();
    const int row = FirstSelectedRow();
    // Neither a missing selection (-1) nor the entry row, always the last, gets past this test.
    if (row >= 0 && row < GetItemCount() - 1)
        DeleteItem(row);
}

// Walks the visible rows and column widths itself, since the control's own hit test names no
// column. Only the first cell of the entry row counts as a hit.
int LegendTable::HitTestCell(CPoint point, int* column)
{
    *column = 0;
    const int hit = HitTest(point);
    if ((GetStyle() & LVS_TYPEMASK) != LVS_REPORT)
        return hit;
    const int top = GetTopIndex();
    // The partly shown row below the page counts too.
    int bottom = top + GetCountPerPage();
    if (bottom > GetItemCount() - 1)
        bottom = GetItemCount() - 1;
    const int columns = GetHeaderCtrl()->GetItemCount();
    const int entryRow = GetItemCount() - 1;
    for (int row = top; row <= bottom; ++row) {
        CRect rect;
        GetItemRect(row, &rect, LVIR_BOUNDS);
        if (!rect.PtInRect(point))
            continue;
        int left = rect.left;
        for (int c = 0; c < columns; ++c) {
            const int width = GetColumnWidth(c);
            // With widths 100 and 50 and the row starting at 0, x = 120 fails for column 0 and
            // falls in column 1, from 100 to 150. The shared edge x = 100 goes to column 0, which
            // is tried first.
            if (point.x >= left && point.x <= left + width && (row != entryRow || c == 0)) {
                *column = c;
                return row;
            }
            left += width;
        }
    }
    return -1;
}

bool LegendTable::GetCellRect(int row, int column, CRect& cell)
{
    // Comes before any measuring because it may scroll the list; a partly visible row is good
    // enough.
    if (!EnsureVisible(row, TRUE))
        return false;
    if (column >= GetHeaderCtrl()->GetItemCount() || GetColumnWidth(column) < 5)
        return false;
    int offset = 0;
    for (int c = 0; c < column; ++c)
        offset += GetColumnWidth(c);
    CRect rect;
    GetItemRect(row, &rect, LVIR_BOUNDS);
    CRect client;
    GetClientRect(&client);
    const int x = rect.left + offset;
    // A cell that starts outside the client area is scrolled to its left edge. The rectangle was
    // taken before that, so it is shifted by hand: a row at 0 with offset 300 in a client 250 wide
    // moves to -300, and the cell then starts at 4.
    if (x < 0 || x > client.right) {
        Scroll(CSize(x, 0));
        rect.left -= x;
    }
    cell.top = rect.top - 2;
    cell.bottom = rect.bottom + 1;
    cell.left = rect.left + offset + 4;
    cell.right = cell.left + GetColumnWidth(column) - 8;
    if (cell.right > client.right)
        cell.right = client.right;
    return true;
}

void LegendTable::ShowCellCombo(int row, int column, const CStringList* choices)
{
    CRect rect;
    if (!GetCellRect(row, column, rect))
        return;
    auto* combo = new CComboInListView(row, column, choices);
    // The object is freed here only when its window could not be created; otherwise it outlives
    // this call.
    if (!combo->Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_SORT | CBS_DISABLENOSCROLL, rect,
                       this, kEditorId)) {
        delete combo;
        return;
    }
    // A text that no choice begins with gives -1, which leaves nothing selected.
    combo->SetCurSel(combo->FindString(-1, GetItemText(row, column)));
    combo->ShowDropDown(TRUE);
}

void LegendTable::ShowCellEdit(int row, int column)
{
    CRect rect;
    if (!GetCellRect(row, column, rect))
        return;
    auto* edit = new ZEdit(row, column, GetItemText(row, column));
    if (!edit->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL | ES_RIGHT, rect, this, kEditorId))
        delete edit;
}

void LegendTable::OnLButtonDown(UINT flags, CPoint point)
{
    // The default handling selects and focuses the row and takes the focus,
    // which commits an editor that is still open.
    CListCtrl::OnLButtonDown(flags, point);
    int column = 0;
    const int row = HitTestCell(point, &column);
    if (row < 0)
        return;
    // Tested after the default handling, so a click that has just focused the row opens the editor
    // at once. If the row is still unfocused, this click only selects it and the next one opens
    // the editor.
    if ((GetItemState(row, LVIS_FOCUSED) & LVIS_FOCUSED) != 0) {
        if ((GetStyle() & LVS_EDITLABELS) == 0)
            return;
        const CStringList* choices = column < 4 ? choiceLists[column] : nullptr;
        if (choices != nullptr)
            ShowCellCombo(row, column, choices);
        else
            ShowCellEdit(row, column);
    } else {
        SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }
}

void LegendTable::OnBeginLabelEdit(NMHDR*, LRESULT* result)
{
    // Only the cell editors edit cells.
    *result = TRUE;
}

void LegendTable::OnEndLabelEdit(NMHDR* header, LRESULT* result)
{
    *result = 0;
    // A null text means the edit was cancelled: the cell and its mark stay as they were.
    const auto* info = reinterpret_cast<const NMLVDISPINFOW*>(header);
    if (info->item.pszText == nullptr)
        return;
    const int row = info->item.iItem;
    SetItemText(row, info->item.iSubItem, info->item.pszText);
    // Clears the filled mark, so SpacingAsFilled reports this spacing as typed from now on.
    if (info->item.iSubItem == kSpacingColumn)
        SetItemData(row, 0);
    // A commit in the entry row turns it into an ordinary row: columns with choices take their
    // first one, and a fresh entry row follows.
    if (row != GetItemCount() - 1)
        return;
    for (int c = 1; c < columnCount && c < 4; ++c)
        if (choiceLists[c] != nullptr && !choiceLists[c]->IsEmpty())
            SetItemText(row, c, choiceLists[c]->GetHead());
    AppendEntryRow();
}

BOOL LegendTable::PreTranslateMessage(MSG* msg)
{
    // Keys typed into an open cell editor are the editor's: Delete there
    // must not take the row away under the edit that commits by row number.
    const bool toGrid = msg->hwnd == m_hWnd;
    if (toGrid && msg->message == WM_KEYDOWN && (msg->wParam == VK_INSERT || msg->wParam == VK_DELETE)) {
        if (msg->wParam == VK_INSERT)
            InsertRowCopy();
        else
            DeleteRow();
        ::TranslateMessage(msg);
        ::DispatchMessage(msg);
        // The key has already been dispatched above; TRUE keeps the message loop from dispatching
        // it a second time.
        return TRUE;
    }
    return CListCtrl::PreTranslateMessage(msg);
}

void LegendTable::OnContextMenu(CWnd*, CPoint point)
{
    const int row = FirstSelectedRow();
    if (row < 0 || row >= GetItemCount() - 1)
        return;
    // The parent window, not this list, receives the chosen command.
    menu.TrackPopupMenu(TPM_LEFTALIGN, point.x, point.y, GetParent());
}

// Called before scrolling: taking the focus makes an open editor commit while it still lies over
// its cell.
void LegendTable::TakeFocus()
{
    CWnd* focus = GetFocus();
    if (focus == nullptr || focus->m_hWnd != m_hWnd)
        SetFocus();
}

void LegendTable::OnHScroll(UINT code, UINT pos, CScrollBar* bar)
{
    TakeFocus();
    CListCtrl::OnHScroll(code, pos, bar);
}

void LegendTable::OnVScroll(UINT code, UINT pos, CScrollBar* bar)
{
    TakeFocus();
    CListCtrl::OnVScroll(code, pos, bar);
}
