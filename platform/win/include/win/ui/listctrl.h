// CListCtrl: the list view. Report view with columns, items and sub-items,
// item data, states and selection, check boxes, label editing and hit tests.
//
// Fixed geometry (pixels) so hit tests are testable: the header is
// tmHeight + 8 high (none with LVS_NOCOLUMNHEADER), each row tmHeight + 4
// (from WM_MEASUREITEM for owner-drawn lists); column x positions are the
// running sum of the widths minus the horizontal scroll offset.
#pragma once

#include "win/position.h"
#include "win/ui/controls.h"

// Drives a list-view window by messages: the inline methods turn their arguments into an LVM_
// message and cast the result back, and the class adds no fields, so the state lives in the
// control. The window must therefore exist before they are called. Rows are addressed by
// zero-based index, which shifts when rows are inserted or deleted, so item data is the steadier
// link from a row to the program's own object. Cells are addressed by row and sub-item, with
// sub-item 0 as the item itself.
class CListCtrl : public CWnd {
  DECLARE_DYNAMIC(CListCtrl)
 public:
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  DWORD GetExtendedStyle() const { return static_cast<DWORD>(SendMessage(LVM_GETEXTENDEDLISTVIEWSTYLE)); }
  // The mask argument is 0, which by the message's contract replaces the whole set of extended
  // styles. To add one bit, combine it with GetExtendedStyle() first.
  DWORD SetExtendedStyle(DWORD style) {
    return static_cast<DWORD>(SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, static_cast<LPARAM>(style)));
  }
  CImageList* SetImageList(CImageList* list, int kind);
  CImageList* GetImageList(int kind) const;
  CHeaderCtrl* GetHeaderCtrl() const;

  int InsertColumn(int col, const LVCOLUMNW* column);
  // In MFC, -1 for width or subItem means that the value is left unset in the column.
  int InsertColumn(int col, LPCWSTR heading, int format = LVCFMT_LEFT, int width = -1,
                   int subItem = -1);
  BOOL DeleteColumn(int col) { return static_cast<BOOL>(SendMessage(LVM_DELETECOLUMN, static_cast<WPARAM>(col))); }
  BOOL GetColumn(int col, LVCOLUMNW* column) const;
  BOOL SetColumn(int col, const LVCOLUMNW* column);
  int GetColumnWidth(int col) const { return static_cast<int>(SendMessage(LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(col))); }
  // Moves the columns to the right as well, since positions are running sums. With widths 100 and
  // 80 and a scroll offset of 20, the first three columns start at -20, 80 and 160.
  BOOL SetColumnWidth(int col, int width) {
    return static_cast<BOOL>(SendMessage(LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(col), width));
  }
  BOOL GetColumnOrderArray(LPINT order, int count = -1) const;

  // Use the returned index for later calls: a sorted list may place the item elsewhere than asked.
  // -1 means failure.
  int InsertItem(const LVITEMW* item);
  int InsertItem(int index, LPCWSTR text);
  int InsertItem(int index, LPCWSTR text, int image);
  int InsertItem(UINT mask, int index, LPCWSTR text, UINT state, UINT stateMask, int image,
                 LPARAM lParam);
  // Later rows move up by one, so a loop that deletes several rows should run from the highest
  // index down.
  BOOL DeleteItem(int index) { return static_cast<BOOL>(SendMessage(LVM_DELETEITEM, static_cast<WPARAM>(index))); }
  BOOL DeleteAllItems() { return static_cast<BOOL>(SendMessage(LVM_DELETEALLITEMS)); }
  int GetItemCount() const { return static_cast<int>(SendMessage(LVM_GETITEMCOUNT)); }
  BOOL GetItem(LVITEMW* item) const;
  BOOL SetItem(const LVITEMW* item);
  BOOL SetItem(int index, int subItem, UINT mask, LPCWSTR text, int image, UINT state,
               UINT stateMask, LPARAM lParam);
  CString GetItemText(int index, int subItem) const;
  int GetItemText(int index, int subItem, LPWSTR text, int max) const;
  BOOL SetItemText(int index, int subItem, LPCWSTR text);
  DWORD_PTR GetItemData(int index) const;
  BOOL SetItemData(int index, DWORD_PTR data);
  UINT GetItemState(int index, UINT mask) const {
    return static_cast<UINT>(SendMessage(LVM_GETITEMSTATE, static_cast<WPARAM>(index), mask));
  }
  // Only bits set in mask change. State 0 with mask LVIS_SELECTED deselects the row and leaves its
  // focus alone.
  BOOL SetItemState(int index, UINT state, UINT mask);
  BOOL SetItemState(int index, LVITEMW* item);
  BOOL GetCheck(int index) const;
  // List views keep the check mark as a state image in bits 12 to 15: image 1 is unchecked and
  // image 2 checked, so a checked row carries 0x2000.
  BOOL SetCheck(int index, BOOL check = TRUE);
  // The search begins after start, so -1 includes row 0. Feed each result back in as start until
  // -1 comes back.
  int GetNextItem(int start, int flags) const {
    return static_cast<int>(SendMessage(LVM_GETNEXTITEM, static_cast<WPARAM>(start), flags));
  }
  POSITION GetFirstSelectedItemPosition() const;
  // Moves pos on to the next selected row and sets it to null after the last one. Test pos before
  // each call.
  int GetNextSelectedItem(POSITION& pos) const;
  UINT GetSelectedCount() const { return static_cast<UINT>(SendMessage(LVM_GETSELECTEDCOUNT)); }
  int GetSelectionMark() const { return static_cast<int>(SendMessage(LVM_GETSELECTIONMARK)); }
  int SetSelectionMark(int index) { return static_cast<int>(SendMessage(LVM_SETSELECTIONMARK, 0, index)); }
  int FindItem(LVFINDINFOW* find, int start = -1) const;

  // With the default font the header is 13 + 8 = 21 pixels high and a row 17. An unscrolled list
  // thus maps y = 40 to row (40 - 21) / 17 = 1.
  int HitTest(LVHITTESTINFO* info) const;
  int HitTest(CPoint point, UINT* flags = nullptr) const;
  int SubItemHitTest(LVHITTESTINFO* info);
  BOOL GetItemRect(int index, LPRECT rect, UINT code) const;
  BOOL GetSubItemRect(int index, int subItem, int area, CRect& rect);
  BOOL EnsureVisible(int index, BOOL partialOK);
  BOOL Scroll(CSize size);
  int GetTopIndex() const { return static_cast<int>(SendMessage(LVM_GETTOPINDEX)); }
  int GetCountPerPage() const { return static_cast<int>(SendMessage(LVM_GETCOUNTPERPAGE)); }
  // In Win32 the list must have the focus first, and the edit control returned lives only as long
  // as the editing does.
  CEdit* EditLabel(int index);
  CEdit* GetEditControl() const;
};
