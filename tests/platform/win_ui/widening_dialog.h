// A dialog written the way the plug-ins write theirs: a template, a message
// map, data exchange, a sorted drop-down list, a report list and check box.
#pragma once

#include <vector>

#include "win/ui.h"

class WideningDlg : public CDialog {
 public:
  enum { IDD = 300 };
  explicit WideningDlg(CWnd* parent = nullptr) : CDialog(IDD, parent) {}

  double width = 3.5;
  int compute = FALSE;
  CString style = L"Standard";
  // Out of order on purpose of the sorted list: the drop-down shows Basic, Standard, Zebra, so a
  // list index is no index into this vector.
  std::vector<CString> styles{L"Zebra", L"Standard", L"Basic"};
  CListCtrl table;
  CToolTipCtrl toolTip;

  int initCount = 0;
  int widthChanges = 0;
  int recomputes = 0;
  int styleChanges = 0;
  // -2 means no click yet; a click beside the rows reports -1.
  int clickedRow = -2;
  bool recomputeConfirmed = false;

 protected:
  // The first exchange attaches table to its window, so table can't be used before it. The range
  // check has to follow the exchange of width directly, because a failure puts the focus back on
  // the control exchanged last.
  void DoDataExchange(CDataExchange* pDX) override {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, 226, table);
    DDX_Text(pDX, 232, width);
    DDV_MinMaxDouble(pDX, width, 0.5, 10.0);
    DDX_Check(pDX, 236, compute);
    DDX_CBString(pDX, 282, style);
  }

  BOOL OnInitDialog() override {
    ++initCount;
    auto* combo = static_cast<CComboBox*>(GetDlgItem(282));
    combo->ResetContent();
    // The list must be full before the base call below, which runs the data exchange and selects
    // style by its text. The columns come after that call, since it attaches table.
    for (const CString& s : styles) combo->AddString(s);
    CDialog::OnInitDialog();
    table.SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    table.InsertColumn(0, L"Station", LVCFMT_LEFT, 80);
    table.InsertColumn(1, L"Left", LVCFMT_RIGHT, 60);
    table.InsertColumn(2, L"Right", LVCFMT_RIGHT, 60);
    for (int row = 0; row < 3; ++row) {
      CString station;
      station.Format(L"0+%03d.000", row * 100);
      table.InsertItem(row, station);
      table.SetItemText(row, 1, L"0.250");
      table.SetItemText(row, 2, L"0.500");
      // Item data is 10, 11 and 12, so it can't be mistaken for the row number.
      table.SetItemData(row, static_cast<DWORD_PTR>(10 + row));
    }
    toolTip.Create(this, TTS_ALWAYSTIP | TTS_NOPREFIX);
    toolTip.AddTool(GetDlgItem(282), L"");
    toolTip.UpdateTipText(style, GetDlgItem(282));
    toolTip.Activate(TRUE);
    return TRUE;
  }

  BOOL PreTranslateMessage(MSG* msg) override {
    if (msg->message == WM_MOUSEMOVE && toolTip.m_hWnd) {
      MSG copy = *msg;
      // The tip belongs to the dialog's direct child under the mouse.
      HWND h = copy.hwnd;
      while (h && ::GetParent(h) && ::GetParent(h) != m_hWnd) h = ::GetParent(h);
      copy.hwnd = h;
      if (copy.hwnd) toolTip.RelayEvent(&copy);
    }
    return CDialog::PreTranslateMessage(msg);
  }

  BOOL DestroyWindow() override {
    toolTip.DestroyWindow();
    return CDialog::DestroyWindow();
  }

  void OnOK() override {
    // The question appears only when the box is checked. Answering No still goes on to the base
    // class, which closes the dialog if the data exchange succeeds.
    if (IsDlgButtonChecked(236) &&
        MessageBox(L"The table was edited by hand. Recompute it?", L"Widenings", MB_YESNO | MB_ICONQUESTION) == IDYES)
      recomputeConfirmed = true;
    CDialog::OnOK();
  }

  // Exactly one of the edits 273 and 232 is enabled, depending on the check box.
  void OnCompute() {
    BOOL on = IsDlgButtonChecked(236) == BST_CHECKED;
    GetDlgItem(273)->EnableWindow(on);
    GetDlgItem(232)->EnableWindow(!on);
  }
  void OnWidthChanged() { ++widthChanges; }
  // Puts the text as typed into the Left column of each row; width itself changes only in the data
  // exchange.
  void OnWidthDone() {
    CString t;
    GetDlgItemText(232, t);
    ++recomputes;
    for (int row = 0; row < table.GetItemCount(); ++row) table.SetItemText(row, 1, t);
  }
  void OnStyleChanged() {
    ++styleChanges;
    auto* combo = static_cast<CComboBox*>(GetDlgItem(282));
    CString text;
    // The text is taken from the list entry, because the control's own text may still be the old
    // one during this notification. Without a selection the tip becomes empty.
    if (combo->GetCurSel() >= 0) combo->GetLBText(combo->GetCurSel(), text);
    toolTip.UpdateTipText(text, combo);
  }
  void OnContextMenu(CWnd* wnd, CPoint point) {
    if (wnd != &table) {
      CDialog::OnContextMenu(wnd, point);
      return;
    }
    CMenu menu;
    menu.CreatePopupMenu();
    CString text;
    text.LoadString(9007);
    menu.AppendMenu(MF_STRING, 32801, text);
    text.LoadString(9008);
    menu.AppendMenu(MF_STRING, 32802, text);
    text.LoadString(9009);
    menu.AppendMenu(MF_STRING, 32803, text);
    // Passing this as owner sends the chosen command to the dialog's message map.
    menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_TOPALIGN | TPM_LEFTBUTTON, point.x, point.y, this);
    menu.DestroyMenu();
  }
  void OnSelectAll() {
    for (int row = 0; row < table.GetItemCount(); ++row) table.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
  }
  void OnSelectNone() {
    // The mask limits the change to the selection bit, so the focus stays where it is.
    for (int row = 0; row < table.GetItemCount(); ++row) table.SetItemState(row, 0, LVIS_SELECTED);
  }
  void OnTableClick(NMHDR* header, LRESULT* result) {
    clickedRow = reinterpret_cast<NMITEMACTIVATE*>(header)->iItem;
    *result = 0;
  }

  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(WideningDlg, CDialog)
  ON_BN_CLICKED(236, &WideningDlg::OnCompute)
  ON_EN_CHANGE(232, &WideningDlg::OnWidthChanged)
  ON_EN_KILLFOCUS(232, &WideningDlg::OnWidthDone)
  ON_CBN_SELCHANGE(282, &WideningDlg::OnStyleChanged)
  ON_WM_CONTEXTMENU()
  ON_COMMAND(32801, &WideningDlg::OnSelectAll)
  ON_COMMAND(32803, &WideningDlg::OnSelectNone)
  ON_NOTIFY(NM_CLICK, 226, &WideningDlg::OnTableClick)
END_MESSAGE_MAP()
