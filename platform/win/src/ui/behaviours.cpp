// Window classes: which behaviour a class name gets, and what they share.
#include <algorithm>
#include <cstring>

#include "controls_impl.h"
#include "gdi_impl.h"
#include "win/clipboard.h"
#include "win/text.h"

namespace vantor::win::ui::detail {

// Matches without regard to case and returns the table's own spelling, so later code may compare
// class names exactly: "BUTTON" comes back as "Button", which the radio button code tests with ==.
// A name that matches nothing comes back unchanged.
std::wstring CanonicalClassName(const std::wstring& name) {
  static const wchar_t* const known[] = {
      L"Button", L"Edit", L"Static", L"ComboBox", L"ListBox", L"ScrollBar",
      L"SysListView32", L"SysHeader32", L"SysTabControl32", L"msctls_progress32",
      L"tooltips_class32", L"RichEdit20W", L"RICHEDIT50W", L"msctls_updown32",
      L"msctls_trackbar32", L"SysTreeView32", L"SysDateTimePick32", L"#32770"};
  for (const wchar_t* k : known)
    if (CompareNoCase(name, k) == 0) return k;
  // The older rich edit names share one behaviour, so "richedit20a" and "RichEdit" both become
  // RichEdit20W.
  if (CompareNoCase(name, L"RichEdit20A") == 0 || CompareNoCase(name, L"RichEdit") == 0) return L"RichEdit20W";
  return name;
}

// Looks the class up in the table and passes the style to its maker. The result is null for a
// class without a maker, which includes some that CanonicalClassName knows, such as ScrollBar and
// SysTreeView32, so callers must expect null.
std::unique_ptr<Behaviour> MakeBehaviour(const std::wstring& className, DWORD style) {
  struct Maker {
    const wchar_t* name;
    std::unique_ptr<Behaviour> (*make)(DWORD);
  };
  static const Maker makers[] = {
      {L"Button", MakeButton},           {L"Static", MakeStatic},
      {L"Edit", MakeEdit},               {L"RichEdit20W", MakeRichEdit},
      {L"RICHEDIT50W", MakeRichEdit},    {L"ComboBox", MakeComboBox},
      {L"ListBox", MakeListBox},         {L"SysListView32", MakeListView},
      {L"SysHeader32", MakeHeader},      {L"SysTabControl32", MakeTab},
      {L"msctls_progress32", MakeProgress}, {L"tooltips_class32", MakeToolTip},
      {L"#32770", MakeDialogWindow}};
  for (const Maker& m : makers)
    if (CompareNoCase(className, m.name) == 0) return m.make(style);
  return nullptr;
}

// Keeps 0 <= selStart <= selEnd <= length. A start of -1 drops the selection and leaves the caret
// at its old end; a negative or too large end means the end of the text. With five characters, (0,
// -1) selects 0 to 5 and (4, 2) selects 2 to 4.
void EditSetSel(const std::wstring& text, TextEditState& s, int start, int end) {
  const int n = static_cast<int>(text.size());
  if (start == -1) {
    s.selStart = s.selEnd = std::clamp(s.selEnd, 0, n);
    return;
  }
  if (end < 0 || end > n) end = n;
  start = std::clamp(start, 0, n);
  s.selStart = std::min(start, end);
  s.selEnd = std::max(start, end);
}

// Removes the selection or, with only a caret, the character after it. The positions are clamped
// first because the text may have become shorter since they were set. False means the caret stood
// at the end and nothing changed.
bool EditDelete(std::wstring& text, TextEditState& s) {
  const int n = static_cast<int>(text.size());
  s.selStart = std::clamp(s.selStart, 0, n);
  s.selEnd = std::clamp(s.selEnd, s.selStart, n);
  if (s.selStart == s.selEnd) {
    if (s.selStart >= n) return false;
    ++s.selEnd;
  }
  text.erase(static_cast<size_t>(s.selStart), static_cast<size_t>(s.selEnd - s.selStart));
  s.selEnd = s.selStart;
  return true;
}

bool EditChar(std::wstring& text, TextEditState& s, wchar_t ch, DWORD style) {
  const int n = static_cast<int>(text.size());
  s.selStart = std::clamp(s.selStart, 0, n);
  s.selEnd = std::clamp(s.selEnd, s.selStart, n);
  if (style & ES_READONLY) return false;
  // Backspace without a selection selects the character before the caret and lets EditDelete
  // remove it: a caret at 3 becomes the selection 2 to 3, then a caret at 2.
  if (ch == 8) {
    if (s.selStart == s.selEnd) {
      if (s.selStart == 0) return false;
      --s.selStart;
    }
    return EditDelete(text, s);
  }
  std::wstring insert;
  if (ch == L'\r') {
    // Return needs both styles, and the line break it inserts counts as two characters against the
    // limit.
    if (!(style & ES_MULTILINE) || !(style & ES_WANTRETURN)) return false;
    insert = L"\r\n";
  } else if (ch < 0x20) {
    return false;
  } else {
    if ((style & ES_NUMBER) && !(ch >= L'0' && ch <= L'9')) return false;
    if (style & ES_UPPERCASE) ch = ToUpperChar(ch);
    if (style & ES_LOWERCASE) ch = ToLowerChar(ch);
    insert.assign(1, ch);
  }
  // The limit applies to the text as it would be after the replacement. With a limit of 5 and five
  // characters, two of them selected, a typed character fits, since 3 + 1 is 4; without a
  // selection it is refused.
  size_t kept = text.size() - static_cast<size_t>(s.selEnd - s.selStart);
  if (kept + insert.size() > s.limit) return false;
  text.replace(static_cast<size_t>(s.selStart), static_cast<size_t>(s.selEnd - s.selStart), insert);
  s.selStart = s.selEnd = s.selStart + static_cast<int>(insert.size());
  return true;
}

void CopyToClipboard(HWND owner, const std::wstring& text, const std::string* rtf) {
  if (!OpenClipboard(owner)) return;
  EmptyClipboard();
  auto put = [](UINT format, const void* data, size_t bytes) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (!block) return;
    std::memcpy(GlobalLock(block), data, bytes);
    GlobalUnlock(block);
    // After a successful SetClipboardData the system owns the block, so it may be freed here only
    // on failure.
    if (!SetClipboardData(format, block)) GlobalFree(block);
  };
  // The extra element carries the terminator, which readers of this format need to find the end of
  // the text.
  put(CF_UNICODETEXT, text.c_str(), (text.size() + 1) * sizeof(wchar_t));
  if (rtf) put(RegisterClipboardFormatW(L"Rich Text Format"), rtf->c_str(), rtf->size() + 1);
  CloseClipboard();
}

// Returns an empty string both when the clipboard cannot be opened and when it holds no text. The
// text is copied while the block is locked, so the result does not depend on the clipboard staying
// open.
std::wstring ClipboardTextForPaste(HWND owner) {
  std::wstring text;
  if (!OpenClipboard(owner)) return text;
  if (HANDLE block = GetClipboardData(CF_UNICODETEXT)) {
    if (auto* p = static_cast<const wchar_t*>(GlobalLock(block))) text = p;
    GlobalUnlock(block);
  }
  CloseClipboard();
  return text;
}

// The parent chooses the colour by answering the message with a brush. White is used when there is
// no parent, in which case no fill is recorded, or when the answer is not a brush.
COLORREF PaintBackground(HWND w, UINT ctlColorMessage) {
  if (!w->parent) return RGB(255, 255, 255);
  HDC dc = GetDC(w);
  auto brush = reinterpret_cast<HBRUSH>(Send(w->parent, ctlColorMessage,
                                             reinterpret_cast<WPARAM>(dc),
                                             reinterpret_cast<LPARAM>(w)));
  COLORREF color = RGB(255, 255, 255);
  if (auto* b = As<HBRUSH__>(brush, GdiKind::Brush)) color = b->color;
  // The parent's handler ran during Send and may have destroyed the control, so it is checked
  // again before drawing is recorded.
  if (Live(w)) Record(w, DrawOp{L"fill", ClientRect(w), L"", color, 0});
  ReleaseDC(w, dc);
  return color;
}

namespace {

// The dialog manager's part of a dialog window.
class DialogWindow : public Behaviour {
 public:
  bool Handle(HWND w, UINT message, WPARAM, LPARAM, LRESULT& result) override {
    if (message == WM_CLOSE) {
      HWND cancel = nullptr;
      for (HWND c : w->children)
        if (c->id == IDCANCEL) cancel = c;
      // Closing acts as a press of the Cancel button. A disabled button blocks it; a dialog
      // without one still gets the command, with a null control handle.
      if (!cancel || !(cancel->style & WS_DISABLED))
        Send(w, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
      result = 0;
      return true;
    }
    if (message == WM_GETDLGCODE) {
      result = 0;
      return true;
    }
    return false;
  }
};

}  // namespace

std::unique_ptr<Behaviour> MakeDialogWindow(DWORD) { return std::make_unique<DialogWindow>(); }

}  // namespace vantor::win::ui::detail
