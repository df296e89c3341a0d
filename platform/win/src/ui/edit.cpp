// Edit controls. Text set by the program or typed by the user sends
// EN_UPDATE and EN_CHANGE, as on the host; focus changes send EN_SETFOCUS
// and EN_KILLFOCUS.
#include "controls_impl.h"
#include "win/ui/controls.h"

namespace vantor::win::ui::detail {
namespace {

// Answers the messages of an edit control, with the text kept in the window and the selection,
// limit and modified flag kept here. Typing, pasting, cutting and deleting end in Changed, which
// tells the parent. Read-only, password and multiline are read from w->style at each message, so a
// style change counts from the next message on. The CEdit methods below reach this state by
// sending messages.
class Edit : public Behaviour {
 public:
  TextEditState state;
  bool modified = false;

  // A handler of EN_UPDATE may destroy the window, so Live is asked before EN_CHANGE goes out. The
  // flag is set first, so a handler that sends EM_GETMODIFY already reads it as set.
  void Changed(HWND w) {
    modified = true;
    w->invalid = true;
    NotifyParent(w, EN_UPDATE);
    if (Live(w)) NotifyParent(w, EN_CHANGE);
  }

  bool Handle(HWND w, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override {
    result = 0;
    switch (message) {
      case WM_SETTEXT:
        w->text = lParam ? reinterpret_cast<LPCWSTR>(lParam) : L"";
        state.selStart = state.selEnd = 0;
        Changed(w);
        // Changed has just set the flag. Text set by the program counts as unmodified, so the flag
        // is cleared after the notifications, not before.
        modified = false;
        result = TRUE;
        return true;
      case EM_SETSEL:
        // The start arrives in an unsigned WPARAM; the step through INT_PTR brings back a negative
        // value such as -1.
        EditSetSel(w->text, state, static_cast<int>(static_cast<INT_PTR>(wParam)),
                   static_cast<int>(lParam));
        return true;
      case EM_GETSEL:
        if (wParam) *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(state.selStart);
        if (lParam) *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(state.selEnd);
        // The packed result holds 16 bits of each end; the pointers above receive the full values.
        result = MAKELONG(state.selStart, state.selEnd);
        return true;
      case EM_REPLACESEL: {
        std::wstring insert = lParam ? reinterpret_cast<LPCWSTR>(lParam) : L"";
        // replace throws when the start lies past the end of the text, so the stored selection
        // goes through EditSetSel before its ends serve as offsets.
        EditSetSel(w->text, state, state.selStart, state.selEnd);
        w->text.replace(static_cast<size_t>(state.selStart),
                        static_cast<size_t>(state.selEnd - state.selStart), insert);
        // The caret lands behind the new text: "XYZ" over 1..3 of "abcd" gives "aXYZd" and a caret
        // at 4.
        state.selStart = state.selEnd = state.selStart + static_cast<int>(insert.size());
        Changed(w);
        return true;
      }
      case EM_SETREADONLY:
        if (wParam) w->style |= ES_READONLY;
        else w->style &= ~static_cast<DWORD>(ES_READONLY);
        result = TRUE;
        return true;
      case EM_LIMITTEXT:
        // 0 asks for the largest limit, not for a field that takes no text.
        state.limit = wParam ? static_cast<UINT>(wParam) : 0x7FFFFFFE;
        return true;
      case EM_GETLIMITTEXT:
        result = state.limit;
        return true;
      case EM_GETMODIFY:
        result = modified;
        return true;
      case EM_SETMODIFY:
        modified = wParam != 0;
        return true;
      case EM_GETLINECOUNT: {
        result = 1;
        // Line feeds are counted, so empty text is one line and "a\r\nb" is two.
        for (wchar_t c : w->text)
          if (c == L'\n') ++result;
        return true;
      }
      case WM_CHAR: {
        const wchar_t ch = static_cast<wchar_t>(wParam);
        // The host's edit shortcuts: Ctrl+A, Ctrl+C, Ctrl+V, Ctrl+X.
        if (ch == 1) EditSetSel(w->text, state, 0, -1);
        else if (ch == 3) Handle(w, WM_COPY, 0, 0, result);
        else if (ch == 0x16) Handle(w, WM_PASTE, 0, 0, result);
        else if (ch == 0x18) Handle(w, WM_CUT, 0, 0, result);
        else if (EditChar(w->text, state, ch, w->style)) Changed(w);
        return true;
      }
      case WM_COPY:
      case WM_CUT:
        // A password field hands nothing to the clipboard. In a read-only field a cut still
        // copies, then leaves the text alone.
        if (state.selStart < state.selEnd && !(w->style & ES_PASSWORD))
          CopyToClipboard(w, w->text.substr(static_cast<size_t>(state.selStart),
                                            static_cast<size_t>(state.selEnd - state.selStart)));
        // A cut needs a real selection, while VK_DELETE calls the same EditDelete with a bare
        // caret too.
        if (message == WM_CUT && !(w->style & ES_READONLY) && state.selStart < state.selEnd &&
            EditDelete(w->text, state))
          Changed(w);
        return true;
      case WM_PASTE: {
        if (w->style & ES_READONLY) return true;
        std::wstring text = ClipboardTextForPaste(w);
        if (text.empty()) return true;
        LRESULT ignored;
        // EM_REPLACESEL does not look at ES_READONLY, hence the test above. The local string has
        // to live until the nested call returns.
        return Handle(w, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()), ignored);
      }
      case WM_KEYDOWN:
        if (wParam == VK_DELETE && !(w->style & ES_READONLY) && EditDelete(w->text, state))
          Changed(w);
        // Changed may have ended the window, but these tests match other keys, so w is not touched
        // again after a delete.
        if (wParam == VK_HOME) state.selStart = state.selEnd = 0;
        if (wParam == VK_END) state.selStart = state.selEnd = static_cast<int>(w->text.size());
        return true;
      case WM_CLEAR:
        if (!(w->style & ES_READONLY) && state.selStart != state.selEnd && EditDelete(w->text, state))
          Changed(w);
        return true;
      case WM_SETFOCUS:
        NotifyParent(w, EN_SETFOCUS);
        return true;
      case WM_KILLFOCUS:
        NotifyParent(w, EN_KILLFOCUS);
        return true;
      case WM_LBUTTONDOWN:
        MoveFocus(w);
        return true;
      case WM_GETDLGCODE:
        result = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
        if ((w->style & ES_MULTILINE) && (w->style & ES_WANTRETURN)) result |= DLGC_WANTALLKEYS;
        return true;
      case WM_PAINT: {
        bool grey = (w->style & (ES_READONLY | WS_DISABLED)) != 0;
        PaintBackground(w, grey ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT);
        // The window is checked again after the background step, before its text is read.
        if (Live(w)) Record(w, DrawOp{L"text", ClientRect(w), w->text, 0, 0});
        return true;
      }
      default:
        return false;
    }
  }
};

}  // namespace

// The style argument is not needed, as Edit reads the window's current style.
std::unique_ptr<Behaviour> MakeEdit(DWORD) { return std::make_unique<Edit>(); }

}  // namespace vantor::win::ui::detail

IMPLEMENT_DYNAMIC(CEdit, CWnd)

BOOL CEdit::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create(L"Edit", L"", style, rect, parent, id);
}
void CEdit::SetSel(int start, int end, BOOL) {
  SendMessage(EM_SETSEL, static_cast<WPARAM>(static_cast<INT_PTR>(start)), end);
}
void CEdit::SetSel(DWORD selection, BOOL noScroll) {
  // Each half is sign-extended, so 0xFFFF0000 becomes start 0 and end -1, the pair Ctrl+A uses.
  SetSel(static_cast<short>(LOWORD(selection)), static_cast<short>(HIWORD(selection)), noScroll);
}
void CEdit::GetSel(int& start, int& end) const {
  // Both ends start at 0, which is what the caller gets if nothing writes them.
  DWORD s = 0, e = 0;
  SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&e));
  start = static_cast<int>(s), end = static_cast<int>(e);
}
DWORD CEdit::GetSel() const { return static_cast<DWORD>(SendMessage(EM_GETSEL)); }
void CEdit::ReplaceSel(LPCWSTR text, BOOL canUndo) {
  SendMessage(EM_REPLACESEL, canUndo, reinterpret_cast<LPARAM>(text));
}
BOOL CEdit::SetReadOnly(BOOL readOnly) { return static_cast<BOOL>(SendMessage(EM_SETREADONLY, readOnly)); }
void CEdit::SetLimitText(UINT max) { SendMessage(EM_LIMITTEXT, max); }
UINT CEdit::GetLimitText() const { return static_cast<UINT>(SendMessage(EM_GETLIMITTEXT)); }
BOOL CEdit::GetModify() const { return static_cast<BOOL>(SendMessage(EM_GETMODIFY)); }
void CEdit::SetModify(BOOL modified) { SendMessage(EM_SETMODIFY, modified); }
int CEdit::GetLineCount() const { return static_cast<int>(SendMessage(EM_GETLINECOUNT)); }
