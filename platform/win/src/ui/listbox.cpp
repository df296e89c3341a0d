// List boxes: single or multiple selection, sorted or in insertion order.
#include <algorithm>

#include "controls_impl.h"
#include "win/text.h"
#include "win/ui/controls.h"

namespace vantor::win::ui::detail {
namespace {

// Implements the list box control and its CListBox wrapper. The wrapper packs its arguments into
// LB_ messages, and ListBox::Handle answers them from one vector of items plus the current index.
// In single selection the current index and the selected flags are changed together; in multiple
// selection the flags hold the selection and the index is only the caret. UserSelectListBoxItem
// plays the part of a mouse click: it moves the focus, changes the selection and then tells the
// parent, which a plain LB_SETCURSEL or LB_SETSEL does not do.
struct Item {
  std::wstring text;
  DWORD_PTR data = 0;
  bool selected = false;
};

// Both multiple-selection styles are treated alike, so with either one a user's click toggles the
// item.
bool Multi(HWND w) { return (w->style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0; }

class ListBox : public Behaviour {
 public:
  std::vector<Item> items;
  int cursel = -1;  // single selection; the caret for multiple selection
  int top = 0;

  int Insert(int at, const std::wstring& text) {
    // A position outside the list means the end, so -1 appends. The position really used goes back
    // to the caller.
    if (at < 0 || at > static_cast<int>(items.size())) at = static_cast<int>(items.size());
    items.insert(items.begin() + at, Item{text, 0, false});
    // Keeps cursel on the same item when one is put before it: with cursel 2, an insert at 1 or at
    // 2 moves it to 3, and an insert at 3 leaves it. An empty selection (-1) is never at or past a
    // position, so it stays -1.
    if (cursel >= at) ++cursel;
    return at;
  }

  bool Handle(HWND w, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override {
    result = 0;
    auto text = [&] { return lParam ? std::wstring(reinterpret_cast<LPCWSTR>(lParam)) : std::wstring(); };
    // The cast through INT_PTR keeps negative arguments: a caller's -1 arrives as a WPARAM with
    // all bits set and becomes -1 again here.
    const int index = static_cast<int>(static_cast<INT_PTR>(wParam));
    auto valid = [&](int i) { return i >= 0 && i < static_cast<int>(items.size()); };
    switch (message) {
      case LB_ADDSTRING: {
        std::wstring t = text();
        result = Insert(w->style & LBS_SORT ? SortedPosition(items, t) : static_cast<int>(items.size()), t);
        w->invalid = true;
        return true;
      }
      // LBS_SORT is not consulted here, unlike in LB_ADDSTRING: the caller's position wins even in
      // a sorted list.
      case LB_INSERTSTRING:
        result = Insert(index, text());
        w->invalid = true;
        return true;
      case LB_DELETESTRING:
        if (!valid(index)) {
          result = LB_ERR;
          return true;
        }
        items.erase(items.begin() + index);
        // Deleting the current item leaves no current item; deleting an earlier one shifts the
        // index down, so that 4 becomes 3 and still names the same text.
        if (cursel == index) cursel = -1;
        else if (cursel > index) --cursel;
        result = static_cast<LRESULT>(items.size());
        return true;
      case LB_RESETCONTENT:
        items.clear();
        cursel = -1;
        top = 0;
        return true;
      case LB_GETCOUNT:
        result = static_cast<LRESULT>(items.size());
        return true;
      case LB_SETCURSEL:
        if (Multi(w)) {
          result = LB_ERR;
          return true;
        }
        // Clearing all flags before setting one keeps at most one item selected. An invalid index
        // such as -1 therefore removes the selection, and the answer is LB_ERR even though the
        // removal took place.
        for (Item& i : items) i.selected = false;
        cursel = valid(index) ? index : -1;
        if (cursel >= 0) items[static_cast<size_t>(cursel)].selected = true;
        result = valid(index) ? index : LB_ERR;
        return true;
      case LB_GETCURSEL:
        result = cursel;
        return true;
      case LB_SETSEL: {
        // The arguments are the other way round from the other item messages: lParam holds the
        // index and wParam the new state. Index -1 applies the state to all items and leaves the
        // caret where it was.
        int at = static_cast<int>(lParam);
        if (!Multi(w)) {
          result = LB_ERR;
          return true;
        }
        if (at == -1) {
          for (Item& i : items) i.selected = wParam != 0;
        } else if (valid(at)) {
          items[static_cast<size_t>(at)].selected = wParam != 0;
          cursel = at;
        } else {
          result = LB_ERR;
        }
        return true;
      }
      case LB_GETSEL:
        result = valid(index) ? (items[static_cast<size_t>(index)].selected ? 1 : 0) : LB_ERR;
        return true;
      case LB_GETSELCOUNT:
        result = Multi(w) ? std::count_if(items.begin(), items.end(), [](const Item& i) { return i.selected; })
                          : LB_ERR;
        return true;
      case LB_GETSELITEMS: {
        auto* out = reinterpret_cast<int*>(lParam);
        int n = 0;
        // For this message wParam is the capacity of the caller's array, not an item index. With
        // items 1, 4 and 6 selected and a capacity of 2, the array receives 1 and 4 and the result
        // is 2.
        for (int k = 0; k < static_cast<int>(items.size()) && n < index; ++k)
          if (items[static_cast<size_t>(k)].selected) out[n++] = k;
        result = n;
        return true;
      }
      case LB_GETTEXT:
        if (!valid(index)) {
          result = LB_ERR;
          return true;
        }
        result = CopyItemText(items[static_cast<size_t>(index)].text, lParam);
        return true;
      case LB_GETTEXTLEN:
        result = valid(index) ? static_cast<LRESULT>(items[static_cast<size_t>(index)].text.size()) : LB_ERR;
        return true;
      case LB_FINDSTRING:
      case LB_FINDSTRINGEXACT:
        result = FindItem(items, index, text(), message == LB_FINDSTRINGEXACT);
        return true;
      case LB_SELECTSTRING: {
        int found = FindItem(items, index, text(), false);
        // Only a single-selection list selects the match; a multiple-selection list just reports
        // where it is. The nested call writes to result too, so result is set again afterwards.
        if (found != LB_ERR && !Multi(w)) Handle(w, LB_SETCURSEL, static_cast<WPARAM>(found), 0, result);
        result = found;
        return true;
      }
      case LB_GETITEMDATA:
        result = valid(index) ? static_cast<LRESULT>(items[static_cast<size_t>(index)].data) : LB_ERR;
        return true;
      case LB_SETITEMDATA:
        if (valid(index)) items[static_cast<size_t>(index)].data = static_cast<DWORD_PTR>(lParam);
        result = valid(index) ? 0 : LB_ERR;
        return true;
      case LB_GETTOPINDEX:
        result = top;
        return true;
      case LB_SETTOPINDEX:
        if (valid(index)) top = index;
        result = valid(index) ? 0 : LB_ERR;
        return true;
      case WM_SETFOCUS:
        if (w->style & LBS_NOTIFY) NotifyParent(w, LBN_SETFOCUS);
        return true;
      case WM_KILLFOCUS:
        if (w->style & LBS_NOTIFY) NotifyParent(w, LBN_KILLFOCUS);
        return true;
      case WM_GETDLGCODE:
        result = DLGC_WANTARROWS | DLGC_WANTCHARS;
        return true;
      case WM_PAINT:
        PaintBackground(w, WM_CTLCOLORLISTBOX);
        return true;
      default:
        return false;
    }
  }
};

}  // namespace

std::unique_ptr<Behaviour> MakeListBox(DWORD) { return std::make_unique<ListBox>(); }

int ListBoxCount(HWND w) {
  auto* l = StateOf<ListBox>(w);
  return l ? static_cast<int>(l->items.size()) : 0;
}

bool UserSelectListBoxItem(HWND w, int index, bool doubleClick) {
  auto* l = StateOf<ListBox>(w);
  if (!l || index < 0 || index >= static_cast<int>(l->items.size())) return false;
  // Moving the focus can run handlers of the program that destroy the list, hence the Live test
  // before the window is used again.
  MoveFocus(w);
  if (!Live(w)) return false;
  if (Multi(w)) {
    l->items[static_cast<size_t>(index)].selected = !l->items[static_cast<size_t>(index)].selected;
    l->cursel = index;
  } else {
    LRESULT ignored;
    l->Handle(w, LB_SETCURSEL, static_cast<WPARAM>(index), 0, ignored);
  }
  w->invalid = true;
  if (w->style & LBS_NOTIFY) {
    // The selection is already changed when the parent hears of it, so its handler reads the new
    // state. A double click sends LBN_SELCHANGE first and LBN_DBLCLK second, the latter only if
    // the window outlived the first handler.
    NotifyParent(w, LBN_SELCHANGE);
    if (doubleClick && Live(w)) NotifyParent(w, LBN_DBLCLK);
  }
  return true;
}

}  // namespace vantor::win::ui::detail

IMPLEMENT_DYNAMIC(CListBox, CWnd)

BOOL CListBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create(L"ListBox", L"", style, rect, parent, id);
}
int CListBox::GetSelItems(int max, LPINT items) const {
  return static_cast<int>(SendMessage(LB_GETSELITEMS, static_cast<WPARAM>(max), reinterpret_cast<LPARAM>(items)));
}
int CListBox::AddString(LPCWSTR text) {
  return static_cast<int>(SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)));
}
int CListBox::InsertString(int index, LPCWSTR text) {
  return static_cast<int>(SendMessage(LB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text)));
}
int CListBox::GetText(int index, LPWSTR text) const {
  return static_cast<int>(SendMessage(LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text)));
}
void CListBox::GetText(int index, CString& text) const {
  int n = GetTextLen(index);
  // LB_ERR is negative, so a bad index ends here with an empty string and never reaches the size
  // calculation.
  if (n < 0) {
    text.Empty();
    return;
  }
  // One character more than the text length leaves room for the terminator.
  std::wstring buffer(static_cast<size_t>(n) + 1, L'\0');
  GetText(index, buffer.data());
  text = CString(buffer.c_str(), n);
}
int CListBox::FindString(int startAfter, LPCWSTR text) const {
  return static_cast<int>(SendMessage(LB_FINDSTRING, static_cast<WPARAM>(startAfter), reinterpret_cast<LPARAM>(text)));
}
int CListBox::FindStringExact(int startAfter, LPCWSTR text) const {
  return static_cast<int>(SendMessage(LB_FINDSTRINGEXACT, static_cast<WPARAM>(startAfter), reinterpret_cast<LPARAM>(text)));
}
int CListBox::SelectString(int startAfter, LPCWSTR text) {
  return static_cast<int>(SendMessage(LB_SELECTSTRING, static_cast<WPARAM>(startAfter), reinterpret_cast<LPARAM>(text)));
}
DWORD_PTR CListBox::GetItemData(int index) const {
  return static_cast<DWORD_PTR>(SendMessage(LB_GETITEMDATA, static_cast<WPARAM>(index)));
}
int CListBox::SetItemData(int index, DWORD_PTR data) {
  return static_cast<int>(SendMessage(LB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(data)));
}
