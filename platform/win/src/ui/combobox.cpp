// Combo boxes: simple, drop-down (editable) and drop-down list; sorted or in
// insertion order; item data; prefix and exact searches ignoring case.
#include <algorithm>

#include "controls_impl.h"
#include "win/text.h"
#include "win/ui/controls.h"

namespace vantor::win::ui::detail {
namespace {

struct Item {
  std::wstring text;
  DWORD_PTR data = 0;
};

// The low two bits hold the combo box type as a number, not as separate flags: CBS_DROPDOWNLIST is
// 3, CBS_SIMPLE 1 and CBS_DROPDOWN 2. Testing a single bit would mix them up.
bool IsList(HWND w) { return (w->style & 0x3) == CBS_DROPDOWNLIST; }

// The window's text serves as the edit field, while the chosen entry is kept apart as an index, -1
// for none. Code that adds or removes items must therefore adjust the index too.
class ComboBox : public Behaviour {
 public:
  std::vector<Item> items;
  int cursel = -1;
  bool dropped = false;
  // Stays 0 until set; answers use the control's own width whenever that is larger.
  int droppedWidth = 0;
  TextEditState edit;

  // Takes an index out of range as "no choice" and empties the text. The whole new text is
  // selected, so typing replaces it. No notification is sent: messages from the program stay
  // silent, and the paths for user input notify by themselves.
  void Select(HWND w, int index) {
    cursel = index >= 0 && index < static_cast<int>(items.size()) ? index : -1;
    w->text = cursel >= 0 ? items[static_cast<size_t>(cursel)].text : L"";
    edit.selStart = 0, edit.selEnd = static_cast<int>(w->text.size());
    w->invalid = true;
  }

  // Typing in the edit field leaves no list entry chosen (GetCurSel answers
  // CB_ERR), unless the list is dropped down: then the first entry the text
  // begins is chosen, as the host's combo box does.
  void Edited(HWND w) {
    w->invalid = true;
    // With "Wall" and "Window" in the open list, typing "wi" chooses entry 1. The text stays as
    // typed, which is why Select is not used here.
    cursel = dropped && !w->text.empty() ? FindItem(items, -1, w->text, false) : -1;
    NotifyParent(w, CBN_EDITUPDATE);
    // The handler of the first notification may destroy the window, so the second needs the check.
    if (Live(w)) NotifyParent(w, CBN_EDITCHANGE);
  }

  // A position out of range, such as -1, appends. The chosen index moves along so that it keeps
  // naming the same entry: with entry 2 chosen, an insertion at 1 makes it 3. Returns the position
  // used.
  int Insert(HWND w, int at, const std::wstring& text) {
    if (at < 0 || at > static_cast<int>(items.size())) at = static_cast<int>(items.size());
    items.insert(items.begin() + at, Item{text, 0});
    if (cursel >= at) ++cursel;
    w->invalid = true;
    return at;
  }

  bool Handle(HWND w, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override {
    result = 0;
    auto text = [&] { return lParam ? std::wstring(reinterpret_cast<LPCWSTR>(lParam)) : std::wstring(); };
    // Goes through the signed type so that a -1 passed by the caller arrives as -1.
    auto index = static_cast<int>(static_cast<INT_PTR>(wParam));
    auto valid = [&](int i) { return i >= 0 && i < static_cast<int>(items.size()); };
    switch (message) {
      case CB_ADDSTRING: {
        std::wstring t = text();
        // Only CB_ADDSTRING respects CBS_SORT; CB_INSERTSTRING uses the given position even in a
        // sorted box. SortedPosition relies on the items being in order, so mixing the two can put
        // later strings in unexpected places.
        result = Insert(w, w->style & CBS_SORT ? SortedPosition(items, t) : static_cast<int>(items.size()), t);
        return true;
      }
      case CB_INSERTSTRING:
        result = Insert(w, index, text());
        return true;
      case CB_DELETESTRING:
        if (!valid(index)) {
          result = CB_ERR;
          return true;
        }
        items.erase(items.begin() + index);
        // Removing the chosen entry also clears the choice and the text. Removing an earlier one
        // moves the index down, so the same entry stays chosen.
        if (cursel == index) Select(w, -1);
        else if (cursel > index) --cursel;
        result = static_cast<LRESULT>(items.size());
        return true;
      case CB_RESETCONTENT:
        items.clear();
        Select(w, -1);
        return true;
      case CB_GETCOUNT:
        result = static_cast<LRESULT>(items.size());
        return true;
      case CB_GETCURSEL:
        result = cursel;
        return true;
      case CB_SETCURSEL:
        Select(w, index);
        // Clearing the choice with -1 also answers CB_ERR, so that answer does not always mean a
        // mistake.
        result = valid(index) ? index : CB_ERR;
        return true;
      case CB_GETLBTEXT:
        if (!valid(index)) {
          result = CB_ERR;
          return true;
        }
        // The caller's buffer must have room for the text and its terminator; CB_GETLBTEXTLEN
        // gives the length without the terminator.
        result = CopyItemText(items[static_cast<size_t>(index)].text, lParam);
        return true;
      case CB_GETLBTEXTLEN:
        result = valid(index) ? static_cast<LRESULT>(items[static_cast<size_t>(index)].text.size()) : CB_ERR;
        return true;
      case CB_FINDSTRING:
      case CB_FINDSTRINGEXACT:
        // The search covers every entry once, ending with the one it started after: with three
        // entries and a start after 1, it tries 2, 0 and 1.
        result = FindItem(items, index, text(), message == CB_FINDSTRINGEXACT);
        return true;
      case CB_SELECTSTRING: {
        int found = FindItem(items, index, text(), false);
        // When nothing matches, the present choice and text stay as they are.
        if (found != CB_ERR) Select(w, found);
        result = found;
        return true;
      }
      case CB_GETITEMDATA:
        // Item data of -1 looks the same as CB_ERR, so callers that store such a value cannot tell
        // the two apart.
        result = valid(index) ? static_cast<LRESULT>(items[static_cast<size_t>(index)].data) : CB_ERR;
        return true;
      case CB_SETITEMDATA:
        if (valid(index)) items[static_cast<size_t>(index)].data = static_cast<DWORD_PTR>(lParam);
        result = valid(index) ? 0 : CB_ERR;
        return true;
      case CB_GETDROPPEDWIDTH:
        result = std::max<LRESULT>(droppedWidth, w->rect.right - w->rect.left);
        return true;
      case CB_SETDROPPEDWIDTH:
        droppedWidth = static_cast<int>(wParam);
        result = std::max<LRESULT>(droppedWidth, w->rect.right - w->rect.left);
        return true;
      case CB_SHOWDROPDOWN:
        // Only a real change is notified, so showing an open list again sends nothing.
        if ((wParam != 0) != dropped) {
          dropped = wParam != 0;
          NotifyParent(w, dropped ? CBN_DROPDOWN : CBN_CLOSEUP);
        }
        result = TRUE;
        return true;
      case CB_GETDROPPEDSTATE:
        result = dropped;
        return true;
      case CB_LIMITTEXT:
        // Zero lifts the limit to the largest value used here. The limit holds for typed
        // characters; text set by the program is not cut.
        edit.limit = wParam ? static_cast<UINT>(wParam) : 0x7FFFFFFE;
        result = TRUE;
        return true;
      case CB_GETEDITSEL:
        // Both positions are packed into 16 bits each, start in the low half and end in the high
        // half, so larger positions do not survive.
        result = MAKELONG(edit.selStart, edit.selEnd);
        return true;
      case CB_SETEDITSEL:
        // The halves are read as signed numbers, so 0xFFFF becomes -1, which EditSetSel takes as
        // "no selection" for the start and "to the end" for the end.
        EditSetSel(w->text, edit, static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        result = TRUE;
        return true;
      case WM_SETTEXT:
        if (IsList(w)) {
          // A drop-down list can show only its own entries, so setting its text means choosing the
          // entry that equals it apart from case. Without one, the message fails and nothing
          // changes.
          int found = FindItem(items, -1, text(), true);
          if (found == CB_ERR) {
            result = CB_ERR;
            return true;
          }
          Select(w, found);
        } else {
          w->text = text();
          edit.selStart = edit.selEnd = 0;
          w->invalid = true;
        }
        result = TRUE;
        return true;
      case WM_CHAR: {
        if (IsList(w)) {
          // Type-ahead: the next entry starting with the character.
          int found = FindItem(items, cursel, std::wstring(1, static_cast<wchar_t>(wParam)), false);
          // Repeating a letter walks through its entries: with "Arc", "Axis" and "Line", "a" leads
          // from 0 to 1 and then back to 0. A lone match finds itself again and is not notified.
          if (found != CB_ERR && found != cursel) {
            Select(w, found);
            NotifyParent(w, CBN_SELCHANGE);
          }
          return true;
        }
        // Style 0 means that no edit styles apply, so Return is refused along with the other
        // control characters, apart from backspace.
        if (EditChar(w->text, edit, static_cast<wchar_t>(wParam), 0)) Edited(w);
        return true;
      }
      case WM_KEYDOWN:
        if (wParam == VK_DELETE && !IsList(w) && EditDelete(w->text, edit)) Edited(w);
        return true;
      case WM_CLEAR:
        // The selection is tested first because EditDelete with a mere caret would remove the next
        // character.
        if (!IsList(w) && edit.selStart != edit.selEnd && EditDelete(w->text, edit)) Edited(w);
        return true;
      case EM_SETSEL:
        EditSetSel(w->text, edit, static_cast<int>(static_cast<INT_PTR>(wParam)), static_cast<int>(lParam));
        return true;
      case WM_SETFOCUS:
        NotifyParent(w, CBN_SETFOCUS);
        return true;
      case WM_KILLFOCUS:
        // An open list closes before the loss of focus is reported, and the handler of that first
        // notification may destroy the window.
        if (dropped) {
          dropped = false;
          NotifyParent(w, CBN_CLOSEUP);
        }
        if (Live(w)) NotifyParent(w, CBN_KILLFOCUS);
        return true;
      case WM_LBUTTONDOWN:
        MoveFocus(w);
        // The open state is read after the focus has moved, since focus handlers may have changed
        // it or destroyed the window.
        if (Live(w)) Send(w, CB_SHOWDROPDOWN, !dropped, 0);
        return true;
      case WM_GETDLGCODE:
        // Asks the dialog for characters and arrow keys, which would otherwise serve to move
        // between controls.
        result = DLGC_WANTCHARS | DLGC_WANTARROWS;
        return true;
      case WM_PAINT:
        PaintBackground(w, IsList(w) ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT);
        if (Live(w)) Record(w, DrawOp{L"text", ClientRect(w), w->text, 0, 0});
        return true;
      default:
        return false;
    }
  }
};

}  // namespace

std::unique_ptr<Behaviour> MakeComboBox(DWORD) { return std::make_unique<ComboBox>(); }

// Answers 0 for a null window or one that is not a combo box, as well as for an empty list.
int ComboCount(HWND w) {
  auto* c = StateOf<ComboBox>(w);
  return c ? static_cast<int>(c->items.size()) : 0;
}

// Plays the whole gesture: focus, open list, choice, closed list. The parent hears CBN_DROPDOWN if
// the list was closed, then CBN_SELCHANGE, CBN_SELENDOK and CBN_CLOSEUP. False means that the
// index was invalid or the window vanished before the choice was made.
bool UserSelectComboItem(HWND w, int index) {
  auto* c = StateOf<ComboBox>(w);
  if (!c || index < 0 || index >= static_cast<int>(c->items.size())) return false;
  MoveFocus(w);
  if (!Live(w)) return false;
  Send(w, CB_SHOWDROPDOWN, TRUE, 0);
  // The state object belongs to the window, so the pointer to it may be used only while the window
  // lives; handlers have run since it was fetched.
  if (!Live(w)) return false;
  c->Select(w, index);
  NotifyParent(w, CBN_SELCHANGE);
  if (Live(w)) NotifyParent(w, CBN_SELENDOK);
  if (Live(w)) Send(w, CB_SHOWDROPDOWN, FALSE, 0);
  return true;
}

}  // namespace vantor::win::ui::detail

IMPLEMENT_DYNAMIC(CComboBox, CWnd)

BOOL CComboBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create(L"ComboBox", L"", style, rect, parent, id);
}
int CComboBox::AddString(LPCWSTR text) {
  return static_cast<int>(SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)));
}
int CComboBox::InsertString(int index, LPCWSTR text) {
  return static_cast<int>(SendMessage(CB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text)));
}
int CComboBox::GetLBText(int index, LPWSTR text) const {
  return static_cast<int>(SendMessage(CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text)));
}
// Asks for the length first and sizes the buffer with one more element for the terminator. An
// invalid index empties the caller's string instead of leaving its old content.
void CComboBox::GetLBText(int index, CString& text) const {
  int n = GetLBTextLen(index);
  if (n < 0) {
    text.Empty();
    return;
  }
  std::wstring buffer(static_cast<size_t>(n) + 1, L'\0');
  GetLBText(index, buffer.data());
  text = CString(buffer.c_str(), n);
}
int CComboBox::GetLBTextLen(int index) const {
  return static_cast<int>(SendMessage(CB_GETLBTEXTLEN, static_cast<WPARAM>(index)));
}
int CComboBox::FindString(int startAfter, LPCWSTR text) const {
  return static_cast<int>(SendMessage(CB_FINDSTRING, static_cast<WPARAM>(startAfter), reinterpret_cast<LPARAM>(text)));
}
int CComboBox::FindStringExact(int startAfter, LPCWSTR text) const {
  return static_cast<int>(SendMessage(CB_FINDSTRINGEXACT, static_cast<WPARAM>(startAfter), reinterpret_cast<LPARAM>(text)));
}
int CComboBox::SelectString(int startAfter, LPCWSTR text) {
  return static_cast<int>(SendMessage(CB_SELECTSTRING, static_cast<WPARAM>(startAfter), reinterpret_cast<LPARAM>(text)));
}
DWORD_PTR CComboBox::GetItemData(int index) const {
  // An invalid index gives CB_ERR converted to unsigned, the largest DWORD_PTR value.
  return static_cast<DWORD_PTR>(SendMessage(CB_GETITEMDATA, static_cast<WPARAM>(index)));
}
int CComboBox::SetItemData(int index, DWORD_PTR data) {
  return static_cast<int>(SendMessage(CB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(data)));
}
