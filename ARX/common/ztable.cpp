/*
 * Turns clicks on a report list into cell edits and takes the results back. A click is resolved to
 * row and column, EditCell places a ZEdit over the cell, and the editor's closing notification
 * arrives in OnEndLabelEdit. There the owner dialog may refuse the text before it is stored, and a
 * changed station is then pushed into order with its neighbours. The list's built-in label editing
 * is blocked throughout.
 */
#include "ztable.h"

#include "station_text.h"
#include "zedit.h"

BEGIN_MESSAGE_MAP(ZTable, CListCtrl)
    ON_WM_LBUTTONDOWN()
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
    ON_NOTIFY_REFLECT(LVN_BEGINLABELEDITW, &ZTable::OnBeginLabelEdit)
    ON_NOTIFY_REFLECT(LVN_ENDLABELEDITW, &ZTable::OnEndLabelEdit)
END_MESSAGE_MAP()

ZTableOwner* ZTable::Owner() const
{
    // Null when the parent dialog does not implement ZTableOwner; clicks then open no editor,
    // while an edit that ends is stored unchecked.
    return dynamic_cast<ZTableOwner*>(GetParent());
}

void ZTable::OnLButtonDown(UINT flags, CPoint point)
{
    // The default handling selects and focuses the row and takes the focus,
    // which commits an editor that is still open.
    CListCtrl::OnLButtonDown(flags, point);
    ZTableOwner* owner = Owner();
    if (owner == nullptr || owner->CellsLocked())
        return;
    int column = 0;
    const int row = CellFromPoint(point, &column);
    if (row < 0)
        return;
    // If the default handling left the focus on another row, this click merely selects the row and
    // a further one edits. With three left lanes, columns 1 and 5 are never opened.
    if ((GetItemState(row, LVIS_FOCUSED) & LVIS_FOCUSED) != 0 && column != 1 &&
        column != owner->LeftLaneCount() + 2) {
        if ((GetStyle() & LVS_EDITLABELS) != 0)
            EditCell(row, column);
    } else {
        SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }
}

int ZTable::CellFromPoint(CPoint point, int* column)
{
    *column = 0;
    const int hit = HitTest(point);
    if ((GetStyle() & LVS_TYPEMASK) != LVS_REPORT)
        return hit;
    const int top = GetTopIndex();
    // One row more than fits, so a partly visible last row can be hit too. An empty list gives
    // bottom -1 and the loop does not run.
    int bottom = top + GetCountPerPage();
    if (bottom > GetItemCount() - 1)
        bottom = GetItemCount() - 1;
    const int columns = GetHeaderCtrl()->GetItemCount();
    for (int row = top; row <= bottom; ++row) {
        CRect rect;
        GetItemRect(row, &rect, LVIR_BOUNDS);
        if (!rect.PtInRect(point))
            continue;
        // The row's left edge turns negative when the list is scrolled sideways, so summing widths
        // from it accounts for the scrolling.
        int left = rect.left;
        for (int c = 0; c < columns; ++c) {
            const int width = GetColumnWidth(c);
            // A point on a border belongs to the column on its left.
            if (point.x >= left && point.x <= left + width) {
                *column = c;
                return row;
            }
            left += width;
        }
    }
    return -1;
}

ZEdit* ZTable::EditCell(int row, int column)
{
    if (!EnsureVisible(row, TRUE))
        return nullptr;
    const int columns = GetHeaderCtrl()->GetItemCount();
    // A column narrower than 5 pixels, such as one dragged shut, has no room for an editor.
    if (column >= columns || GetColumnWidth(column) < 5)
        return nullptr;
    int offset = 0;
    for (int c = 0; c < column; ++c)
        offset += GetColumnWidth(c);
    CRect rect;
    GetItemRect(row, &rect, LVIR_BOUNDS);
    CRect client;
    GetClientRect(&client);
    if (offset + rect.left < 0 || offset + rect.left > client.right) {
        const CSize by(offset + rect.left, 0);
        Scroll(by);
        rect.left -= by.cx;
    }

    LVCOLUMNW format{};
    format.mask = LVCF_FMT;
    GetColumn(column, &format);
    DWORD align = ES_CENTER;
    if ((format.fmt & LVCFMT_JUSTIFYMASK) == LVCFMT_LEFT)
        align = ES_LEFT;
    else if ((format.fmt & LVCFMT_JUSTIFYMASK) == LVCFMT_RIGHT)
        align = ES_RIGHT;

    // Four pixels are left free on either side: a cell starting at 150 and 60 wide gets an editor
    // from 154 to 206.
    rect.left += offset + 4;
    rect.right = rect.left + GetColumnWidth(column) - 8;
    if (rect.right > client.right)
        rect.right = client.right;
    rect.top -= 2;
    rect.bottom += 1;

    auto* edit = new ZEdit(row, column, GetItemText(row, column));
    if (!edit->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL | align, rect, this,
                      ZEdit::kControlId)) {
        delete edit;
        return nullptr;
    }
    return edit;
}

void ZTable::OnBeginLabelEdit(NMHDR*, LRESULT* result)
{
    // Only ZEdit edits cells.
    *result = 1;
}

void ZTable::OnEndLabelEdit(NMHDR* header, LRESULT* result)
{
    *result = 0;
    const auto* info = reinterpret_cast<const NMLVDISPINFOW*>(header);
    const int row = info->item.iItem;
    const int column = info->item.iSubItem;
    // Null means Esc. Unchanged text stops here as well, so opening and leaving a cell does not
    // mark the table as edited.
    if (info->item.pszText == nullptr || GetItemText(row, column) == info->item.pszText)
        return;
    ZTableOwner* owner = Owner();
    if (owner != nullptr && !owner->CellTaken(column, info->item.pszText))
        return;
    if (owner != nullptr)
        owner->MarkTableEdited();
    SetItemText(row, column, info->item.pszText);
    if (column == 0)
        KeepStationInOrder(row);
}

void ZTable::KeepStationInOrder(int row)
{
    ZTableOwner* owner = Owner();
    const double d = owner != nullptr ? owner->StationDirection() : 1.0;
    double v = ReadStationText(GetItemText(row, 0));
    CString text;
    if (row > 0) {
        const double p = ReadStationText(GetItemText(row - 1, 0));
        // Written as a negation so that an equal station fails too. With direction +1, a row above
        // at 100 and 95 typed, the station becomes 100.01; the check against the row below then
        // uses that corrected value.
        if (!((d > 0.0 && v > p) || (d < 0.0 && v < p))) {
            v = p + 0.01 * d;
            text.Format(L"%.6f", v);
            SetItemText(row, 0, text);
        }
    }
    if (row < GetItemCount() - 1) {
        const double q = ReadStationText(GetItemText(row + 1, 0));
        if (!((d > 0.0 && q > v) || (d < 0.0 && q < v))) {
            v = q - 0.01 * d;
            text.Format(L"%.6f", v);
            SetItemText(row, 0, text);
        }
    }
}

void ZTable::TakeFocus()
{
    CWnd* focus = GetFocus();
    if (focus == nullptr || focus->m_hWnd != m_hWnd)
        SetFocus();
}

void ZTable::OnHScroll(UINT code, UINT pos, CScrollBar* bar)
{
    // Taking the focus closes an open editor and commits its text before the cells move away from
    // under it.
    TakeFocus();
    CListCtrl::OnHScroll(code, pos, bar);
}

void ZTable::OnVScroll(UINT code, UINT pos, CScrollBar* bar)
{
    TakeFocus();
    CListCtrl::OnVScroll(code, pos, bar);
}
