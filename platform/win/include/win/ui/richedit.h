// CRichEditCtrl: text with character formats. Colour runs are kept so that
// tests can read which characters show in which colour (ColorRuns).
#pragma once

#include <vector>

#include "win/ui/controls.h"

class CRichEditCtrl : public CWnd {
  DECLARE_DYNAMIC(CRichEditCtrl)
 public:
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  BOOL SetDefaultCharFormat(CHARFORMATW& format);
  BOOL SetDefaultCharFormat(CHARFORMAT2W& format) {
    return SetDefaultCharFormat(static_cast<CHARFORMATW&>(format));
  }
  DWORD GetDefaultCharFormat(CHARFORMATW& format) const;
  BOOL SetSelectionCharFormat(CHARFORMATW& format);
  BOOL SetSelectionCharFormat(CHARFORMAT2W& format) {
    return SetSelectionCharFormat(static_cast<CHARFORMATW&>(format));
  }
  DWORD GetSelectionCharFormat(CHARFORMATW& format) const;
  void SetSel(long start, long end);
  void SetSel(CHARRANGE& range);
  void GetSel(long& start, long& end) const;
  void GetSel(CHARRANGE& range) const;
  CString GetSelText() const;
  void ReplaceSel(LPCWSTR text, BOOL canUndo = FALSE);
  long GetTextLength() const { return static_cast<long>(SendMessage(WM_GETTEXTLENGTH)); }
  long GetTextLengthEx(DWORD flags, UINT codePage = 1200) const;
  BOOL SetReadOnly(BOOL readOnly = TRUE);
  COLORREF SetBackgroundColor(BOOL sysColor, COLORREF color);
  DWORD SetEventMask(DWORD mask) { return static_cast<DWORD>(SendMessage(EM_SETEVENTMASK, 0, static_cast<LPARAM>(mask))); }
  void Copy() { SendMessage(WM_COPY); }
  void Clear() { SendMessage(WM_CLEAR); }
};

namespace vantor::win::ui {

// A stretch of characters [start, end) in one colour; autoColor = the
// window-text colour (color is then 0).
struct ColorRun {
  long start;
  long end;
  COLORREF color;
  bool autoColor;
};
// The colour runs of a rich edit, merged where neighbours agree.
std::vector<ColorRun> ColorRuns(HWND richEdit);
// Face name of the rich edit's default character format.
std::wstring DefaultFace(HWND richEdit);

}  // namespace vantor::win::ui
