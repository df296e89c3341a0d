// Mouse and keys of the tree grid and the opening of its cell editors.
#include <algorithm>

#include "cell_editors.h"
#include "super_grid_ctrl.h"

namespace {

constexpr UINT kEditorId = 0x1233;
constexpr UINT kEnterEditorId = 0x1234;
constexpr UINT kComboId = 0x1235;
constexpr DWORD kEditStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL;
constexpr DWORD kComboStyle = WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_DISABLENOSCROLL;

}  // namespace

// Looks the column up in the header's display order, so the answer follows columns the user has
// dragged about. With the order {2, 0, 1}, column 0 is at position 1. The result is -1 without a
// header or columns, when the order cannot be read, or when the column is not in it.
int CSuperGridCtrl::GetColumnPosition(int column) const
{
    CHeaderCtrl* header = GetHeaderCtrl();
    const int count = header ? header->GetItemCount() : 0;
    // At least one element, so that data() points at real storage even with no columns.
    std::vector<int> order(static_cast<size_t>(std::max(count, 1)));
    if (count == 0 || !GetColumnOrderArray(order.data(), count))
        return -1;
    for (int i = 0; i < count; ++i)
        if (order[static_cast<size_t>(i)] == column)
            return i;
    return -1;
}

// The inverse of GetColumnPosition: with the order {2, 0, 1}, position 0 gives column 2. A
// position outside the header gives -1, which MakeColumnVisible ignores.
int CSuperGridCtrl::ColumnAt(int position) const
{
    CHeaderCtrl* header = GetHeaderCtrl();
    const int count = header ? header->GetItemCount() : 0;
    if (position < 0 || position >= count)
        return -1;
    std::vector<int> order(static_cast<size_t>(count));
    GetColumnOrderArray(order.data(), count);
    return order[static_cast<size_t>(position)];
}

// Finds the column's left edge by adding the widths of the columns displayed before it, then
// scrolls sideways unless the whole column already fits in the client area.
void CSuperGridCtrl::MakeColumnVisible(int column)
{
    if (column < 0)
        return;
    CHeaderCtrl* header = GetHeaderCtrl();
    const int count = header ? header->GetItemCount() : 0;
    std::vector<int> order(static_cast<size_t>(std::max(count, 1)));
    GetColumnOrderArray(order.data(), count);
    int offset = 0;
    for (int i = 0; i < count && order[static_cast<size_t>(i)] != column; ++i)
        offset += GetColumnWidth(order[static_cast<size_t>(i)]);
    // The left bound of row 0 goes negative once the grid is scrolled sideways, so adding the
    // offset gives a client coordinate, not one within the full row.
    CRect first;
    GetItemRect(0, &first, LVIR_BOUNDS);
    const int x = first.left + offset;
    CRect client;
    GetClientRect(&client);
    if (x >= 0 && x + GetColumnWidth(column) <= client.right)
        return;
    // Scroll moves by a distance, so x brings the column's left edge to the client's left edge; a
    // negative x scrolls back. A column wider than the client area ends up there too, with its
    // right part cut off.
    Scroll(CSize(x, 0));
    Invalidate();
    UpdateWindow();
}

// Pixel width of the longest choice in the grid's font plus a margin of 6. The 0 for a missing
// font or an empty list keeps ShowInPlaceCombo from widening the list.
int CSuperGridCtrl::ComboDropWidth(const CStringList* choices)
{
    CFont* font = GetFont();
    if (!font || !choices || choices->IsEmpty())
        return 0;
    CClientDC dc(this);
    CFont* old = dc.SelectObject(font);
    int widest = 0;
    for (POSITION pos = choices->GetHeadPosition(); pos;)
        widest = std::max(widest, static_cast<int>(dc.GetTextExtent(choices->GetNext(pos)).cx));
    // The grid's font must be out of the device context before the context is released at the end
    // of the function.
    dc.SelectObject(old);
    return widest + 6;
}

CRect CSuperGridCtrl::WidenedLabel(int row) const
{
    CRect rect;
    GetItemRect(row, &rect, LVIR_LABEL);
    const CTreeItem* node = GetNode(row);
    // A root's rectangle starts further left by the icon width plus 7, that of other rows by 3.
    // With icons 16 wide a root gains 23 pixels.
    rect.left -= node && !node->parent ? 7 + iconWidth_ : 3;
    return rect;
}

// Rebuilds the rectangle of the expand sign from the row bounds, indent and icon size; rows
// without children have none. It has to agree with where the sign is drawn.
bool CSuperGridCtrl::HitTestOnSign(CPoint point, const LVHITTESTINFO& hit) const
{
    if (hit.iItem < 0)
        return false;
    const CTreeItem* node = GetNode(hit.iItem);
    if (!node || !node->HasChildren())
        return false;
    CRect bounds;
    GetItemRect(hit.iItem, &bounds, LVIR_BOUNDS);
    const int w = iconWidth_;
    const int h = iconHeight_;
    // With 16 x 16 icons, indent 1 and a row at left 0, top 0 and height 20, middle is 2 + 8 = 10
    // and x is 16 - 8 = 8. The box is 11 x 11 and spans 3 to 14 across and 5 to 16 down, right and
    // bottom edges excluded.
    const int middle = bounds.top + (bounds.Height() - h) / 2 + w / 2;
    const int x = bounds.left + node->indent * w - w / 2;
    const int boxWidth = w / 2 + 3;
    const int boxHeight = h / 2 + 3;
    CRect box(x - boxWidth / 2, middle - boxHeight / 2, x - boxWidth / 2 + boxWidth,
              middle - boxHeight / 2 + boxHeight);
    return box.PtInRect(point) != FALSE;
}

// Collapses or expands the node, unless OnItemCollapsing or OnItemExpanding objects, and tells
// whether anything changed. The node must not be null. Redrawing is off meanwhile, so the rows
// coming and going are not painted one by one; a new early return would have to switch it on
// again.
bool CSuperGridCtrl::Toggle(CTreeItem* node, int row, int& shown)
{
    bool changed = false;
    shown = row;
    SetRedraw(FALSE);
    if (!node->collapsed) {
        if (OnItemCollapsing(node)) {
            Collapse(node);
            OnItemCollapsed(node);
            changed = true;
            // Callers hand shown to EnsureVisible, so after a collapse the first row comes into
            // view, after an expansion the row ExpandItem names.
            shown = 0;
        }
    } else if (OnItemExpanding(node, row)) {
        shown = ExpandItem(node, row);
        OnItemExpanded(node, row);
        changed = true;
    }
    SetRedraw(TRUE);
    return changed;
}

void CSuperGridCtrl::OnLButtonDown(UINT flags, CPoint point)
{
    if (GetFocus() != this)
        SetFocus();
    // Read before the base class handles the click and moves the selection; OnCellClick needs to
    // know whether the row was selected beforehand.
    const int previous = GetSelectedIndex();
    LVHITTESTINFO hit{};
    hit.pt = point;
    SubItemHitTest(&hit);
    if (!OnItemClick(hit))
        return;
    // A click on the sign ends here without reaching the base class, so it folds the tree but
    // leaves the selection alone.
    if (HitTestOnSign(point, hit)) {
        int shown = hit.iItem;
        if (Toggle(GetNode(hit.iItem), hit.iItem, shown)) {
            CRect rect;
            GetItemRect(hit.iItem, &rect, LVIR_BOUNDS);
            InvalidateRect(&rect);
            EnsureVisible(shown, FALSE);
        }
        return;
    }
    if (hit.iItem < 0)
        return;
    CTreeItem* node = GetNode(hit.iItem);
    // Returning before the base call keeps a click from selecting a locked row or opening an
    // editor in it.
    if (node && node->info->locked)
        return;
    // currentColumn holds a display position, not a column index, so the arrow keys walk the
    // columns as they appear on screen.
    currentColumn = GetColumnPosition(hit.iSubItem);
    MakeColumnVisible(hit.iSubItem);
    CListCtrl::OnLButtonDown(flags, point);
    OnCellClick(flags, point, hit, hit.iItem == previous);
    CRect rect;
    GetItemRect(hit.iItem, &rect, LVIR_BOUNDS);
    InvalidateRect(&rect);
}

// A choice opens its list at the first click, while text and numbers wait for a click on a row
// that was already selected, so that selecting a row does not start an edit.
void CSuperGridCtrl::OnCellClick(UINT flags, CPoint point, const LVHITTESTINFO& hit, bool wasSelected)
{
    (void)flags;
    (void)point;
    CTreeItem* node = GetNode(hit.iItem);
    CONTROLTYPE type;
    // The item's data count columns from one less than the grid does: grid column 1 is asked for
    // as 0, and the tree column 0 as -1.
    if (!node || !node->info->GetControlType(hit.iSubItem - 1, type))
        return;
    if (type == kEditChoice) {
        ShowInPlaceCombo(hit.iItem, hit.iSubItem, node->info->GetListData(hit.iSubItem - 1));
        return;
    }
    if (!wasSelected || (type != kEditText && type != kEditNumber))
        return;
    CRect rect;
    if (type == kEditNumber && hit.iSubItem > 0)
        GetSubItemRect(hit.iItem, hit.iSubItem, LVIR_BOUNDS, rect);
    else
        rect = WidenedLabel(hit.iItem);
    const CString text = GetItemText(hit.iItem, hit.iSubItem);
    CListEditCtrl* editor = type == kEditNumber ? new CNumEditCtrl(hit.iItem, hit.iSubItem, text)
                                                : new CListEditCtrl(hit.iItem, hit.iSubItem, text);
    if (!editor->Create(kEditStyle, rect, this, kEditorId))
        delete editor;
}

void CSuperGridCtrl::OnDoubleClick(NMHDR* header, LRESULT* result)
{
    *result = 0;
    SetFocus();
    const CPoint point = reinterpret_cast<NMITEMACTIVATE*>(header)->ptAction;
    LVHITTESTINFO hit{};
    hit.pt = point;
    SubItemHitTest(&hit);
    if (!OnItemClick(hit))
        return;
    int shown = 0;
    if (HitTestOnSign(point, hit) && Toggle(GetNode(hit.iItem), hit.iItem, shown))
        return;
    if (hit.iItem < 0)
        return;
    // Away from the sign, a double click toggles the selected row, which need not be the row under
    // the pointer.
    const int row = GetSelectedIndex();
    CTreeItem* node = row >= 0 ? GetNode(row) : nullptr;
    if (!node || !node->HasChildren())
        return;
    if (Toggle(node, row, shown)) {
        CRect rect;
        GetItemRect(row, &rect, LVIR_BOUNDS);
        InvalidateRect(&rect);
        EnsureVisible(shown, FALSE);
    }
}

// Opens a text editor over one cell, first bringing the cell into view and then taking over the
// column's alignment.
void CSuperGridCtrl::EditSubItem(int row, int column)
{
    if (!EnsureVisible(row, TRUE))
        return;
    CRect cell;
    GetSubItemRect(row, column, LVIR_BOUNDS, cell);
    CRect client;
    GetClientRect(&client);
    // The rectangle must move by the same distance as the contents. A cell at 500 in a client area
    // 400 wide is scrolled by 500, and its rectangle then starts at 0.
    if (cell.left < client.left || cell.left > client.right) {
        Scroll(CSize(cell.left, 0));
        cell.OffsetRect(-cell.left, 0);
    }
    // The width comes from the column, because for column 0 the bounds cover the whole row. The
    // client edge limits it: a cell at 350 with width 120 in a client area of 400 ends at 400, not
    // 470.
    cell.right = std::min(static_cast<int>(cell.left + GetColumnWidth(column)), static_cast<int>(client.right));
    LVCOLUMNW format{};
    format.mask = LVCF_FMT;
    GetColumn(column, &format);
    DWORD align = ES_LEFT;
    // The format word carries other flags too, so the alignment bits are masked out before
    // comparing.
    if ((format.fmt & LVCFMT_JUSTIFYMASK) == LVCFMT_RIGHT)
        align = ES_RIGHT;
    else if ((format.fmt & LVCFMT_JUSTIFYMASK) == LVCFMT_CENTER)
        align = ES_CENTER;
    auto* editor = new CListEditCtrl(row, column, GetItemText(row, column));
    if (!editor->Create(kEditStyle | align, cell, this, kEnterEditorId))
        delete editor;
}

// Places the list of choices over the cell, scrolled into view as in EditSubItem, and opens it at
// once with the cell's present text selected if it is among the choices.
void CSuperGridCtrl::ShowInPlaceCombo(int row, int column, const CStringList* choices)
{
    if (!EnsureVisible(row, TRUE))
        return;
    CRect cell;
    GetSubItemRect(row, column, LVIR_BOUNDS, cell);
    CRect client;
    GetClientRect(&client);
    if (cell.left < client.left || cell.left > client.right) {
        Scroll(CSize(cell.left, 0));
        cell.OffsetRect(-cell.left, 0);
    }
    cell.right = std::min(static_cast<int>(cell.left + GetColumnWidth(column)), static_cast<int>(client.right));
    // The height given to a drop-down combo includes its opened list, so 11 row heights leave
    // about ten for the choices. A row of 18 pixels gives 198.
    cell.bottom = cell.top + 11 * (cell.bottom - cell.top);
    auto* combo = new CComboInListView(row, column, choices);
    if (!combo->Create(kComboStyle, cell, this, kComboId)) {
        delete combo;
        return;
    }
    const int drop = ComboDropWidth(choices);
    // The opened list is widened for long choices but not made narrower than the column.
    if (GetColumnWidth(column) < drop)
        combo->SetDroppedWidth(static_cast<UINT>(drop));
    combo->ShowDropDown();
    combo->SelectString(-1, GetItemText(row, column));
}

// Opens the editor that fits the cell's type, without the mouse. False means the cell has no
// editor; true means its type has one, even if the window could not be created.
bool CSuperGridCtrl::OpenCellEditor(int row, int column, bool onEnter)
{
    CTreeItem* node = GetNode(row);
    CONTROLTYPE type;
    if (!node || !node->info->GetControlType(column - 1, type))
        return false;
    if (type == kEditChoice) {
        ShowInPlaceCombo(row, column, node->info->GetListData(column - 1));
        return true;
    }
    if (type != kEditText && type != kEditNumber)
        return false;
    const CString text = GetItemText(row, column);
    // For column 0 the subitem bounds would span the whole row, so the editor takes the label
    // rectangle instead.
    if (column == 0) {
        CRect label;
        GetItemRect(row, &label, LVIR_LABEL);
        CListEditCtrl* editor = type == kEditNumber ? new CNumEditCtrl(row, 0, text)
                                                    : new CListEditCtrl(row, 0, text);
        if (!editor->Create(kEditStyle, label, this, kEditorId))
            delete editor;
        return true;
    }
    if (type == kEditText) {
        EditSubItem(row, column);
        return true;
    }
    CRect cell;
    GetSubItemRect(row, column, LVIR_BOUNDS, cell);
    auto* editor = new CNumEditCtrl(row, column, text);
    // The control id records whether Enter opened this editor. Text cells beyond column 0 get the
    // Enter id from EditSubItem in either case.
    if (!editor->Create(kEditStyle, cell, this, onEnter ? kEnterEditorId : kEditorId))
        delete editor;
    return true;
}

BOOL CSuperGridCtrl::PreTranslateMessage(MSG* msg)
{
    // Keys are taken over only while the grid itself has the focus, so an open cell editor keeps
    // its own arrows and Enter.
    if (msg->message == WM_KEYDOWN && GetFocus() == this) {
        const int row = GetSelectedIndex();
        switch (msg->wParam) {
        case VK_RETURN:
            // When OnReturnKey returns true, no editor opens and the key goes on to the base
            // class.
            if (OnReturnKey())
                break;
            if (row < 0)
                return CListCtrl::PreTranslateMessage(msg);
            // Each column opens its own editor, so a role stays one of its
            // choices and a thickness a number.
            if (const int column = ColumnAt(currentColumn); column >= 0)
                OpenCellEditor(row, column, true);
            return TRUE;
        case VK_LEFT:
            // Steps are in display positions and stop at the first column; a position that has
            // become negative is put back to 0.
            if (currentColumn - 1 >= 0) {
                --currentColumn;
                MakeColumnVisible(ColumnAt(currentColumn));
                if (row >= 0) {
                    CRect rect;
                    GetItemRect(row, &rect, LVIR_BOUNDS);
                    InvalidateRect(&rect);
                }
            } else {
                currentColumn = 0;
            }
            return TRUE;
        case VK_RIGHT: {
            CHeaderCtrl* header = GetHeaderCtrl();
            const int count = header ? header->GetItemCount() : 1;
            if (currentColumn + 1 <= count - 1) {
                ++currentColumn;
                MakeColumnVisible(ColumnAt(currentColumn));
                if (row >= 0) {
                    CRect rect;
                    GetItemRect(row, &rect, LVIR_BOUNDS);
                    InvalidateRect(&rect);
                }
            } else {
                // Stops at the last column. The lower bound of 0 matters for a header without
                // columns, where count - 1 would be -1.
                currentColumn = std::max(count - 1, 0);
            }
            return TRUE;
        }
        default:
            break;
        }
    }
    return CListCtrl::PreTranslateMessage(msg);
}

void CSuperGridCtrl::OnHScroll(UINT code, UINT pos, CScrollBar* bar)
{
    // Taking the focus first takes it away from an open cell editor before the cells move under
    // it.
    if (GetFocus() != this)
        SetFocus();
    CListCtrl::OnHScroll(code, pos, bar);
}

void CSuperGridCtrl::OnVScroll(UINT code, UINT pos, CScrollBar* bar)
{
    // As in OnHScroll, an open editor loses the focus before the rows move.
    if (GetFocus() != this)
        SetFocus();
    CListCtrl::OnVScroll(code, pos, bar);
}
