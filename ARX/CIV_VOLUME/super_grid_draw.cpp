// How the tree grid paints a row: image, tree lines and button, the first
// column's text and the later cells.
#include <algorithm>

#include "super_grid_ctrl.h"
#include "win/system.h"

namespace {

// Counts characters, not bytes. Longer text is cut for painting only; the node keeps it whole.
constexpr int kTextBuffer = 520;
// DT_NOPREFIX shows an ampersand as typed instead of underlining the next character.
constexpr UINT kTextFlags = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_EXTERNALLEADING;

}  // namespace

void CSuperGridCtrl::MeasureItem(LPMEASUREITEMSTRUCT item)
{
    if (item->CtlType != ODT_LISTVIEW)
        return;
    CClientDC dc(this);
    CFont* old = dc.SelectObject(GetFont());
    TEXTMETRICW metrics{};
    dc.GetTextMetrics(&metrics);
    dc.SelectObject(old);
    // The row height follows the font plus 4 pixels of air: a height of 16 without external
    // leading gives 20.
    item->itemHeight = static_cast<UINT>(metrics.tmHeight + metrics.tmExternalLeading + 4);
}

CString CSuperGridCtrl::FitCellText(CDC* dc, const CString& text, int width, int margin)
{
    // The comparison is strict: at width 50 and margin 4, a text of 45 pixels fits and one of 46
    // is shortened.
    if (text.IsEmpty() || dc->GetTextExtent(text).cx + margin < width)
        return text;
    const CString dots = L"...";
    const int dotsWidth = dc->GetTextExtent(dots).cx;
    CString work = text;
    // At least one character stays before the dots, even when the column is too narrow for it.
    while (work.GetLength() > 1 && dc->GetTextExtent(work).cx + dotsWidth + margin >= width)
        work = work.Left(work.GetLength() - 1);
    return work + dots;
}

// Draws the lines from the node outwards, one pass per ancestor, then the button on top of them.
// Each pass decides whether a vertical line crosses this row at that ancestor's child level.
void CSuperGridCtrl::DrawTreeItem(CDC* dc, const CTreeItem* node, const CRect& bounds)
{
    const int w = iconWidth_;
    const int h = iconHeight_;
    const int middle = bounds.top + (bounds.Height() - h) / 2 + w / 2;
    const int firstWidth = GetColumnWidth(0);
    // Gives the middle of a level's column: with 16-pixel icons, level 1 is at 8 and level 2 at 24
    // from the left edge.
    auto levelX = [&](int level) { return bounds.left + level * w - w / 2; };
    auto stub = [&](int x) {
        dc->MoveTo(x, middle);
        dc->LineTo(std::min(x + w / 2, bounds.left + firstWidth), middle);
    };
    CPen* old = dc->SelectObject(&treeLinePen_);
    const CTreeItem* self = node;
    for (const CTreeItem* ancestor = node->parent; ancestor; self = ancestor, ancestor = ancestor->parent) {
        // Goes from the last child backwards, so one shown child below this row is enough to prove
        // that the line continues.
        for (POSITION pos = ancestor->children.GetTailPosition(); pos;) {
            auto* child = static_cast<const CTreeItem*>(ancestor->children.GetPrev(pos));
            // Hidden nodes keep an old row number, so the list is asked whether the child really
            // is there.
            const bool below = child->row > node->row && GetNode(child->row) == child;
            // No sibling is shown further down, so the line ends here in a corner, from the top to
            // the middle and then right.
            if (child == node) {
                const int x = levelX(node->indent);
                dc->MoveTo(x, bounds.top);
                dc->LineTo(x, middle);
                stub(x);
                break;
            }
            // A later sibling exists: the line runs through the full height with a branch to this
            // node.
            if (below && child->indent == node->indent) {
                const int x = levelX(node->indent);
                stub(x);
                dc->MoveTo(x, bounds.top);
                dc->LineTo(x, bounds.bottom);
                break;
            }
            // A later sibling of an ancestor passes by this row. For a node at level 3 whose
            // parent has one, the line is drawn at level 2 without a branch.
            if (below && child->indent < node->indent) {
                const int x = levelX(child->indent);
                dc->MoveTo(x, bounds.top);
                dc->LineTo(x, bounds.bottom);
                break;
            }
            if (!below && child->indent < node->indent && child != self)
                break;
            // Reaching the branch that leads to the node means nothing follows at this level, so
            // no line is drawn.
            if (child == self)
                break;
        }
    }
    if (node->HasChildren()) {
        const int cx = levelX(node->indent);
        const int cy = middle;
        // With 16-pixel icons the box is 11 pixels wide, from 5 left of the line to 5 right of it.
        // It is filled to cover the tree lines beneath.
        const int boxWidth = w / 2 + 3;
        const int boxHeight = h / 2 + 3;
        CRect box(cx - boxWidth / 2, cy - boxHeight / 2, cx - boxWidth / 2 + boxWidth, cy - boxHeight / 2 + boxHeight);
        dc->FillRect(&box, &buttonBrush_);
        dc->SelectObject(&buttonFramePen_);
        dc->MoveTo(box.left, box.top);
        dc->LineTo(box.right - 1, box.top);
        dc->LineTo(box.right - 1, box.bottom - 1);
        dc->LineTo(box.left, box.bottom - 1);
        dc->LineTo(box.left, box.top);
        dc->SelectObject(&signPen_);
        // LineTo leaves out its end point, so -2 to +3 draws five pixels centred on cx. The
        // vertical stroke of the plus works the same way.
        dc->MoveTo(cx - 2, cy);
        dc->LineTo(cx + 3, cy);
        if (node->collapsed) {
            dc->MoveTo(cx, cy - 2);
            dc->LineTo(cx, cy + 3);
        } else {
            dc->SelectObject(&treeLinePen_);
            // Starts the line to the children below this node's image, one level to the right,
            // where the next row's line picks it up.
            dc->MoveTo(cx + w, bounds.top + (bounds.Height() - h) / 2 + h);
            dc->LineTo(cx + w, bounds.bottom);
        }
    }
    dc->SelectObject(old);
}

void CSuperGridCtrl::DrawItem(LPDRAWITEMSTRUCT item)
{
    if (item->CtlType != ODT_LISTVIEW || !(item->itemAction & ODA_DRAWENTIRE))
        return;
    if (!GetImageList(LVSIL_SMALL))
        return;
    CDC* dc = CDC::FromHandle(item->hDC);
    const int row = static_cast<int>(item->itemID);
    wchar_t buffer[kTextBuffer] = {};
    LVITEMW lv{};
    lv.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM | LVIF_STATE | LVIF_INDENT;
    lv.iItem = row;
    lv.pszText = buffer;
    lv.cchTextMax = kTextBuffer - 1;
    // Asks for the state bits, without which the drop highlight tested below would not be
    // reported.
    lv.stateMask = 0xFFFF;
    GetItem(&lv);
    auto* node = reinterpret_cast<CTreeItem*>(lv.lParam);
    if (!node)
        return;

    const bool selected = (item->itemState & ODS_SELECTED) != 0;
    const COLORREF background = GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW);
    const COLORREF foreground = GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);

    const int icon = GetIcon(node);
    // Stores the image index when it differs, so an ordinary repaint does not write to the item.
    if (icon != -1 && icon != lv.iImage) {
        LVITEMW image{};
        image.mask = LVIF_IMAGE;
        image.iItem = row;
        image.iImage = icon;
        SetItem(&image);
    }
    const CRect bounds = item->rcItem;
    const int w = iconWidth_;
    const int firstWidth = GetColumnWidth(0);
    // A root has no image, and its text moves left into that space further down.
    if (node->parent) {
        const int x = bounds.left + node->indent * w;
        const int y = bounds.top + (bounds.Height() - iconHeight_) / 2;
        if (x < bounds.left + firstWidth) {
            CImageList* images = GetImageList(LVSIL_SMALL);
            UINT style = ILD_TRANSPARENT;
            if (lv.state & LVIS_DROPHILITED)
                style |= ILD_BLEND50;
            images->Draw(dc, icon, CPoint(x, y), style);
        }
    }
    DrawTreeItem(dc, node, bounds);

    // The background starts right of the lines and the image, which are already painted. At level
    // 2 with 16-pixel icons that is 50 pixels in, or the column's edge if that comes first.
    const int x0 = std::min(node->parent ? bounds.left + (node->indent + 1) * w + 2 : bounds.left + w + 1,
                            bounds.left + firstWidth);
    dc->FillSolidRect(CRect(x0, bounds.top, bounds.right, bounds.bottom), background);
    CRect label;
    GetItemRect(row, &label, LVIR_LABEL);
    // Painted after the selection background, so an item colour hides the highlight in the first
    // column. Cell colours do the same in theirs.
    if (node->info->itemColor != kNoColor)
        dc->FillSolidRect(CRect(x0, bounds.top, label.right, bounds.bottom), node->info->itemColor);

    dc->SetTextColor(foreground);
    dc->SetBkColor(background);
    CRect textRect(node->parent ? label.left + 2 : label.left - w - 2, bounds.top, label.right - 2, bounds.bottom);
    dc->DrawText(FitCellText(dc, buffer, label.Width(), 4), &textRect, kTextFlags | DT_LEFT);

    CRect clip;
    dc->GetClipBox(&clip);
    CHeaderCtrl* header = GetHeaderCtrl();
    const int columns = header ? header->GetItemCount() : 1;
    int left = label.right;
    for (int column = 1; column < columns; ++column) {
        const int width = GetColumnWidth(column);
        CRect cell(left, bounds.top, left + width, bounds.bottom);
        // Moves on before the skip test, so skipped columns still take their width: from 120 with
        // widths 60, 0 and 80, the cells start at 120, 180 and 180.
        left += width;
        if (width <= 0 || cell.right < clip.left || cell.left > clip.right)
            continue;
        const COLORREF color = node->info->GetCellColor(column - 1);
        if (color != kNoColor)
            dc->FillSolidRect(&cell, color);
        wchar_t cellText[kTextBuffer] = {};
        GetItemText(row, column, cellText, kTextBuffer - 1);
        if (!*cellText)
            continue;
        // The margin of 12 matches the 6 pixels taken off each side of the cell below.
        const CString fitted = FitCellText(dc, cellText, width, 12);
        LVCOLUMNW format{};
        format.mask = LVCF_FMT;
        GetColumn(column, &format);
        UINT align = DT_LEFT;
        // The column's alignment applies to text that fits whole. Shortened text stays
        // left-aligned, so its beginning is what shows.
        if (fitted == cellText) {
            if ((format.fmt & LVCFMT_JUSTIFYMASK) == LVCFMT_RIGHT)
                align = DT_RIGHT;
            else if ((format.fmt & LVCFMT_JUSTIFYMASK) == LVCFMT_CENTER)
                align = DT_CENTER;
        }
        CRect inner = cell;
        inner.DeflateRect(6, 0);
        dc->DrawText(fitted, &inner, kTextFlags | align);
    }
}
