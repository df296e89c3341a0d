// List views (report view in full; the other views keep the same items),
// their header control, and CListCtrl.
#include <algorithm>

#include "controls_impl.h"
#include "win/text.h"
#include "win/ui/listctrl.h"

namespace vantor::win::ui::detail {
namespace {

// Keeps the rows, columns and item states of a list view and answers the LVM_ messages that
// CListCtrl sends for its methods. ListView::Handle is the single entry: geometry helpers turn row
// and column numbers into rectangles, Insert adds rows, and SetState makes later state changes and
// notifies the parent. Mouse input goes through Click, which hit-tests and then calls SetState as
// well. The parent's handlers run inside these notifications and may destroy the window or delete
// rows, which is why Live and Valid are often tested again afterwards. The functions near the end
// act on a list as a user would.
struct Column {
  std::wstring text;
  int fmt = LVCFMT_LEFT;
  int width = 0;
};

struct Row {
  // Indexed by column and never empty: inserting a row, fitting it and removing columns all leave
  // at least one text. Code that reads texts[0] without a test relies on this. There can be more
  // texts than columns, since setting a sub-item's text grows the vector.
  std::vector<std::wstring> texts;
  LPARAM param = 0;
  UINT state = 0;
  int image = 0;
  int indent = 0;
};

void CopyText(const std::wstring& t, LPWSTR out, int max) {
  // Copies at most max - 1 characters and always terminates: \"Report\" with max 4 becomes
  // \"Rep\". A null buffer or a max of zero or less leaves the output untouched.
  if (!out || max <= 0) return;
  size_t n = std::min<size_t>(t.size(), static_cast<size_t>(max - 1));
  std::copy_n(t.begin(), n, out);
  out[n] = L'\0';
}

class ListView : public Behaviour {
 public:
  std::vector<Column> columns;
  std::vector<Row> rows;
  DWORD exStyle = 0;
  int selectionMark = -1;
  int top = 0;
  int scrollX = 0;
  // Zero means that no usable height has been received from the parent yet.
  int measuredHeight = 0;
  // Indexed by the LVSIL_ constants. The list stores the handles but does not free them.
  HIMAGELIST images[3] = {nullptr, nullptr, nullptr};
  // Created on the first LVM_GETHEADER, so it stays null in a list whose header nobody asks for.
  HWND header = nullptr;

  bool Valid(int i) const { return i >= 0 && i < static_cast<int>(rows.size()); }
  int Count() const { return static_cast<int>(rows.size()); }

  int HeaderHeight(HWND w) const {
    return (w->style & LVS_NOCOLUMNHEADER) ? 0 : WindowMetrics(w).tmHeight + 8;
  }
  int RowHeight(HWND w) {
    if (measuredHeight == 0 && (w->style & LVS_OWNERDRAWFIXED) && w->parent) {
      // The structure goes out with the default height filled in, so a parent that ignores
      // WM_MEASUREITEM still leaves a usable value. A positive answer is cached and the parent is
      // not asked again; an answer of zero is replaced by the default below, and the next call
      // asks once more.
      MEASUREITEMSTRUCT m{ODT_LISTVIEW, static_cast<UINT>(w->id), 0, 0,
                          static_cast<UINT>(WindowMetrics(w).tmHeight + 4), 0};
      Send(w->parent, WM_MEASUREITEM, static_cast<WPARAM>(w->id), reinterpret_cast<LPARAM>(&m));
      measuredHeight = static_cast<int>(m.itemHeight);
    }
    return measuredHeight > 0 ? measuredHeight : WindowMetrics(w).tmHeight + 4;
  }
  int TotalWidth() const {
    int sum = 0;
    for (const Column& c : columns) sum += c.width;
    return sum;
  }
  int ColumnLeft(int col) const {
    // Client coordinates, so horizontal scrolling moves columns left: with widths 100 and 80 and
    // scrollX 30, column 1 starts at 70. A number past the last column gives the right edge of the
    // last one.
    int x = -scrollX;
    for (int k = 0; k < col && k < static_cast<int>(columns.size()); ++k) x += columns[static_cast<size_t>(k)].width;
    return x;
  }
  int CountPerPage(HWND w) {
    RECT c = ClientRect(w);
    // Counts only rows that fit completely. A client height of 200 with a header of 24 and rows of
    // 20 gives 176 / 20 = 8, and a client area shorter than the header gives 0.
    return std::max(0, static_cast<int>((c.bottom - HeaderHeight(w)) / RowHeight(w)));
  }
  RECT Bounds(HWND w, int row) {
    // Rows are placed relative to top and not clipped: with top 3, header 24 and row height 20,
    // row 5 starts at 24 + 2 * 20 = 64, while row 2 starts at 4, above the first visible row.
    int y = HeaderHeight(w) + (row - top) * RowHeight(w);
    return RECT{-scrollX, y, -scrollX + TotalWidth(), y + RowHeight(w)};
  }
  RECT SubItemRect(HWND w, int row, int col) {
    RECT b = Bounds(w, row);
    int x = ColumnLeft(col);
    int width = col < static_cast<int>(columns.size()) ? columns[static_cast<size_t>(col)].width : 0;
    return RECT{x, b.top, x + width, b.bottom};
  }
  // Only ever lengthens the row, to one text per column and at least one, so texts beyond the last
  // column survive.
  void Fit(Row& r) const { r.texts.resize(std::max<size_t>(1, std::max(columns.size(), r.texts.size()))); }

  // Changes states with the notifications the host sends.
  void SetState(HWND w, int index, UINT state, UINT mask) {
    if (!Valid(index)) return;
    Row& r = rows[static_cast<size_t>(index)];
    UINT old = r.state;
    // Bits outside mask keep their value. A focused row (1) given state 2 with mask 2 becomes 3,
    // both focused and selected.
    UINT now = (old & ~mask) | (state & mask);
    // Nothing is sent when no bit changes, so repeating a request causes no notifications.
    if (now == old) return;
    // One row at a time holds the focus. The row that had it gives it up through SetState, with
    // its own notifications, before this row's change is announced. That inner call only clears a
    // bit, so it does not come back into this loop.
    if ((now & LVIS_FOCUSED) && !(old & LVIS_FOCUSED))
      for (int k = 0; k < Count(); ++k)
        if (k != index && (rows[static_cast<size_t>(k)].state & LVIS_FOCUSED)) SetState(w, k, 0, LVIS_FOCUSED);
    // The same hand-over for selection, but only in single-selection lists.
    if ((w->style & LVS_SINGLESEL) && (now & LVIS_SELECTED) && !(old & LVIS_SELECTED))
      for (int k = 0; k < Count(); ++k)
        if (k != index && (rows[static_cast<size_t>(k)].state & LVIS_SELECTED)) SetState(w, k, 0, LVIS_SELECTED);
    NMLISTVIEW nm{};
    nm.iItem = index;
    nm.uNewState = now;
    nm.uOldState = old;
    nm.uChanged = LVIF_STATE;
    nm.lParam = r.param;
    // A nonzero reply to LVN_ITEMCHANGING refuses the change, and the row keeps its old state.
    if (NotifyParent(w, &nm.hdr, LVN_ITEMCHANGING)) return;
    if (!Live(w) || !Valid(index)) return;
    // The row is looked up again by index because the handler may have inserted or removed rows,
    // which can move the storage that r refers to.
    rows[static_cast<size_t>(index)].state = now;
    w->invalid = true;
    NotifyParent(w, &nm.hdr, LVN_ITEMCHANGED);
  }

  int Insert(HWND w, const LVITEMW& item) {
    Row r;
    // LPSTR_TEXTCALLBACKW is a marker value, not a readable string, so it must not be copied; such
    // a row starts with empty text.
    if ((item.mask & LVIF_TEXT) && item.pszText && item.pszText != LPSTR_TEXTCALLBACKW)
      r.texts.push_back(item.pszText);
    else
      r.texts.push_back(L"");
    Fit(r);
    if (item.mask & LVIF_PARAM) r.param = item.lParam;
    if (item.mask & LVIF_IMAGE) r.image = item.iImage;
    if (item.mask & LVIF_INDENT) r.indent = item.iIndent;
    // The initial state is stored directly, without SetState, so it causes no LVN_ITEMCHANGING or
    // LVN_ITEMCHANGED.
    if (item.mask & LVIF_STATE) r.state = item.state & item.stateMask;
    // A negative position becomes the front and one past the end becomes the end, so a very large
    // index appends.
    int at = std::clamp(item.iItem, 0, Count());
    if (w->style & (LVS_SORTASCENDING | LVS_SORTDESCENDING)) {
      bool up = (w->style & LVS_SORTASCENDING) != 0;
      at = 0;
      // In a sorted list the requested position is ignored. The scan stops at the first row that
      // must follow the new one: ascending, \"b\" goes to index 1 between \"a\" and \"c\". Equal
      // texts do not stop it, so a new row lands after those already there. If both sort styles
      // are set, ascending wins.
      while (at < Count()) {
        int c = CompareNoCase(rows[static_cast<size_t>(at)].texts[0], r.texts[0]);
        if (up ? c > 0 : c < 0) break;
        ++at;
      }
    }
    rows.insert(rows.begin() + at, std::move(r));
    // The mark follows its row when one is inserted at or before it.
    if (selectionMark >= at) ++selectionMark;
    w->invalid = true;
    NMLISTVIEW nm{};
    nm.iItem = at;
    NotifyParent(w, &nm.hdr, LVN_INSERTITEM);
    return at;
  }

  bool Handle(HWND w, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
  void Click(HWND w, POINT p, UINT code, bool right);
};

bool ListView::Handle(HWND w, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  result = 0;
  const int index = static_cast<int>(static_cast<INT_PTR>(wParam));
  switch (message) {
    case LVM_INSERTCOLUMNW: {
      auto* c = reinterpret_cast<const LVCOLUMNW*>(lParam);
      if (!c) {
        result = -1;
        return true;
      }
      int at = std::clamp(index, 0, static_cast<int>(columns.size()));
      Column col;
      if ((c->mask & LVCF_TEXT) && c->pszText) col.text = c->pszText;
      if (c->mask & LVCF_FMT) col.fmt = c->fmt;
      if (c->mask & LVCF_WIDTH) col.width = c->cx;
      // The first column is always left-aligned on the host.
      if (at == 0) col.fmt &= ~LVCFMT_JUSTIFYMASK;
      columns.insert(columns.begin() + at, col);
      for (Row& r : rows) {
        // The new column is already counted here, so a row of {a, b} gaining a third column at 1
        // becomes {a, b, \"\"}, then {a, \"\", b, \"\"}, and the resize cuts it to {a, \"\", b}.
        // For the very first column nothing is inserted, so text given to rows before any column
        // existed becomes the text of column 0.
        Fit(r);
        if (columns.size() > 1) r.texts.insert(r.texts.begin() + at, L"");
        r.texts.resize(std::max<size_t>(1, columns.size()));
      }
      result = at;
      return true;
    }
    case LVM_DELETECOLUMN:
      if (index < 0 || index >= static_cast<int>(columns.size())) {
        result = FALSE;
        return true;
      }
      columns.erase(columns.begin() + index);
      for (Row& r : rows)
        if (index < static_cast<int>(r.texts.size()) && r.texts.size() > 1) r.texts.erase(r.texts.begin() + index);
      result = TRUE;
      return true;
    case LVM_GETCOLUMNW:
    case LVM_SETCOLUMNW: {
      auto* c = reinterpret_cast<LVCOLUMNW*>(lParam);
      if (!c || index < 0 || index >= static_cast<int>(columns.size())) {
        result = FALSE;
        return true;
      }
      Column& col = columns[static_cast<size_t>(index)];
      if (message == LVM_SETCOLUMNW) {
        if ((c->mask & LVCF_TEXT) && c->pszText) col.text = c->pszText;
        // Clearing the justify bits means left alignment, the same rule that insertion applies to
        // column 0.
        if (c->mask & LVCF_FMT) col.fmt = index == 0 ? (c->fmt & ~LVCFMT_JUSTIFYMASK) : c->fmt;
        if (c->mask & LVCF_WIDTH) col.width = c->cx;
      } else {
        if (c->mask & LVCF_TEXT) CopyText(col.text, c->pszText, c->cchTextMax);
        if (c->mask & LVCF_FMT) c->fmt = col.fmt;
        if (c->mask & LVCF_WIDTH) c->cx = col.width;
        if (c->mask & LVCF_SUBITEM) c->iSubItem = index;
        // Columns are never reordered here, so a column's display position equals its index.
        // LVM_GETCOLUMNORDERARRAY gives the same answer.
        if (c->mask & LVCF_ORDER) c->iOrder = index;
      }
      result = TRUE;
      return true;
    }
    case LVM_GETCOLUMNWIDTH:
      result = index >= 0 && index < static_cast<int>(columns.size()) ? columns[static_cast<size_t>(index)].width : 0;
      return true;
    case LVM_SETCOLUMNWIDTH: {
      if (index < 0 || index >= static_cast<int>(columns.size())) {
        result = FALSE;
        return true;
      }
      int width = static_cast<int>(lParam);
      // Both automatic widths measure the longest cell text; LVSCW_AUTOSIZE_USEHEADER also counts
      // the heading. The width is estimated from the average character width, not from the actual
      // glyphs: 10 characters at an average of 7 give 10 * 7 + 12 = 82.
      if (width == LVSCW_AUTOSIZE || width == LVSCW_AUTOSIZE_USEHEADER) {
        const int avg = WindowMetrics(w).tmAveCharWidth;
        size_t longest = width == LVSCW_AUTOSIZE_USEHEADER ? columns[static_cast<size_t>(index)].text.size() : 0;
        for (Row& r : rows)
          if (index < static_cast<int>(r.texts.size())) longest = std::max(longest, r.texts[static_cast<size_t>(index)].size());
        width = static_cast<int>(longest) * avg + 12;
      }
      columns[static_cast<size_t>(index)].width = width;
      w->invalid = true;
      result = TRUE;
      return true;
    }
    case LVM_GETCOLUMNORDERARRAY: {
      auto* order = reinterpret_cast<int*>(lParam);
      for (int k = 0; k < index && k < static_cast<int>(columns.size()); ++k) order[k] = k;
      result = TRUE;
      return true;
    }
    case LVM_INSERTITEMW: {
      auto* item = reinterpret_cast<const LVITEMW*>(lParam);
      result = item ? Insert(w, *item) : -1;
      return true;
    }
    case LVM_DELETEITEM: {
      if (!Valid(index)) {
        result = FALSE;
        return true;
      }
      NMLISTVIEW nm{};
      nm.iItem = index;
      nm.lParam = rows[static_cast<size_t>(index)].param;
      // Sent while the row still exists, so the parent can use lParam to release what it attached
      // to the row.
      NotifyParent(w, &nm.hdr, LVN_DELETEITEM);
      if (!Live(w) || !Valid(index)) return true;
      rows.erase(rows.begin() + index);
      // A mark on the deleted row is dropped, and one further down moves up with its row.
      if (selectionMark == index) selectionMark = -1;
      else if (selectionMark > index) --selectionMark;
      // Keeps top on an existing row when the list shrinks, or at 0 when it is empty.
      top = std::clamp(top, 0, std::max(0, Count() - 1));
      w->invalid = true;
      result = TRUE;
      return true;
    }
    case LVM_DELETEALLITEMS: {
      NMLISTVIEW nm{};
      // One notification with item -1 stands for all rows; no LVN_DELETEITEM follows for the
      // single ones.
      nm.iItem = -1;
      NotifyParent(w, &nm.hdr, LVN_DELETEALLITEMS);
      if (!Live(w)) return true;
      rows.clear();
      selectionMark = -1;
      top = 0;
      w->invalid = true;
      result = TRUE;
      return true;
    }
    case LVM_GETITEMCOUNT:
      result = Count();
      return true;
    case LVM_GETITEMW: {
      auto* item = reinterpret_cast<LVITEMW*>(lParam);
      if (!item || !Valid(item->iItem)) {
        result = FALSE;
        return true;
      }
      const Row& r = rows[static_cast<size_t>(item->iItem)];
      if (item->mask & LVIF_TEXT) {
        // A sub-item without stored text reads as empty instead of failing, and a negative number
        // counts as 0.
        size_t sub = static_cast<size_t>(std::max(0, item->iSubItem));
        CopyText(sub < r.texts.size() ? r.texts[sub] : L"", item->pszText, item->cchTextMax);
      }
      if (item->mask & LVIF_PARAM) item->lParam = r.param;
      if (item->mask & LVIF_STATE) item->state = r.state & item->stateMask;
      if (item->mask & LVIF_IMAGE) item->iImage = r.image;
      if (item->mask & LVIF_INDENT) item->iIndent = r.indent;
      result = TRUE;
      return true;
    }
    case LVM_SETITEMW: {
      auto* item = reinterpret_cast<const LVITEMW*>(lParam);
      if (!item || !Valid(item->iItem) || item->iSubItem < 0) {
        result = FALSE;
        return true;
      }
      Row& r = rows[static_cast<size_t>(item->iItem)];
      if ((item->mask & LVIF_TEXT) && item->pszText) {
        if (static_cast<size_t>(item->iSubItem) >= r.texts.size()) r.texts.resize(static_cast<size_t>(item->iSubItem) + 1);
        r.texts[static_cast<size_t>(item->iSubItem)] = item->pszText;
      }
      // Param, image, indent and state belong to the whole row, so for any other sub-item they are
      // ignored. State comes last because SetState runs the parent's handlers, after which r may
      // no longer refer to a valid row.
      if (item->iSubItem == 0) {
        if (item->mask & LVIF_PARAM) r.param = item->lParam;
        if (item->mask & LVIF_IMAGE) r.image = item->iImage;
        if (item->mask & LVIF_INDENT) r.indent = item->iIndent;
        if (item->mask & LVIF_STATE) SetState(w, item->iItem, item->state, item->stateMask);
      }
      w->invalid = true;
      result = TRUE;
      return true;
    }
    case LVM_GETITEMTEXTW: {
      auto* item = reinterpret_cast<LVITEMW*>(lParam);
      if (!item || !Valid(index)) {
        if (item) CopyText(L"", item->pszText, item->cchTextMax);
        return true;
      }
      const Row& r = rows[static_cast<size_t>(index)];
      size_t sub = static_cast<size_t>(std::max(0, item->iSubItem));
      const std::wstring text = sub < r.texts.size() ? r.texts[sub] : L"";
      CopyText(text, item->pszText, item->cchTextMax);
      // Returns the number of characters copied, without the terminator: 10 characters read into a
      // buffer of 5 give 4.
      result = static_cast<LRESULT>(std::min<size_t>(text.size(), item->cchTextMax > 0 ? item->cchTextMax - 1 : 0));
      return true;
    }
    case LVM_SETITEMTEXTW: {
      auto* item = reinterpret_cast<const LVITEMW*>(lParam);
      if (!item || !Valid(index) || item->iSubItem < 0) {
        result = FALSE;
        return true;
      }
      Row& r = rows[static_cast<size_t>(index)];
      if (static_cast<size_t>(item->iSubItem) >= r.texts.size()) r.texts.resize(static_cast<size_t>(item->iSubItem) + 1);
      r.texts[static_cast<size_t>(item->iSubItem)] = item->pszText ? item->pszText : L"";
      w->invalid = true;
      result = TRUE;
      return true;
    }
    case LVM_SETITEMSTATE: {
      auto* item = reinterpret_cast<const LVITEMW*>(lParam);
      if (!item) return true;
      // Index -1 addresses all rows. Count is read again on each pass because handlers can remove
      // rows during the loop.
      if (index == -1) {
        for (int k = 0; k < Count(); ++k) SetState(w, k, item->state, item->stateMask);
      } else {
        SetState(w, index, item->state, item->stateMask);
      }
      result = TRUE;
      return true;
    }
    case LVM_GETITEMSTATE:
      result = Valid(index) ? (rows[static_cast<size_t>(index)].state & static_cast<UINT>(lParam)) : 0;
      return true;
    case LVM_GETNEXTITEM: {
      const UINT flags = static_cast<UINT>(lParam);
      result = -1;
      // The search begins after index, so -1 starts at row 0. A row must meet each of the two
      // conditions that is asked for; with neither flag set the next row matches as it is.
      for (int k = index + 1; k < Count(); ++k) {
        UINT s = rows[static_cast<size_t>(k)].state;
        if ((flags & LVNI_SELECTED) && !(s & LVIS_SELECTED)) continue;
        if ((flags & LVNI_FOCUSED) && !(s & LVIS_FOCUSED)) continue;
        result = k;
        break;
      }
      return true;
    }
    case LVM_GETSELECTEDCOUNT:
      result = std::count_if(rows.begin(), rows.end(), [](const Row& r) { return (r.state & LVIS_SELECTED) != 0; });
      return true;
    case LVM_GETSELECTIONMARK:
      result = selectionMark;
      return true;
    case LVM_SETSELECTIONMARK:
      result = selectionMark;
      selectionMark = static_cast<int>(lParam);
      return true;
    case LVM_GETITEMRECT: {
      auto* r = reinterpret_cast<RECT*>(lParam);
      if (!r || !Valid(index)) {
        result = FALSE;
        return true;
      }
      // The caller passes the wanted part in left, so it has to be read before the rectangle is
      // overwritten.
      const LONG code = r->left;
      *r = Bounds(w, index);
      // Icon and label share column 0. With a small image list the icon takes the first 16 pixels
      // and the label starts after them; without one the icon rectangle has no width and the label
      // fills the column.
      if (code == LVIR_LABEL || code == LVIR_ICON) {
        RECT first = SubItemRect(w, index, 0);
        bool icon = images[LVSIL_SMALL] != nullptr;
        if (code == LVIR_ICON) *r = RECT{first.left, first.top, first.left + (icon ? 16 : 0), first.bottom};
        else *r = RECT{first.left + (icon ? 16 : 0), first.top, first.right, first.bottom};
      }
      result = TRUE;
      return true;
    }
    case LVM_GETSUBITEMRECT: {
      auto* r = reinterpret_cast<RECT*>(lParam);
      if (!r || !Valid(index)) {
        result = FALSE;
        return true;
      }
      // The rectangle carries the request: top holds the sub-item number and left the LVIR_ code.
      // Without any columns, sub-item 0 is still accepted.
      int sub = r->top;
      if (sub < 0 || sub >= std::max<int>(1, static_cast<int>(columns.size()))) {
        result = FALSE;
        return true;
      }
      // Sub-item 0 of the bounds is the whole row, as on the host.
      *r = sub == 0 && r->left == LVIR_BOUNDS ? Bounds(w, index) : SubItemRect(w, index, sub);
      result = TRUE;
      return true;
    }
    case LVM_HITTEST:
    case LVM_SUBITEMHITTEST: {
      auto* info = reinterpret_cast<LVHITTESTINFO*>(lParam);
      if (!info) {
        result = -1;
        return true;
      }
      info->iItem = -1;
      info->iSubItem = 0;
      info->flags = LVHT_NOWHERE;
      const POINT p = info->pt;
      const int headerHeight = HeaderHeight(w);
      if (p.y < headerHeight) {
        info->flags = LVHT_ABOVE;
      } else {
        // With top 3, header 24 and row height 20, y = 70 gives 3 + 46 / 20 = row 5. Adding
        // scrollX to x turns the client position into one measured from the left edge of column 0.
        int row = top + (p.y - headerHeight) / RowHeight(w);
        int x = p.x + scrollX;
        if (Valid(row) && x >= 0 && x < TotalWidth()) {
          info->iItem = row;
          info->flags = LVHT_ONITEMLABEL;
          int col = 0, left = 0;
          // Walks the column edges: for widths 100 and 80, x = 120 passes the first edge and stops
          // in column 1. The last column needs no edge test because x is already known to be below
          // the total width.
          while (col + 1 < static_cast<int>(columns.size()) && x >= left + columns[static_cast<size_t>(col)].width) {
            left += columns[static_cast<size_t>(col)].width;
            ++col;
          }
          if (message == LVM_SUBITEMHITTEST) info->iSubItem = col;
          // The first 16 pixels of column 0 count as the check box, but only with the check box
          // style. Click depends on this flag to decide whether to toggle.
          if (col == 0 && (exStyle & LVS_EX_CHECKBOXES) && x < 16) info->flags = LVHT_ONITEMSTATEICON;
        } else if (!Valid(row)) {
          info->flags = LVHT_NOWHERE;
        } else {
          info->flags = x < 0 ? LVHT_TOLEFT : LVHT_TORIGHT;
        }
      }
      result = info->iItem;
      return true;
    }
    case LVM_ENSUREVISIBLE: {
      if (!Valid(index)) {
        result = FALSE;
        return true;
      }
      // At least 1, so that a window too small for a full row still scrolls the wanted row to the
      // top.
      const int perPage = std::max(1, CountPerPage(w));
      if (index < top) top = index;
      else if (index >= top + perPage) {
        RECT c = ClientRect(w);
        RECT b = Bounds(w, index);
        bool partlyShown = b.top < c.bottom;
        // Scrolls just far enough to make the row the last full one: with 10 rows per page, row 15
        // gives top 6, showing 6 to 15. If the caller accepts partial visibility and the row's
        // upper edge is inside the client area, nothing moves.
        if (!(lParam && partlyShown)) top = index - perPage + 1;
      }
      result = TRUE;
      return true;
    }
    case LVM_SCROLL: {
      RECT c = ClientRect(w);
      // Horizontal scrolling ends when the right edge of the last column reaches the edge of the
      // window: 500 pixels of columns in a width of 300 allow at most 200.
      const int maxX = std::max(0, TotalWidth() - static_cast<int>(c.right));
      scrollX = std::clamp(scrollX + static_cast<int>(static_cast<INT_PTR>(wParam)), 0, maxX);
      // The vertical distance is given in pixels but the list moves by whole rows: 50 pixels at a
      // row height of 20 move two rows, and 15 pixels move none.
      const int rowsBy = static_cast<int>(lParam) / RowHeight(w);
      top = std::clamp(top + rowsBy, 0, std::max(0, Count() - 1));
      w->invalid = true;
      result = TRUE;
      return true;
    }
    case LVM_GETTOPINDEX:
      result = top;
      return true;
    case LVM_GETCOUNTPERPAGE:
      result = CountPerPage(w);
      return true;
    case LVM_SETEXTENDEDLISTVIEWSTYLE: {
      result = exStyle;
      // A mask of zero means that all bits are replaced. Otherwise only the bits in the mask
      // change. The caller gets the previous style back.
      DWORD mask = wParam ? static_cast<DWORD>(wParam) : 0xFFFFFFFFu;
      exStyle = (exStyle & ~mask) | (static_cast<DWORD>(lParam) & mask);
      return true;
    }
    case LVM_GETEXTENDEDLISTVIEWSTYLE:
      result = exStyle;
      return true;
    case LVM_SETIMAGELIST:
      if (index >= 0 && index < 3) {
        result = reinterpret_cast<LRESULT>(images[index]);
        images[index] = reinterpret_cast<HIMAGELIST>(lParam);
      }
      return true;
    case LVM_GETIMAGELIST:
      result = index >= 0 && index < 3 ? reinterpret_cast<LRESULT>(images[index]) : 0;
      return true;
    case LVM_GETHEADER:
      // Live also covers a header window that has since been destroyed; a new one is then made.
      if (!Live(header)) {
        RECT c = ClientRect(w);
        header = CreateWindowObject(WC_HEADERW, L"", WS_CHILD | WS_VISIBLE, 0, RECT{0, 0, c.right, HeaderHeight(w)},
                                    w, 0, nullptr);
      }
      result = reinterpret_cast<LRESULT>(header);
      return true;
    case LVM_FINDITEMW: {
      auto* find = reinterpret_cast<const LVFINDINFOW*>(lParam);
      result = -1;
      if (!find) return true;
      // As with LVM_GETNEXTITEM, the search starts after the given index, so -1 covers the whole
      // list.
      for (int k = std::max(0, index + 1); k < Count(); ++k) {
        const Row& r = rows[static_cast<size_t>(k)];
        bool match = false;
        // A search by param takes precedence over one by text. Text is compared without regard to
        // case and only against column 0; with LVFI_PARTIAL the wanted text need only be a prefix,
        // so \"rep\" finds \"Report\".
        if (find->flags & LVFI_PARAM) match = r.param == find->lParam;
        else if ((find->flags & (LVFI_STRING | LVFI_PARTIAL)) && find->psz) {
          std::wstring want = find->psz;
          match = (find->flags & LVFI_PARTIAL)
                      ? r.texts[0].size() >= want.size() && CompareNoCase(r.texts[0].substr(0, want.size()), want) == 0
                      : CompareNoCase(r.texts[0], want) == 0;
        }
        if (match) {
          result = k;
          break;
        }
      }
      return true;
    }
    case LVM_EDITLABELW: {
      // Our list offers label editing through the driver only; here the
      // owner is asked as the host asks it, and no edit window is made.
      if (!Valid(index) || !(w->style & LVS_EDITLABELS)) return true;
      NMLVDISPINFOW info{};
      info.item.iItem = index;
      info.item.mask = LVIF_TEXT | LVIF_PARAM;
      info.item.pszText = rows[static_cast<size_t>(index)].texts[0].data();
      info.item.lParam = rows[static_cast<size_t>(index)].param;
      NotifyParent(w, &info.hdr, LVN_BEGINLABELEDITW);
      return true;
    }
    case LVM_GETEDITCONTROL:
      return true;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
      Click(w, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)},
            message == WM_LBUTTONDBLCLK ? NM_DBLCLK : message == WM_RBUTTONDOWN ? NM_RCLICK : NM_CLICK,
            message == WM_RBUTTONDOWN);
      return true;
    case WM_KEYDOWN: {
      NMLVKEYDOWN key{};
      key.wVKey = static_cast<WORD>(wParam);
      // The parent hears of the key before the list acts on it, so the focused row is looked up
      // only afterwards.
      NotifyParent(w, &key.hdr, LVN_KEYDOWN);
      if (!Live(w)) return true;
      int focus = -1;
      for (int k = 0; k < Count(); ++k)
        if (rows[static_cast<size_t>(k)].state & LVIS_FOCUSED) focus = k;
      // With no focused row, focus is -1: down leads to row 0, and up gives -2, which is rejected
      // below. Other keys give -2 as well. Moving past either end does nothing, as the new index
      // fails the test.
      int next = wParam == VK_DOWN ? focus + 1 : wParam == VK_UP ? focus - 1 : -2;
      if (next >= 0 && Valid(next)) {
        // The old selection is cleared before the new row is selected, so the arrow keys always
        // leave a selection of one row unless the parent refuses a change.
        for (int k = 0; k < Count(); ++k)
          if (k != next) SetState(w, k, 0, LVIS_SELECTED);
        SetState(w, next, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        selectionMark = next;
      }
      return true;
    }
    case WM_HSCROLL:
    case WM_VSCROLL:
      return true;
    case WM_SETFOCUS: {
      NMHDR h{};
      NotifyParent(w, &h, NM_SETFOCUS);
      return true;
    }
    case WM_KILLFOCUS: {
      NMHDR h{};
      NotifyParent(w, &h, NM_KILLFOCUS);
      return true;
    }
    case WM_GETDLGCODE:
      result = DLGC_WANTARROWS | DLGC_WANTCHARS;
      return true;
    case WM_PAINT:
      if ((w->style & LVS_OWNERDRAWFIXED) && w->parent) {
        HDC dc = GetDC(w);
        // One row more than fits completely, so that a partly visible row at the bottom is drawn
        // too.
        const int perPage = CountPerPage(w) + 1;
        for (int k = top; k < Count() && k < top + perPage && Live(w); ++k) {
          const Row& r = rows[static_cast<size_t>(k)];
          DRAWITEMSTRUCT d{ODT_LISTVIEW, static_cast<UINT>(w->id), static_cast<UINT>(k), ODA_DRAWENTIRE,
                           ((r.state & LVIS_SELECTED) ? static_cast<UINT>(ODS_SELECTED) : 0u) |
                               ((r.state & LVIS_FOCUSED) ? static_cast<UINT>(ODS_FOCUS) : 0u),
                           w, dc, Bounds(w, k), static_cast<ULONG_PTR>(r.param)};
          Send(w->parent, WM_DRAWITEM, static_cast<WPARAM>(w->id), reinterpret_cast<LPARAM>(&d));
        }
        ReleaseDC(w, dc);
      }
      return true;
    default:
      return false;
  }
}

void ListView::Click(HWND w, POINT p, UINT code, bool right) {
  // The focus moves before the hit test, so the test sees the rows as the focus handlers left
  // them.
  MoveFocus(w);
  if (!Live(w)) return;
  LVHITTESTINFO hit{};
  hit.pt = p;
  LRESULT ignored;
  // Calls Handle directly to reuse the hit test, which fills in row, column and the check box
  // flag.
  Handle(w, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&hit), ignored);
  if (hit.iItem >= 0) {
    if (hit.flags == LVHT_ONITEMSTATEICON && !right) {
      UINT s = rows[static_cast<size_t>(hit.iItem)].state & LVIS_STATEIMAGEMASK;
      // State image 2 is the checked box and 1 the unchecked one. A row with no state image yet
      // counts as unchecked, so its first click checks it.
      UINT toggled = s == INDEXTOSTATEIMAGEMASK(2) ? INDEXTOSTATEIMAGEMASK(1) : INDEXTOSTATEIMAGEMASK(2);
      SetState(w, hit.iItem, toggled, LVIS_STATEIMAGEMASK);
    }
    // A right click on a selected row keeps the whole selection, so that a context menu can apply
    // to several rows. A left click, or a right click on an unselected row, reduces it to the
    // clicked row.
    if (!(rows[static_cast<size_t>(hit.iItem)].state & LVIS_SELECTED) || !right)
      for (int k = 0; k < Count() && Live(w); ++k)
        if (k != hit.iItem) SetState(w, k, 0, LVIS_SELECTED);
    if (!Live(w) || !Valid(hit.iItem)) return;
    SetState(w, hit.iItem, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    selectionMark = hit.iItem;
  } else if (!right) {
    for (int k = 0; k < Count() && Live(w); ++k) SetState(w, k, 0, LVIS_SELECTED);
  }
  if (!Live(w)) return;
  NMITEMACTIVATE nm{};
  // Sent after the selection has changed, so the parent's handler sees the new selection. A click
  // that hit no row is reported too, with item -1.
  nm.iItem = hit.iItem;
  nm.iSubItem = hit.iSubItem;
  nm.ptAction = p;
  NotifyParent(w, &nm.hdr, code);
}

class Header : public Behaviour {
 public:
  bool Handle(HWND w, UINT message, WPARAM, LPARAM, LRESULT& result) override {
    if (message != HDM_GETITEMCOUNT) return false;
    // The header stores no columns of its own; it counts those of the list that is its parent, and
    // without such a parent it reports 0.
    auto* list = w->parent ? StateOf<ListView>(w->parent) : nullptr;
    result = list ? static_cast<LRESULT>(list->columns.size()) : 0;
    return true;
  }
};

}  // namespace

std::unique_ptr<Behaviour> MakeListView(DWORD) { return std::make_unique<ListView>(); }
std::unique_ptr<Behaviour> MakeHeader(DWORD) { return std::make_unique<Header>(); }

int ListViewFindRow(HWND w, const std::wstring& text) {
  auto* l = StateOf<ListView>(w);
  if (!l) return -1;
  for (int k = 0; k < l->Count(); ++k)
    if (CompareNoCase(l->rows[static_cast<size_t>(k)].texts[0], text) == 0) return k;
  return -1;
}

bool ListViewRowPoint(HWND w, int row, int column, POINT& p) {
  auto* l = StateOf<ListView>(w);
  if (!l || !l->Valid(row)) return false;
  if (column < 0 || column >= std::max<int>(1, static_cast<int>(l->columns.size()))) return false;
  // Bring the row into view first, as a user scrolls to it.
  LRESULT ignored;
  // This comes before the rectangle is taken because scrolling changes top, and with it the row's
  // position.
  l->Handle(w, LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), FALSE, ignored);
  RECT r = l->columns.empty() ? l->Bounds(w, row) : l->SubItemRect(w, row, column);
  p = POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  // Keeps the point clear of the 16-pixel check box zone. In a column 30 wide starting at 0 the
  // centre would be 15 and toggle the box; it is moved to 20.
  if ((l->exStyle & LVS_EX_CHECKBOXES) && column == 0) p.x = std::max(p.x, r.left + 20);
  return true;
}

bool UserCheckListRow(HWND w, int row, bool checked) {
  auto* l = StateOf<ListView>(w);
  if (!l || !l->Valid(row) || !(l->exStyle & LVS_EX_CHECKBOXES)) return false;
  bool now = (l->rows[static_cast<size_t>(row)].state & LVIS_STATEIMAGEMASK) == INDEXTOSTATEIMAGEMASK(2);
  // A click toggles, so one on a row already in the wanted state would undo it.
  if (now == checked) return true;
  RECT r = l->Bounds(w, row);
  LRESULT ignored;
  l->Handle(w, LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), FALSE, ignored);
  r = l->Bounds(w, row);
  // Goes through the normal mouse path, 4 pixels into the row where the check box is, so the
  // parent gets the same notifications as for a real click. The return value tells that the click
  // was sent; the parent can still refuse the change.
  Send(w, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(std::max<LONG>(0, r.left + 4), (r.top + r.bottom) / 2));
  if (Live(w)) Send(w, WM_LBUTTONUP, 0, MAKELPARAM(std::max<LONG>(0, r.left + 4), (r.top + r.bottom) / 2));
  return true;
}

bool UserEditLabel(HWND w, int row, const std::wstring& text, std::string& error) {
  auto* l = StateOf<ListView>(w);
  if (!l || !l->Valid(row)) {
    error = "no such row";
    return false;
  }
  if (!(w->style & LVS_EDITLABELS)) {
    error = "the list does not allow label editing";
    return false;
  }
  // The parent receives a pointer to this copy, which stays valid even if its handler changes or
  // deletes the row.
  std::wstring old = l->rows[static_cast<size_t>(row)].texts[0];
  NMLVDISPINFOW info{};
  info.item.iItem = row;
  info.item.mask = LVIF_TEXT | LVIF_PARAM;
  info.item.pszText = old.data();
  info.item.lParam = l->rows[static_cast<size_t>(row)].param;
  // A nonzero reply to LVN_BEGINLABELEDITW forbids the edit.
  if (NotifyParent(w, &info.hdr, LVN_BEGINLABELEDITW)) {
    error = "label editing refused";
    return false;
  }
  if (!Live(w) || !l->Valid(row)) return false;
  // A modifiable copy, because the parent may alter the text in place during LVN_ENDLABELEDITW;
  // what the buffer then holds is stored.
  std::wstring edited = text;
  NMLVDISPINFOW end{};
  end.item.iItem = row;
  end.item.mask = LVIF_TEXT | LVIF_PARAM;
  end.item.pszText = edited.data();
  end.item.cchTextMax = static_cast<int>(edited.size()) + 1;
  end.item.lParam = info.item.lParam;
  // Here a nonzero reply means acceptance, the opposite of the begin notification. A refusal
  // leaves the old text, yet the function returns true because the edit ran to its end.
  if (NotifyParent(w, &end.hdr, LVN_ENDLABELEDITW) && Live(w) && l->Valid(row))
    l->rows[static_cast<size_t>(row)].texts[0] = edited;
  return true;
}

}  // namespace vantor::win::ui::detail

// ---- CListCtrl ----------------------------------------------------------------

IMPLEMENT_DYNAMIC(CListCtrl, CWnd)
IMPLEMENT_DYNAMIC(CHeaderCtrl, CWnd)

BOOL CListCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create(WC_LISTVIEWW, L"", style, rect, parent, id);
}
CImageList* CListCtrl::SetImageList(CImageList* list, int kind) {
  // The message returns the list that was set before, and a null argument removes the current one.
  return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(
      SendMessage(LVM_SETIMAGELIST, static_cast<WPARAM>(kind), reinterpret_cast<LPARAM>(list ? list->m_hImageList : nullptr))));
}
CImageList* CListCtrl::GetImageList(int kind) const {
  return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(SendMessage(LVM_GETIMAGELIST, static_cast<WPARAM>(kind))));
}
CHeaderCtrl* CListCtrl::GetHeaderCtrl() const {
  return static_cast<CHeaderCtrl*>(CWnd::FromHandle(reinterpret_cast<HWND>(SendMessage(LVM_GETHEADER))));
}
int CListCtrl::InsertColumn(int col, const LVCOLUMNW* column) {
  return static_cast<int>(SendMessage(LVM_INSERTCOLUMNW, static_cast<WPARAM>(col), reinterpret_cast<LPARAM>(column)));
}
int CListCtrl::InsertColumn(int col, LPCWSTR heading, int format, int width, int subItem) {
  LVCOLUMNW c{};
  c.mask = LVCF_TEXT | LVCF_FMT;
  c.pszText = const_cast<LPWSTR>(heading);
  c.fmt = format;
  // A width of -1 leaves LVCF_WIDTH out of the mask, so the new column keeps its default width of
  // 0.
  if (width != -1) {
    c.mask |= LVCF_WIDTH;
    c.cx = width;
  }
  if (subItem != -1) {
    c.mask |= LVCF_SUBITEM;
    c.iSubItem = subItem;
  }
  return InsertColumn(col, &c);
}
BOOL CListCtrl::GetColumn(int col, LVCOLUMNW* column) const {
  return static_cast<BOOL>(SendMessage(LVM_GETCOLUMNW, static_cast<WPARAM>(col), reinterpret_cast<LPARAM>(column)));
}
BOOL CListCtrl::SetColumn(int col, const LVCOLUMNW* column) {
  return static_cast<BOOL>(SendMessage(LVM_SETCOLUMNW, static_cast<WPARAM>(col), reinterpret_cast<LPARAM>(column)));
}
BOOL CListCtrl::GetColumnOrderArray(LPINT order, int count) const {
  // A negative count asks for all columns; the header supplies the number. The array must have
  // room for that many entries.
  if (count < 0) count = GetHeaderCtrl() ? GetHeaderCtrl()->GetItemCount() : 0;
  return static_cast<BOOL>(SendMessage(LVM_GETCOLUMNORDERARRAY, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(order)));
}
int CListCtrl::InsertItem(const LVITEMW* item) {
  return static_cast<int>(SendMessage(LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(item)));
}
int CListCtrl::InsertItem(int index, LPCWSTR text) {
  return InsertItem(LVIF_TEXT, index, text, 0, 0, 0, 0);
}
int CListCtrl::InsertItem(int index, LPCWSTR text, int image) {
  return InsertItem(LVIF_TEXT | LVIF_IMAGE, index, text, 0, 0, image, 0);
}
int CListCtrl::InsertItem(UINT mask, int index, LPCWSTR text, UINT state, UINT stateMask, int image,
                          LPARAM lParam) {
  LVITEMW item{};
  item.mask = mask;
  item.iItem = index;
  item.pszText = const_cast<LPWSTR>(text);
  item.state = state;
  item.stateMask = stateMask;
  item.iImage = image;
  item.lParam = lParam;
  return InsertItem(&item);
}
BOOL CListCtrl::GetItem(LVITEMW* item) const {
  return static_cast<BOOL>(SendMessage(LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(item)));
}
BOOL CListCtrl::SetItem(const LVITEMW* item) {
  return static_cast<BOOL>(SendMessage(LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(item)));
}
BOOL CListCtrl::SetItem(int index, int subItem, UINT mask, LPCWSTR text, int image, UINT state,
                        UINT stateMask, LPARAM lParam) {
  LVITEMW item{};
  item.mask = mask;
  item.iItem = index;
  item.iSubItem = subItem;
  item.pszText = const_cast<LPWSTR>(text);
  item.iImage = image;
  item.state = state;
  item.stateMask = stateMask;
  item.lParam = lParam;
  return SetItem(&item);
}
CString CListCtrl::GetItemText(int index, int subItem) const {
  // Text is cut at 4095 characters, as one place goes to the terminator.
  std::wstring buffer(4096, L'\0');
  int n = GetItemText(index, subItem, buffer.data(), static_cast<int>(buffer.size()));
  return CString(buffer.c_str(), n);
}
int CListCtrl::GetItemText(int index, int subItem, LPWSTR text, int max) const {
  LVITEMW item{};
  item.iSubItem = subItem;
  item.pszText = text;
  item.cchTextMax = max;
  return static_cast<int>(SendMessage(LVM_GETITEMTEXTW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)));
}
BOOL CListCtrl::SetItemText(int index, int subItem, LPCWSTR text) {
  LVITEMW item{};
  item.iSubItem = subItem;
  item.pszText = const_cast<LPWSTR>(text);
  return static_cast<BOOL>(SendMessage(LVM_SETITEMTEXTW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)));
}
DWORD_PTR CListCtrl::GetItemData(int index) const {
  // Zeroed first, so an invalid index yields 0, which looks the same as a row whose data is 0.
  LVITEMW item{};
  item.mask = LVIF_PARAM;
  item.iItem = index;
  GetItem(&item);
  return static_cast<DWORD_PTR>(item.lParam);
}
BOOL CListCtrl::SetItemData(int index, DWORD_PTR data) {
  // Sub-item 0 is required, because LVM_SETITEMW ignores LVIF_PARAM for the others.
  return SetItem(index, 0, LVIF_PARAM, nullptr, 0, 0, 0, static_cast<LPARAM>(data));
}
BOOL CListCtrl::SetItemState(int index, UINT state, UINT mask) {
  LVITEMW item{};
  item.state = state;
  item.stateMask = mask;
  return SetItemState(index, &item);
}
BOOL CListCtrl::SetItemState(int index, LVITEMW* item) {
  return static_cast<BOOL>(SendMessage(LVM_SETITEMSTATE, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(item)));
}
BOOL CListCtrl::GetCheck(int index) const {
  // The state image number sits in bits 12 to 15: a checked row has 0x2000, which shifts down to
  // 2.
  return (GetItemState(index, LVIS_STATEIMAGEMASK) >> 12) == 2 ? TRUE : FALSE;
}
BOOL CListCtrl::SetCheck(int index, BOOL check) {
  return SetItemState(index, INDEXTOSTATEIMAGEMASK(check ? 2u : 1u), LVIS_STATEIMAGEMASK);
}
POSITION CListCtrl::GetFirstSelectedItemPosition() const {
  int first = GetNextItem(-1, LVNI_SELECTED);
  // A position is the row index plus one, so row 0 is distinct from null and \"nothing selected\"
  // (-1) becomes null.
  return reinterpret_cast<POSITION>(static_cast<INT_PTR>(first + 1));
}
int CListCtrl::GetNextSelectedItem(POSITION& pos) const {
  int index = static_cast<int>(reinterpret_cast<INT_PTR>(pos)) - 1;
  // Looks one row ahead so that pos is null once the last selected row has been returned. With
  // rows 2 and 5 selected, pos goes 3, 6, null while the calls return 2 and 5. The caller must not
  // pass a null pos.
  int next = GetNextItem(index, LVNI_SELECTED);
  pos = reinterpret_cast<POSITION>(static_cast<INT_PTR>(next + 1));
  return index;
}
int CListCtrl::FindItem(LVFINDINFOW* find, int start) const {
  return static_cast<int>(SendMessage(LVM_FINDITEMW, static_cast<WPARAM>(start), reinterpret_cast<LPARAM>(find)));
}
int CListCtrl::HitTest(LVHITTESTINFO* info) const {
  return static_cast<int>(SendMessage(LVM_HITTEST, 0, reinterpret_cast<LPARAM>(info)));
}
int CListCtrl::HitTest(CPoint point, UINT* flags) const {
  LVHITTESTINFO info{};
  info.pt = point;
  int item = HitTest(&info);
  if (flags) *flags = info.flags;
  return item;
}
int CListCtrl::SubItemHitTest(LVHITTESTINFO* info) {
  return static_cast<int>(SendMessage(LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(info)));
}
BOOL CListCtrl::GetItemRect(int index, LPRECT rect, UINT code) const {
  // The code travels in the rectangle itself, so rect must not be null.
  rect->left = static_cast<LONG>(code);
  return static_cast<BOOL>(SendMessage(LVM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(rect)));
}
BOOL CListCtrl::GetSubItemRect(int index, int subItem, int area, CRect& rect) {
  // Input and output share rect: the handler reads the sub-item from top and the area from left,
  // then overwrites both.
  rect.top = subItem;
  rect.left = area;
  return static_cast<BOOL>(SendMessage(LVM_GETSUBITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rect)));
}
BOOL CListCtrl::EnsureVisible(int index, BOOL partialOK) {
  return static_cast<BOOL>(SendMessage(LVM_ENSUREVISIBLE, static_cast<WPARAM>(index), partialOK));
}
BOOL CListCtrl::Scroll(CSize size) {
  return static_cast<BOOL>(SendMessage(LVM_SCROLL, static_cast<WPARAM>(size.cx), size.cy));
}
CEdit* CListCtrl::EditLabel(int index) {
  SendMessage(LVM_EDITLABELW, static_cast<WPARAM>(index));
  // Editing happens without an edit window, so there is no control to return; the message only
  // lets the parent know.
  return nullptr;
}
CEdit* CListCtrl::GetEditControl() const { return nullptr; }
