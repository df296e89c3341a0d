// Dialog data exchange and validation. Failures show the framework's prompt
// (a message box) and put the focus back on the control.
#include <cfloat>
#include <climits>
#include <cwctype>

#include "controls_impl.h"
#include "win/text.h"
#include "win/ui/controls.h"
#include "win/ui/dialog.h"

using vantor::win::Format;
using vantor::win::ui::detail::Live;

// Moves values between dialog members and controls, in the direction m_bSaveAndValidate gives:
// true reads the controls, false fills them. A DDX function finds its control through PrepareCtrl
// or PrepareEditCtrl, which also remembers it in lastControl_. Input that cannot be taken goes to
// Refuse, which shows the prompt and calls Fail to focus that control and throw CUserException. A
// DDV call names no control, so it must directly follow the DDX call whose value it checks.
IMPLEMENT_DYNAMIC(CUserException, CException)

void AfxThrowUserException() { throw new CUserException; }

// The result is remembered even when it is null, so that a later Fail does not focus the control
// of an earlier entry.
HWND CDataExchange::PrepareCtrl(int id) {
  HWND h = ::GetDlgItem(m_pDlgWnd ? m_pDlgWnd->m_hWnd : nullptr, id);
  lastControl_ = h;
  return h;
}

HWND CDataExchange::PrepareEditCtrl(int id) { return PrepareCtrl(id); }

// Throws in both directions, which the [[noreturn]] Refuse relies on; the focus and the selection
// of the text are set only while saving.
void CDataExchange::Fail() {
  if (m_bSaveAndValidate && Live(lastControl_)) {
    vantor::win::ui::detail::MoveFocus(lastControl_);
    ::SendMessage(lastControl_, EM_SETSEL, 0, -1);
  }
  AfxThrowUserException();
}

namespace {

std::wstring TextOf(HWND h) {
  if (!Live(h)) return L"";
  int n = GetWindowTextLengthW(h);
  std::wstring buffer(static_cast<size_t>(n) + 1, L'\0');
  n = GetWindowTextW(h, buffer.data(), n + 1);
  buffer.resize(static_cast<size_t>(n));
  return buffer;
}

std::wstring Trimmed(const std::wstring& t) {
  size_t a = t.find_first_not_of(L" \t");
  if (a == std::wstring::npos) return L"";
  size_t b = t.find_last_not_of(L" \t");
  return t.substr(a, b - a + 1);
}

[[noreturn]] void Refuse(CDataExchange* pDX, const std::wstring& prompt) {
  AfxMessageBox(prompt.c_str(), MB_ICONEXCLAMATION);
  pDX->Fail();
}

// Whole text as an integer in [min, max]; false when it is none.
bool ParseInt(const std::wstring& text, long long min, long long max, long long& value) {
  std::wstring t = Trimmed(text);
  if (t.empty()) return false;
  size_t i = 0;
  bool negative = false;
  if (t[0] == L'-' || t[0] == L'+') negative = t[i++] == L'-';
  if (i >= t.size()) return false;
  long long v = 0;
  for (; i < t.size(); ++i) {
    if (!std::iswdigit(t[i])) return false;
    v = v * 10 + (t[i] - L'0');
    // Stops before v can overflow, yet lets the magnitude of min through. For short the limit is
    // 32767 + 32768 + 1 = 65536, so "-32768" passes here as 32768 and meets its real bounds once
    // the sign is applied. This relies on min <= 0 <= max, as the callers pass.
    if (v > max - min + 1) return false;
  }
  v = negative ? -v : v;
  if (v < min || v > max) return false;
  value = v;
  return true;
}

bool ParseReal(const std::wstring& text, double& value) {
  std::wstring t = Trimmed(text);
  if (t.empty()) return false;
  const wchar_t* end = nullptr;
  double v = vantor::win::ParseDouble(t.c_str(), &end);
  // The number must use up the whole trimmed text: a parse that stops at the x of "1.5x" is
  // refused.
  if (!end || end == t.c_str() || *end != L'\0') return false;
  value = v;
  return true;
}

template <class T>
void IntegerText(CDataExchange* pDX, int id, T& value, long long min, long long max, bool isUnsigned) {
  HWND h = pDX->PrepareEditCtrl(id);
  if (pDX->m_bSaveAndValidate) {
    long long v = 0;
    // Refuse throws, so value keeps its old content when the text is no integer or lies out of
    // bounds.
    if (!ParseInt(TextOf(h), min, max, v))
      Refuse(pDX, isUnsigned ? L"Please enter a positive integer." : L"Please enter an integer.");
    value = static_cast<T>(v);
  } else {
    SetWindowTextW(h, std::to_wstring(static_cast<long long>(value)).c_str());
  }
}

}  // namespace

// A control that is already attached returns at once, so this entry can run in each exchange, in
// either direction, and still subclass only once.
void DDX_Control(CDataExchange* pDX, int id, CWnd& control) {
  if (control.m_hWnd) return;
  HWND h = pDX->PrepareCtrl(id);
  if (h) control.SubclassWindow(h);
}

void DDX_Text(CDataExchange* pDX, int id, CString& value) {
  HWND h = pDX->PrepareEditCtrl(id);
  if (pDX->m_bSaveAndValidate) value = TextOf(h).c_str();
  else SetWindowTextW(h, value.GetString());
}

void DDX_Text(CDataExchange* pDX, int id, int& value) { IntegerText(pDX, id, value, INT_MIN, INT_MAX, false); }
void DDX_Text(CDataExchange* pDX, int id, UINT& value) { IntegerText(pDX, id, value, 0, UINT_MAX, true); }
void DDX_Text(CDataExchange* pDX, int id, long& value) {
  IntegerText(pDX, id, value, INT_MIN, INT_MAX, false);  // long is 32 bits on the host
}
void DDX_Text(CDataExchange* pDX, int id, short& value) { IntegerText(pDX, id, value, SHRT_MIN, SHRT_MAX, false); }
void DDX_Text(CDataExchange* pDX, int id, BYTE& value) { IntegerText(pDX, id, value, 0, 255, true); }

void DDX_Text(CDataExchange* pDX, int id, double& value) {
  HWND h = pDX->PrepareEditCtrl(id);
  if (pDX->m_bSaveAndValidate) {
    double v = 0;
    if (!ParseReal(TextOf(h), v)) Refuse(pDX, L"Please enter a number.");
    value = v;
  } else {
    SetWindowTextW(h, Format(L"%.*g", DBL_DIG, value).c_str());
  }
}

void DDX_Text(CDataExchange* pDX, int id, float& value) {
  HWND h = pDX->PrepareEditCtrl(id);
  if (pDX->m_bSaveAndValidate) {
    double v = 0;
    if (!ParseReal(TextOf(h), v)) Refuse(pDX, L"Please enter a number.");
    value = static_cast<float>(v);
  } else {
    // FLT_DIG (6) hides the digits that widening to double brings out: 0.1f shows as 0.1, not
    // 0.100000001490116.
    SetWindowTextW(h, Format(L"%.*g", FLT_DIG, static_cast<double>(value)).c_str());
  }
}

void DDX_Check(CDataExchange* pDX, int id, int& value) {
  HWND h = pDX->PrepareCtrl(id);
  if (pDX->m_bSaveAndValidate) value = static_cast<int>(::SendMessage(h, BM_GETCHECK));
  else ::SendMessage(h, BM_SETCHECK, static_cast<WPARAM>(value));
}

// id must name the first button of the group; value is the zero-based position among its radio
// buttons. Saving gives -1 when none is checked, and loading -1 unchecks them all. A missing
// control leaves value unchanged.
void DDX_Radio(CDataExchange* pDX, int id, int& value) {
  HWND first = pDX->PrepareCtrl(id);
  if (!Live(first) || !first->parent) return;
  auto& s = first->parent->children;
  size_t at = 0;
  while (at < s.size() && s[at] != first) ++at;
  if (pDX->m_bSaveAndValidate) value = -1;
  int index = 0;
  for (size_t k = at; k < s.size(); ++k) {
    HWND b = s[k];
    // The first button may carry WS_GROUP itself, hence k > at; the next sibling with that style
    // starts another group.
    if (k > at && (b->style & WS_GROUP)) break;
    DWORD type = b->style & BS_TYPEMASK;
    // Other controls in between use up no index: radio, static, radio count as 0 and 1.
    if (b->className != L"Button" || (type != BS_RADIOBUTTON && type != BS_AUTORADIOBUTTON)) continue;
    if (pDX->m_bSaveAndValidate) {
      if (::SendMessage(b, BM_GETCHECK)) value = index;
    } else {
      ::SendMessage(b, BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED);
    }
    ++index;
  }
}

void DDX_CBString(CDataExchange* pDX, int id, CString& value) {
  HWND h = pDX->PrepareCtrl(id);
  if (pDX->m_bSaveAndValidate) {
    value = TextOf(h).c_str();
    return;
  }
  // Select the first entry starting with the text; an editable combo shows
  // the text even when no entry does.
  LRESULT found = ::SendMessage(h, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(value.GetString()));
  // The low two style bits hold the combo kind. A drop-down list has no field for free text, so it
  // is left alone when nothing matches.
  if (found == CB_ERR && Live(h) && (h->style & 0x3) != CBS_DROPDOWNLIST) SetWindowTextW(h, value.GetString());
}

// Unlike DDX_CBString, loading needs an entry that matches the whole text: "Arial" does not pick
// "Arial Black".
void DDX_CBStringExact(CDataExchange* pDX, int id, CString& value) {
  HWND h = pDX->PrepareCtrl(id);
  if (pDX->m_bSaveAndValidate) {
    value = TextOf(h).c_str();
    return;
  }
  LRESULT found = ::SendMessage(h, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(value.GetString()));
  if (found != CB_ERR) ::SendMessage(h, CB_SETCURSEL, static_cast<WPARAM>(found));
  else if (Live(h) && (h->style & 0x3) != CBS_DROPDOWNLIST) SetWindowTextW(h, value.GetString());
}

// No selection is -1 both ways: CB_GETCURSEL then returns CB_ERR, which is -1, and CB_SETCURSEL
// with -1 clears the selection.
void DDX_CBIndex(CDataExchange* pDX, int id, int& index) {
  HWND h = pDX->PrepareCtrl(id);
  if (pDX->m_bSaveAndValidate) index = static_cast<int>(::SendMessage(h, CB_GETCURSEL));
  else ::SendMessage(h, CB_SETCURSEL, static_cast<WPARAM>(index));
}

void DDX_LBString(CDataExchange* pDX, int id, CString& value) {
  HWND h = pDX->PrepareCtrl(id);
  if (pDX->m_bSaveAndValidate) {
    LRESULT sel = ::SendMessage(h, LB_GETCURSEL);
    // Cleared first, so that a list without a selection gives an empty string rather than the old
    // value.
    value.Empty();
    if (sel != LB_ERR) {
      LRESULT n = ::SendMessage(h, LB_GETTEXTLEN, static_cast<WPARAM>(sel));
      std::wstring buffer(static_cast<size_t>(n) + 1, L'\0');
      ::SendMessage(h, LB_GETTEXT, static_cast<WPARAM>(sel), reinterpret_cast<LPARAM>(buffer.data()));
      value = buffer.c_str();
    }
  } else {
    ::SendMessage(h, LB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(value.GetString()));
  }
}

void DDX_LBIndex(CDataExchange* pDX, int id, int& index) {
  HWND h = pDX->PrepareCtrl(id);
  if (pDX->m_bSaveAndValidate) index = static_cast<int>(::SendMessage(h, LB_GETCURSEL));
  else ::SendMessage(h, LB_SETCURSEL, static_cast<WPARAM>(index));
}

namespace {
template <class T>
void Range(CDataExchange* pDX, T value, T minVal, T maxVal, const wchar_t* prompt, const wchar_t* format,
           int digits) {
  // Values are checked only while saving, so a member outside the bounds can still be shown. A NaN
  // compares false and is refused.
  if (!pDX->m_bSaveAndValidate || (value >= minVal && value <= maxVal)) return;
  std::wstring p = prompt;
  auto put = [&](const wchar_t* marker, T v) {
    size_t at = p.find(marker);
    // digits must suit the format: 0 passes one long long for %lld, anything else passes a
    // precision and a double for %.*g.
    std::wstring t = digits ? Format(format, digits, static_cast<double>(v)) : Format(format, static_cast<long long>(v));
    if (at != std::wstring::npos) p.replace(at, 2, t);
  };
  put(L"%1", minVal);
  put(L"%2", maxVal);
  Refuse(pDX, p);
}
}  // namespace

void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal) {
  Range(pDX, value, minVal, maxVal, L"Please enter an integer between %1 and %2.", L"%lld", 0);
}
void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal) {
  Range(pDX, value, minVal, maxVal, L"Please enter an integer between %1 and %2.", L"%lld", 0);
}
void DDV_MinMaxLong(CDataExchange* pDX, long value, long minVal, long maxVal) {
  Range(pDX, value, minVal, maxVal, L"Please enter an integer between %1 and %2.", L"%lld", 0);
}
void DDV_MinMaxDouble(CDataExchange* pDX, const double& value, double minVal, double maxVal) {
  Range(pDX, value, minVal, maxVal, L"Please enter a number between %1 and %2.", L"%.*g", DBL_DIG);
}
void DDV_MinMaxFloat(CDataExchange* pDX, const float& value, float minVal, float maxVal) {
  Range(pDX, value, minVal, maxVal, L"Please enter a number between %1 and %2.", L"%.*g", FLT_DIG);
}
// A text of exactly count characters passes; with count 8, nine characters are refused.
void DDV_MaxChars(CDataExchange* pDX, const CString& value, int count) {
  if (pDX->m_bSaveAndValidate && value.GetLength() > count)
    Refuse(pDX, Format(L"Please enter no more than %d characters.", count));
}
