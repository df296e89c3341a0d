// The "controls" line of a dialog block: what a script author needs to answer a
// dialog without reading its source.
#include <string>
#include <vector>

#include "controls_impl.h"
#include "win/ui/commctrl.h"
#include "win/ui/controls.h"
#include "win/ui/driver.h"

namespace vantor::win::ui {

namespace {

// A handle that FromHandle has no object for gives an empty string.
std::wstring TextOf(HWND h) {
  CString t;
  if (CWnd* w = CWnd::FromHandle(h)) w->GetWindowText(t);
  return t.str();
}

// Keeps a text on one line of the listing: CR is dropped, LF becomes a space and a quote is
// doubled, so a"b comes out as "a""b". Unquote in driver_script.cpp reads the same doubling back.
std::wstring Quoted(const std::wstring& text) {
  std::wstring out = L"\"";
  for (wchar_t c : text) {
    if (c == L'\r') continue;
    out += c == L'\n' ? L' ' : c;
    if (c == L'"') out += L'"';
  }
  return out + L"\"";
}

// Asks for the length first and sizes the buffer from it. A negative length means the control
// refused the index, which gives an empty string. The one extra character is room for the
// terminator, and the resize cuts it off again.
std::wstring ItemText(HWND h, UINT lengthMessage, UINT textMessage, LRESULT index) {
  const LRESULT length = detail::Send(h, lengthMessage, static_cast<WPARAM>(index));
  if (length < 0) return {};
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  detail::Send(h, textMessage, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<size_t>(length));
  return text;
}

// Kind, label and value as a user sees them; the label of a field is the
// static text that stands before it.
struct Shown {
  std::wstring kind, label, value;
};

Shown Describe(HWND h, const std::wstring& labelBefore) {
  const std::wstring& cls = h->className;
  Shown s;
  if (cls == L"Button") {
    // The button type is a number in the low style bits, not a set of flags, so it is masked out
    // and compared as a whole.
    const DWORD type = h->style & BS_TYPEMASK;
    s.label = TextOf(h);
    if (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE || type == BS_AUTO3STATE) {
      s.kind = L"check box";
      // The third state of a 3-state box is not BST_CHECKED, so it is listed as 0.
      s.value = detail::Send(h, BM_GETCHECK) == BST_CHECKED ? L"1" : L"0";
    } else if (type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON) {
      s.kind = L"radio button";
      s.value = detail::Send(h, BM_GETCHECK) == BST_CHECKED ? L"1" : L"0";
    } else if (type == BS_GROUPBOX) {
      s.kind = L"group box";
    } else {
      s.kind = L"button";
    }
  } else if (cls == L"Edit" || cls == L"RichEdit20W" || cls == L"RICHEDIT50W") {
    s.kind = (h->style & ES_READONLY) ? L"edit (read-only)" : L"edit";
    s.label = labelBefore;
    s.value = Quoted(TextOf(h));
  } else if (cls == L"ComboBox") {
    // CBS_DROPDOWNLIST is 3, both low bits set, while CBS_SIMPLE is 1 and CBS_DROPDOWN is 2.
    // Testing a single bit would mix them up.
    s.kind = (h->style & 0x3) == CBS_DROPDOWNLIST ? L"drop-down list" : L"combo box";
    s.label = labelBefore;
    const LRESULT count = detail::Send(h, CB_GETCOUNT);
    const LRESULT at = detail::Send(h, CB_GETCURSEL);
    // With no entry selected, a combo box can still hold typed text, so its window text is shown.
    // A drop-down list has none and shows empty quotes.
    const std::wstring selected =
        at >= 0 ? ItemText(h, CB_GETLBTEXTLEN, CB_GETLBTEXT, at) : (s.kind == L"combo box" ? TextOf(h) : L"");
    s.value = Quoted(selected) + L" of " + std::to_wstring(count) + L" entries";
  } else if (cls == L"ListBox") {
    s.kind = L"list box";
    s.label = labelBefore;
    const LRESULT at = detail::Send(h, LB_GETCURSEL);
    s.value = Quoted(at >= 0 ? ItemText(h, LB_GETTEXTLEN, LB_GETTEXT, at) : L"") + L" of " +
              std::to_wstring(detail::Send(h, LB_GETCOUNT)) + L" entries";
  } else if (cls == L"SysListView32") {
    s.kind = L"list view";
    s.label = labelBefore;
    s.value = std::to_wstring(detail::Send(h, LVM_GETITEMCOUNT)) + L" rows";
  } else if (cls == L"SysTabControl32") {
    s.kind = L"tab control";
    s.value = L"page " + std::to_wstring(detail::Send(h, TCM_GETCURSEL));
  } else if (cls == L"Static") {
    s.kind = L"static";
    s.label = TextOf(h);
  } else {
    // A class not handled above is listed under its own class name.
    s.kind = cls;
    s.label = TextOf(h);
  }
  return s;
}

}  // namespace

std::wstring DialogDriver::ListControls(const DialogUser& user) {
  std::wstring out = L"\nDialog " + std::to_wstring(user.TemplateId()) + L" " + Quoted(user.Caption().str()) +
                     L", its controls (id, kind, label, value):\n";
  // Without a live window the result is the heading alone.
  HWND root = detail::Live(user.Window().m_hWnd);
  if (!root) return out;
  // Depth first in creation order, so each field follows its label.
  std::vector<HWND> stack(root->children.rbegin(), root->children.rend());
  std::wstring labelBefore;
  while (!stack.empty()) {
    HWND h = stack.back();
    stack.pop_back();
    // Children go on in reverse so the first one is popped next. With A holding A1, and B after A,
    // the order is A, A1, B.
    stack.insert(stack.end(), h->children.rbegin(), h->children.rend());
    const bool isStaticText = h->className == L"Static";
    // Statics without an id of their own (IDC_STATIC) are labels, not controls.
    if (h->id == 0 || h->id == -1 || h->id == 0xFFFF) {
      // Other controls without an id leave the pending label alone; their children are already on
      // the stack and still get listed.
      if (isStaticText) labelBefore = TextOf(h);
      continue;
    }
    const Shown s = Describe(h, labelBefore);
    out += L"  " + std::to_wstring(h->id) + L"  " + s.kind;
    if (!s.label.empty()) out += L"  " + Quoted(s.label);
    // An empty edit still prints = "", because its value holds the quotes.
    if (!s.value.empty()) out += L"  = " + s.value;
    if (!IsWindowVisible(h)) out += L"  hidden";
    else if (!IsWindowEnabled(h)) out += L"  disabled";
    out += L"\n";
    // A label serves one control only. A static with an id is listed and also labels the control
    // after it.
    labelBefore = isStaticText ? s.label : L"";
  }
  return out;
}

}  // namespace vantor::win::ui
