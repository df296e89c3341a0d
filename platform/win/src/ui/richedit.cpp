// Rich edit controls: text in paragraphs ("\r" inside, "\r\n" when read as
// window text), a default format and a colour per character.
#include <algorithm>
#include <cstring>

#include "controls_impl.h"
#include "win/ui/richedit.h"

namespace vantor::win::ui::detail {
namespace {

// Implements the rich edit control as a message handler plus the CRichEditCtrl methods that send
// it those messages. RichEdit keeps its own text with one character per paragraph break and a
// parallel list of colours, and selection positions count in that text. Each change of text writes
// the "\r\n" form back to the window's text, which WM_GETTEXTLENGTH measures. Typing, clearing and
// replacing all go through Replace, which keeps text, colours and selection in step. ColorRuns and
// DefaultFace read the state directly instead of sending messages.
struct CharColor {
  COLORREF color = 0;
  bool autoColor = true;
};

class RichEdit : public Behaviour {
 public:
  std::wstring text;  // paragraph breaks as a single '\r'
  // One entry for each character of text, paragraph breaks included; code that indexes both with
  // one position depends on the equal lengths.
  std::vector<CharColor> colors;
  TextEditState sel;
  std::wstring face;
  // Colour given to characters that Replace inserts. It changes when a colour is set while the
  // selection is empty, and WM_SETTEXT does not reset it.
  CharColor insertion;

  // Turns "\r\n" and a lone "\n" into one '\r' and keeps a lone '\r': "a\r\nb\nc" becomes
  // "a\rb\rc".
  static std::wstring Inner(std::wstring_view t) {
    std::wstring out;
    for (size_t k = 0; k < t.size(); ++k) {
      if (t[k] == L'\r' && k + 1 < t.size() && t[k + 1] == L'\n') continue;
      out += t[k] == L'\n' ? L'\r' : t[k];
    }
    return out;
  }
  std::wstring Outer() const {
    std::wstring out;
    for (wchar_t c : text) {
      if (c == L'\r') out += L"\r\n";
      else out += c;
    }
    return out;
  }
  // Puts insert, which must already have '\r' breaks, in place of the selection and leaves an
  // empty selection after it. With "abcd" and selection 1 to 3, inserting "X" gives "aXd" and
  // position 2. The read-only style is tested by WM_CHAR and WM_CLEAR, not here, so EM_REPLACESEL
  // also changes a read-only control.
  void Replace(HWND w, const std::wstring& insert) {
    EditSetSel(text, sel, sel.selStart, sel.selEnd);
    text.replace(static_cast<size_t>(sel.selStart), static_cast<size_t>(sel.selEnd - sel.selStart), insert);
    colors.erase(colors.begin() + sel.selStart, colors.begin() + sel.selEnd);
    colors.insert(colors.begin() + sel.selStart, insert.size(), insertion);
    sel.selStart = sel.selEnd = sel.selStart + static_cast<int>(insert.size());
    w->text = Outer();
    w->invalid = true;
  }

  // Rich text of [from, to): a colour table of the colours used and a
  // colour switch at every change.
  std::string Rtf(int from, int to) const {
    std::vector<COLORREF> table;
    // Gives the number for \cf. Automatic is 0, which matches the empty first entry written in the
    // colour table, so the colours in table count from 1.
    auto index = [&](const CharColor& c) -> int {
      if (c.autoColor) return 0;
      for (size_t k = 0; k < table.size(); ++k)
        if (table[k] == c.color) return static_cast<int>(k) + 1;
      table.push_back(c.color);
      return static_cast<int>(table.size());
    };
    // The body is built before the header because the colour table is complete only after the
    // walk. An automatic "a" followed by a red "bc" gives "a\cf1 bc".
    std::string body;
    int current = 0;
    for (int k = from; k < to; ++k) {
      int ci = index(colors[static_cast<size_t>(k)]);
      if (ci != current) {
        body += "\\cf" + std::to_string(ci) + " ";
        current = ci;
      }
      wchar_t ch = text[static_cast<size_t>(k)];
      if (ch == L'\r') body += "\\par\n";
      else if (ch == L'\\' || ch == L'{' || ch == L'}') body += std::string("\\") + static_cast<char>(ch);
      else if (ch < 0x80) body += static_cast<char>(ch);
      else body += "\\u" + std::to_string(static_cast<short>(ch)) + "?";
    }
    std::string head = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 ";
    for (wchar_t c : face) head += c < 0x80 ? static_cast<char>(c) : '?';
    head += ";}}{\\colortbl ;";
    for (COLORREF c : table)
      head += "\\red" + std::to_string(GetRValue(c)) + "\\green" + std::to_string(GetGValue(c)) + "\\blue" +
              std::to_string(GetBValue(c)) + ";";
    return head + "}\\f0 " + body + "}";
  }

  bool Handle(HWND w, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override {
    result = 0;
    switch (message) {
      case WM_SETTEXT:
        text = Inner(lParam ? reinterpret_cast<LPCWSTR>(lParam) : L"");
        colors.assign(text.size(), CharColor{});
        sel = TextEditState{};
        w->text = Outer();
        w->invalid = true;
        result = TRUE;
        return true;
      case WM_GETTEXTLENGTH:
        result = static_cast<LRESULT>(w->text.size());
        return true;
      // Counts a paragraph break once, where WM_GETTEXTLENGTH counts two: for "a\r\nb" the results
      // are 3 and 4.
      case EM_GETTEXTLENGTHEX:
        result = static_cast<LRESULT>(text.size());
        return true;
      case EM_EXSETSEL: {
        auto* r = reinterpret_cast<CHARRANGE*>(lParam);
        if (r) EditSetSel(text, sel, r->cpMin, r->cpMax);
        result = sel.selEnd;
        return true;
      }
      case EM_SETSEL:
        EditSetSel(text, sel, static_cast<int>(static_cast<INT_PTR>(wParam)), static_cast<int>(lParam));
        return true;
      case EM_EXGETSEL: {
        auto* r = reinterpret_cast<CHARRANGE*>(lParam);
        if (r) r->cpMin = sel.selStart, r->cpMax = sel.selEnd;
        return true;
      }
      case EM_GETSEL:
        if (wParam) *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(sel.selStart);
        if (lParam) *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(sel.selEnd);
        // MAKELONG keeps only the low 16 bits of each position, so beyond 65535 only the pointer
        // outputs are exact.
        result = MAKELONG(sel.selStart, sel.selEnd);
        return true;
      case EM_REPLACESEL:
        Replace(w, Inner(lParam ? reinterpret_cast<LPCWSTR>(lParam) : L""));
        return true;
      case EM_SETCHARFORMAT: {
        auto* f = reinterpret_cast<const CHARFORMATW*>(lParam);
        if (!f) return true;
        if ((f->dwMask & CFM_FACE) && (wParam == SCF_DEFAULT || wParam == SCF_ALL)) face = f->szFaceName;
        if (f->dwMask & CFM_COLOR) {
          // Automatic is stored with colour 0, as in a default CharColor, so ColorRuns can compare
          // both fields and still join automatic characters.
          CharColor c{(f->dwEffects & CFE_AUTOCOLOR) ? 0 : f->crTextColor, (f->dwEffects & CFE_AUTOCOLOR) != 0};
          if (wParam & SCF_ALL) std::fill(colors.begin(), colors.end(), c);
          else if (wParam & SCF_SELECTION) {
            if (sel.selStart == sel.selEnd) insertion = c;
            std::fill(colors.begin() + sel.selStart, colors.begin() + sel.selEnd, c);
          }
        }
        result = TRUE;
        return true;
      }
      case EM_GETCHARFORMAT: {
        auto* f = reinterpret_cast<CHARFORMATW*>(lParam);
        if (!f) return true;
        f->dwMask = CFM_FACE | CFM_COLOR;
        std::wcsncpy(f->szFaceName, face.c_str(), LF_FACESIZE - 1);
        // A selection reports the colour of its first character. At the end of the text there is
        // no such character, and the answer is automatic.
        CharColor c = wParam == SCF_SELECTION && sel.selStart < static_cast<int>(colors.size())
                          ? colors[static_cast<size_t>(sel.selStart)]
                          : CharColor{};
        f->crTextColor = c.color;
        f->dwEffects = c.autoColor ? CFE_AUTOCOLOR : 0;
        result = f->dwMask;
        return true;
      }
      case EM_SETREADONLY:
        if (wParam) w->style |= ES_READONLY;
        else w->style &= ~static_cast<DWORD>(ES_READONLY);
        result = TRUE;
        return true;
      case EM_SETBKGNDCOLOR:
      case EM_SETEVENTMASK:
        return true;
      case WM_CHAR: {
        if (w->style & ES_READONLY) return true;
        wchar_t ch = static_cast<wchar_t>(wParam);
        if (ch == 8) {
          // Backspace without a selection first selects the character before the caret, and
          // Replace then deletes it; at position 0 nothing is removed. Control characters other
          // than backspace and '\r' are ignored.
          if (sel.selStart == sel.selEnd && sel.selStart > 0) --sel.selStart;
          Replace(w, L"");
        } else if (ch == L'\r' || ch >= 0x20) {
          Replace(w, std::wstring(1, ch));
        }
        return true;
      }
      case WM_CLEAR:
        if (!(w->style & ES_READONLY)) Replace(w, L"");
        return true;
      case WM_COPY: {
        if (sel.selStart >= sel.selEnd) return true;
        std::wstring plain;
        for (int k = sel.selStart; k < sel.selEnd; ++k) {
          if (text[static_cast<size_t>(k)] == L'\r') plain += L"\r\n";
          else plain += text[static_cast<size_t>(k)];
        }
        std::string rtf = Rtf(sel.selStart, sel.selEnd);
        CopyToClipboard(w, plain, &rtf);
        return true;
      }
      case WM_SETFOCUS:
        NotifyParent(w, EN_SETFOCUS);
        return true;
      case WM_KILLFOCUS:
        NotifyParent(w, EN_KILLFOCUS);
        return true;
      case WM_GETDLGCODE:
        // Arrow keys and characters go to the control instead of moving the focus in a dialog. Tab
        // is not asked for, so it still moves on.
        result = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
        return true;
      default:
        return false;
    }
  }
};

}  // namespace

std::unique_ptr<Behaviour> MakeRichEdit(DWORD) { return std::make_unique<RichEdit>(); }

}  // namespace vantor::win::ui::detail

namespace vantor::win::ui {

std::vector<ColorRun> ColorRuns(HWND h) {
  std::vector<ColorRun> runs;
  auto* r = detail::StateOf<detail::RichEdit>(detail::Live(h));
  if (!r) return runs;
  for (size_t k = 0; k < r->colors.size(); ++k) {
    const auto& c = r->colors[k];
    // A run grows while both colour fields match, and its end is exclusive: automatic, red, red
    // gives runs 0 to 1 and 1 to 3.
    if (!runs.empty() && runs.back().autoColor == c.autoColor && runs.back().color == c.color &&
        runs.back().end == static_cast<long>(k)) {
      ++runs.back().end;
    } else {
      runs.push_back({static_cast<long>(k), static_cast<long>(k) + 1, c.color, c.autoColor});
    }
  }
  return runs;
}

std::wstring DefaultFace(HWND h) {
  auto* r = detail::StateOf<detail::RichEdit>(detail::Live(h));
  return r ? r->face : L"";
}

}  // namespace vantor::win::ui

IMPLEMENT_DYNAMIC(CRichEditCtrl, CWnd)

BOOL CRichEditCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create(RICHEDIT_CLASSW, L"", style, rect, parent, id);
}
BOOL CRichEditCtrl::SetDefaultCharFormat(CHARFORMATW& format) {
  return static_cast<BOOL>(SendMessage(EM_SETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&format)));
}
DWORD CRichEditCtrl::GetDefaultCharFormat(CHARFORMATW& format) const {
  return static_cast<DWORD>(SendMessage(EM_GETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&format)));
}
BOOL CRichEditCtrl::SetSelectionCharFormat(CHARFORMATW& format) {
  return static_cast<BOOL>(SendMessage(EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format)));
}
DWORD CRichEditCtrl::GetSelectionCharFormat(CHARFORMATW& format) const {
  return static_cast<DWORD>(SendMessage(EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format)));
}
void CRichEditCtrl::SetSel(long start, long end) {
  CHARRANGE r{static_cast<LONG>(start), static_cast<LONG>(end)};
  SetSel(r);
}
void CRichEditCtrl::SetSel(CHARRANGE& range) { SendMessage(EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range)); }
void CRichEditCtrl::GetSel(long& start, long& end) const {
  CHARRANGE r{};
  GetSel(r);
  start = r.cpMin, end = r.cpMax;
}
void CRichEditCtrl::GetSel(CHARRANGE& range) const { SendMessage(EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&range)); }
CString CRichEditCtrl::GetSelText() const {
  CHARRANGE r{};
  GetSel(r);
  CString all;
  GetWindowText(all);
  // Positions count a paragraph break once; the window text has "\r\n".
  std::wstring inner;
  for (int k = 0; k < all.GetLength(); ++k)
    if (!(all[k] == L'\n' && k > 0 && all[k - 1] == L'\r')) inner += all[k];
  // The bounds are checked first because substr throws when the start is past the end. The result
  // keeps '\r' breaks: selecting 1 to 3 in "a\r\nb" returns "\rb".
  if (r.cpMin < 0 || r.cpMax > static_cast<LONG>(inner.size()) || r.cpMin >= r.cpMax) return CString();
  return CString(inner.substr(static_cast<size_t>(r.cpMin), static_cast<size_t>(r.cpMax - r.cpMin)).c_str());
}
void CRichEditCtrl::ReplaceSel(LPCWSTR text, BOOL canUndo) {
  SendMessage(EM_REPLACESEL, canUndo, reinterpret_cast<LPARAM>(text));
}
long CRichEditCtrl::GetTextLengthEx(DWORD, UINT) const { return static_cast<long>(SendMessage(EM_GETTEXTLENGTHEX)); }
BOOL CRichEditCtrl::SetReadOnly(BOOL readOnly) { return static_cast<BOOL>(SendMessage(EM_SETREADONLY, readOnly)); }
COLORREF CRichEditCtrl::SetBackgroundColor(BOOL sysColor, COLORREF color) {
  return static_cast<COLORREF>(SendMessage(EM_SETBKGNDCOLOR, sysColor, static_cast<LPARAM>(color)));
}
