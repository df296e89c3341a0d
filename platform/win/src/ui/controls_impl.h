// Pieces the control behaviours share, and the user's gestures on controls
// that the driver performs (each through the control's own message path).
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "win/text.h"
#include "window_impl.h"

namespace vantor::win::ui::detail {

// Single-line text editing as an edit control does it. Returns true when the
// text changed.
struct TextEditState {
  int selStart = 0;
  int selEnd = 0;
  UINT limit = 30000;
};
bool EditChar(std::wstring& text, TextEditState& state, wchar_t ch, DWORD editStyle);
bool EditDelete(std::wstring& text, TextEditState& state);
void EditSetSel(const std::wstring& text, TextEditState& state, int start, int end);

// The string lists of list boxes and combo boxes (items with a `text`).
// A search starts after `startAfter` (-1 or out of range: from the top), wraps
// round once and ignores case; a prefix search matches the item's start.
// Returns -1 (LB_ERR, CB_ERR) when nothing matches.
template <class Item>
int FindItem(const std::vector<Item>& items, int startAfter, std::wstring_view text, bool exact) {
  const int n = static_cast<int>(items.size());
  if (n == 0) return -1;
  const int start = startAfter < -1 || startAfter >= n ? -1 : startAfter;
  for (int k = 1; k <= n; ++k) {
    std::wstring_view t = items[static_cast<size_t>((start + k) % n)].text;
    bool match = exact ? CompareNoCase(t, text) == 0
                       : t.size() >= text.size() && CompareNoCase(t.substr(0, text.size()), text) == 0;
    if (match) return (start + k) % n;
  }
  return -1;
}

// Where a sorted list takes a new string: after every item not above it.
template <class Item>
int SortedPosition(const std::vector<Item>& items, std::wstring_view text) {
  // A sorted list stays sorted, so the place after the last equal item is
  // found by halving, and a list filled in its own order appends at once:
  // lists of many thousand layers fill in moments.
  if (items.empty() || CompareNoCase(text, items.back().text) >= 0) return static_cast<int>(items.size());
  const auto after = std::upper_bound(items.begin(), items.end(), text, [](std::wstring_view t, const Item& item) {
    return CompareNoCase(t, item.text) < 0;
  });
  return static_cast<int>(after - items.begin());
}

// Copies an item's text with its terminator into the caller's buffer (none:
// nothing is copied) and returns its length.
inline LRESULT CopyItemText(const std::wstring& text, LPARAM buffer) {
  if (auto* out = reinterpret_cast<LPWSTR>(buffer)) {
    std::copy(text.begin(), text.end(), out);
    out[text.size()] = L'\0';
  }
  return static_cast<LRESULT>(text.size());
}

// The clipboard as a copy from a control puts it there: the plain text, and
// with rich text also the "Rich Text Format" form. Paste reads the text.
void CopyToClipboard(HWND owner, const std::wstring& text, const std::string* rtf = nullptr);
std::wstring ClipboardTextForPaste(HWND owner);

// Sends WM_CTLCOLOR<kind> for the control to its parent and records the fill
// the control would paint; returns the brush's colour.
COLORREF PaintBackground(HWND control, UINT ctlColorMessage);

// A per-window-class state object, reached through the window's behaviour.
template <class T>
T* StateOf(HWND w) {
  return w ? dynamic_cast<T*>(w->behaviour.get()) : nullptr;
}

// User gestures.
bool UserSelectComboItem(HWND combo, int index);
bool UserSelectListBoxItem(HWND list, int index, bool doubleClick);
bool UserSelectTab(HWND tab, int index);
int ListViewFindRow(HWND list, const std::wstring& text);
bool ListViewRowPoint(HWND list, int row, int column, POINT& clientPoint);
bool UserCheckListRow(HWND list, int row, bool checked);
bool UserEditLabel(HWND list, int row, const std::wstring& text, std::string& error);
int TabFind(HWND tab, const std::wstring& text);
int ComboCount(HWND combo);
int ListBoxCount(HWND list);
std::wstring ToolTipShownText(HWND toolTip);

std::unique_ptr<Behaviour> MakeButton(DWORD style);
std::unique_ptr<Behaviour> MakeStatic(DWORD style);
std::unique_ptr<Behaviour> MakeEdit(DWORD style);
std::unique_ptr<Behaviour> MakeRichEdit(DWORD style);
std::unique_ptr<Behaviour> MakeComboBox(DWORD style);
std::unique_ptr<Behaviour> MakeListBox(DWORD style);
std::unique_ptr<Behaviour> MakeListView(DWORD style);
std::unique_ptr<Behaviour> MakeHeader(DWORD style);
std::unique_ptr<Behaviour> MakeTab(DWORD style);
std::unique_ptr<Behaviour> MakeProgress(DWORD style);
std::unique_ptr<Behaviour> MakeToolTip(DWORD style);
std::unique_ptr<Behaviour> MakeDialogWindow(DWORD style);

}  // namespace vantor::win::ui::detail
