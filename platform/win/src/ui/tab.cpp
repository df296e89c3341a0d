// Tab controls. Fixed geometry: each tab is (characters x average width +
// 12) wide and tmHeight + 8 high, in one row from the left; the display area
// is the client rectangle below the tabs, inset by 4 pixels.
#include <algorithm>

#include "controls_impl.h"
#include "win/text.h"
#include "win/ui/controls.h"

namespace vantor::win::ui::detail {
namespace {

// Keeps the tabs of a tab control and the index of the selected one, and answers the TCM_ messages
// that read or change them. CTabCtrl is a thin wrapper that turns calls into those messages, which
// reach TabControl::Handle through the window's default handling. A mouse click goes through
// UserSelectTab, which asks the parent before it changes the selection, while TCM_SETCURSEL
// changes it without notifying anyone. ItemRect supplies the rectangles for both TCM_GETITEMRECT
// and the click test, so the two agree on where a tab lies.
struct Tab {
  std::wstring text;
  LPARAM param = 0;
};

class TabControl : public Behaviour {
 public:
  std::vector<Tab> tabs;
  // -1 while there are no tabs: the first insert selects tab 0, and removing the last remaining
  // tab brings -1 back.
  int cursel = -1;

  static int Height(HWND w) { return WindowMetrics(w).tmHeight + 8; }

  // index must be valid, since tabs[index] is read unchecked. With an average width of 6, a first
  // tab of 4 characters spans x 2 to 38 (4 * 6 + 12 = 36 wide) and the next one starts at 38.
  RECT ItemRect(HWND w, int index) const {
    const int avg = WindowMetrics(w).tmAveCharWidth;
    int x = 2;
    for (int k = 0; k < index; ++k) x += static_cast<int>(tabs[static_cast<size_t>(k)].text.size()) * avg + 12;
    int width = static_cast<int>(tabs[static_cast<size_t>(index)].text.size()) * avg + 12;
    return RECT{x, 2, x + width, 2 + Height(w)};
  }

  bool Handle(HWND w, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override {
    result = 0;
    // The index is signed, so the cast through INT_PTR keeps -1 negative and valid() can reject
    // it.
    const int index = static_cast<int>(static_cast<INT_PTR>(wParam));
    auto valid = [&](int i) { return i >= 0 && i < static_cast<int>(tabs.size()); };
    switch (message) {
      case TCM_INSERTITEMW: {
        auto* item = reinterpret_cast<TCITEMW*>(lParam);
        // Positions out of range are pulled to the nearest end: with 3 tabs, 99 inserts at 3 and
        // -1 at 0.
        int at = std::clamp(index, 0, static_cast<int>(tabs.size()));
        Tab t;
        if (item && (item->mask & TCIF_TEXT) && item->pszText) t.text = item->pszText;
        if (item && (item->mask & TCIF_PARAM)) t.param = item->lParam;
        tabs.insert(tabs.begin() + at, t);
        // An insert at or before the selected tab moves that tab one place on, and the index
        // follows it: cursel 1 with at 0 gives 2.
        if (cursel >= at) ++cursel;
        if (cursel < 0) cursel = 0;
        result = at;
        return true;
      }
      case TCM_SETITEMW:
      case TCM_GETITEMW: {
        auto* item = reinterpret_cast<TCITEMW*>(lParam);
        if (!valid(index) || !item) {
          result = FALSE;
          return true;
        }
        Tab& t = tabs[static_cast<size_t>(index)];
        if (message == TCM_SETITEMW) {
          if ((item->mask & TCIF_TEXT) && item->pszText) t.text = item->pszText;
          if (item->mask & TCIF_PARAM) t.param = item->lParam;
        } else {
          if ((item->mask & TCIF_TEXT) && item->pszText && item->cchTextMax > 0) {
            // cchTextMax counts the terminator: with room for 4, "General" is cut to "Gen" and the
            // null goes to position 3.
            size_t n = std::min<size_t>(t.text.size(), static_cast<size_t>(item->cchTextMax - 1));
            std::copy_n(t.text.begin(), n, item->pszText);
            item->pszText[n] = L'\0';
          }
          if (item->mask & TCIF_PARAM) item->lParam = t.param;
        }
        result = TRUE;
        return true;
      }
      case TCM_DELETEITEM:
        if (!valid(index)) return true;
        tabs.erase(tabs.begin() + index);
        // Pulls back an index that now lies past the end; removing the only tab leaves size 0 and
        // so -1.
        if (cursel >= static_cast<int>(tabs.size())) cursel = static_cast<int>(tabs.size()) - 1;
        result = TRUE;
        return true;
      case TCM_DELETEALLITEMS:
        tabs.clear();
        cursel = -1;
        result = TRUE;
        return true;
      case TCM_GETITEMCOUNT:
        result = static_cast<LRESULT>(tabs.size());
        return true;
      case TCM_GETCURSEL:
      case TCM_GETCURFOCUS:
        result = cursel;
        return true;
      case TCM_SETCURSEL:
      case TCM_SETCURFOCUS:
        // The answer is the previous selection, so it is read before cursel changes. An invalid
        // index leaves the selection alone and answers -1.
        result = cursel;
        if (valid(index)) cursel = index;
        else result = -1;
        w->invalid = true;
        return true;
      case TCM_GETITEMRECT:
        if (!valid(index) || !lParam) return true;
        *reinterpret_cast<RECT*>(lParam) = ItemRect(w, index);
        result = TRUE;
        return true;
      case TCM_ADJUSTRECT: {
        auto* r = reinterpret_cast<RECT*>(lParam);
        const int h = Height(w);
        // A non-zero wParam turns a display area into the rectangle of the whole control, zero
        // does the reverse. With h = 24 the top moves by 28 and the other sides by 4.
        if (wParam) {
          r->left -= 4, r->right += 4, r->bottom += 4, r->top -= h + 4;
        } else {
          r->left += 4, r->right -= 4, r->bottom -= 4, r->top += h + 4;
        }
        return true;
      }
      case WM_LBUTTONDOWN: {
        POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        for (int k = 0; k < static_cast<int>(tabs.size()); ++k)
          if (CRect(ItemRect(w, k)).PtInRect(p)) {
            // Takes the user's path so that the parent is asked and told. The tab rectangles don't
            // overlap, so the search can stop at the first hit.
            UserSelectTab(w, k);
            break;
          }
        return true;
      }
      case WM_GETDLGCODE:
        result = DLGC_WANTARROWS;
        return true;
      default:
        return false;
    }
  }
};

}  // namespace

std::unique_ptr<Behaviour> MakeTab(DWORD) { return std::make_unique<TabControl>(); }

// Returns true without any notification when the tab is already selected, and false for a bad
// index, a refusal by the parent or a control destroyed while the parent was asked.
bool UserSelectTab(HWND w, int index) {
  auto* t = StateOf<TabControl>(w);
  if (!t || index < 0 || index >= static_cast<int>(t->tabs.size())) return false;
  if (index == t->cursel) return true;
  NMHDR header{};
  if (NotifyParent(w, &header, TCN_SELCHANGING)) return false;  // refused
  // The parent's handler may have destroyed the control; the selection then stays as it was and
  // TCN_SELCHANGE is not sent.
  if (!Live(w)) return false;
  // The new index is in place before TCN_SELCHANGE, so a parent that asks for the selection in its
  // handler gets the new tab.
  t->cursel = index;
  w->invalid = true;
  NMHDR changed{};
  NotifyParent(w, &changed, TCN_SELCHANGE);
  return true;
}

// Gives the first match when several tabs share a text, and -1 when there is none.
int TabFind(HWND w, const std::wstring& text) {
  auto* t = StateOf<TabControl>(w);
  if (!t) return -1;
  for (int k = 0; k < static_cast<int>(t->tabs.size()); ++k)
    if (CompareNoCase(t->tabs[static_cast<size_t>(k)].text, text) == 0) return k;
  return -1;
}

}  // namespace vantor::win::ui::detail

IMPLEMENT_DYNAMIC(CTabCtrl, CWnd)

BOOL CTabCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create(WC_TABCONTROLW, L"", style, rect, parent, id);
}
LONG CTabCtrl::InsertItem(int index, LPCWSTR text) {
  TCITEMW item{};
  // Only the text bit is set, so the new tab keeps a param of 0. The insert just reads the text,
  // which is why casting away const does no harm.
  item.mask = TCIF_TEXT;
  item.pszText = const_cast<LPWSTR>(text);
  return InsertItem(index, &item);
}
LONG CTabCtrl::InsertItem(int index, TCITEMW* item) {
  return static_cast<LONG>(SendMessage(TCM_INSERTITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(item)));
}
BOOL CTabCtrl::GetItem(int index, TCITEMW* item) const {
  return static_cast<BOOL>(SendMessage(TCM_GETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(item)));
}
BOOL CTabCtrl::SetItem(int index, TCITEMW* item) {
  return static_cast<BOOL>(SendMessage(TCM_SETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(item)));
}
