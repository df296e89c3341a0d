// In-place cell editing as the plug-ins' tables do it: a list that opens an
// edit over a cell on the second click, an edit that ends on Enter, Escape
// or focus loss and reports through the dialog back to the list.
#include "ui_fixture.h"

using vantor::win::ui::DialogUser;

namespace {

// Table allocates the editor on the heap and keeps no pointer to it: the object deletes itself
// once its window is gone, and alive counts the editors not yet deleted.
class CellEdit : public CEdit {
 public:
  CellEdit(int row, int column) : row_(row), column_(column) {}
  static int alive;

 protected:
  // Enter and Escape are taken here because the dialog's own key handling would otherwise turn
  // them into OK and Cancel. Translating and dispatching them by hand makes the WM_CHAR that
  // OnChar waits for.
  BOOL PreTranslateMessage(MSG* msg) override {
    if (msg->message == WM_KEYDOWN && (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE)) {
      ::TranslateMessage(msg);
      ::DispatchMessage(msg);
      return TRUE;
    }
    return CEdit::PreTranslateMessage(msg);
  }
  void OnChar(UINT ch, UINT repeat, UINT flags) {
    if (ch == VK_ESCAPE || ch == VK_RETURN) {
      // The flag has to be set before the focus moves: SetFocus sends WM_KILLFOCUS at once, and
      // OnKillFocus reads it. By the time SetFocus returns the editor has been deleted, so no
      // member may be touched after it.
      cancelled_ = ch == VK_ESCAPE;
      GetParent()->SetFocus();
      return;
    }
    CEdit::OnChar(ch, repeat, flags);
  }
  // Each way of ending an edit comes through here, since Enter and Escape merely push the focus to
  // the list.
  void OnKillFocus(CWnd* next) {
    CEdit::OnKillFocus(next);
    CString text;
    GetWindowText(text);
    CWnd* list = GetParent();
    // The message is built as if the list itself had ended a label edit and goes to the dialog,
    // whose reflection brings it back to Table::OnEndLabelEdit.
    NMLVDISPINFO info{};
    info.hdr.hwndFrom = list->m_hWnd;
    info.hdr.idFrom = static_cast<UINT_PTR>(list->GetDlgCtrlID());
    info.hdr.code = LVN_ENDLABELEDIT;
    info.item.iItem = row_;
    info.item.iSubItem = column_;
    // A null text stands for a cancelled edit; an emptied field still sends a valid pointer and so
    // counts as kept.
    info.item.pszText = cancelled_ ? nullptr : text.GetBuffer();
    list->GetParent()->SendMessage(WM_NOTIFY, info.hdr.idFrom, reinterpret_cast<LPARAM>(&info));
    // Has to stay the last statement, because it runs PostNcDestroy, which deletes this object.
    DestroyWindow();
  }
  void PostNcDestroy() override {
    --alive;
    delete this;
  }

 private:
  int row_, column_;
  bool cancelled_ = false;
  DECLARE_MESSAGE_MAP()
};
int CellEdit::alive = 0;

BEGIN_MESSAGE_MAP(CellEdit, CEdit)
  ON_WM_CHAR()
  ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

class Table : public CListCtrl {
 public:
  int edits = 0;

 protected:
  void OnLButtonDown(UINT flags, CPoint point) {
    LVHITTESTINFO hit{};
    hit.pt = point;
    // Cell and focus are read before the base class handles the click, as that click gives the row
    // the focus. Read afterwards, the first click would already open an editor.
    SubItemHitTest(&hit);
    bool focused = hit.iItem >= 0 && GetItemState(hit.iItem, LVIS_FOCUSED);
    CListCtrl::OnLButtonDown(flags, point);
    // A click beside the rows has iItem -1 and leaves focused false; column 0 is never edited.
    if (!focused || hit.iSubItem == 0) return;
    CRect cell;
    GetSubItemRect(hit.iItem, hit.iSubItem, LVIR_LABEL, cell);
    auto* edit = new CellEdit(hit.iItem, hit.iSubItem);
    ++CellEdit::alive;
    edit->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL | ES_RIGHT, cell, this, 500);
    edit->SetFont(GetFont());
    edit->SetWindowText(GetItemText(hit.iItem, hit.iSubItem));
    // With the whole text selected, the first typed character replaces it: 0.250 becomes 0.75, not
    // 0.2500.75.
    edit->SetSel(0, -1);
    edit->SetFocus();
  }
  void OnEndLabelEdit(NMHDR* header, LRESULT* result) {
    auto* info = reinterpret_cast<NMLVDISPINFO*>(header);
    // Null means Escape: the cell keeps its text and edits does not grow.
    if (info->item.pszText) {
      SetItemText(info->item.iItem, info->item.iSubItem, info->item.pszText);
      ++edits;
    }
    *result = 0;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Table, CListCtrl)
  ON_WM_LBUTTONDOWN()
  ON_NOTIFY_REFLECT(LVN_ENDLABELEDIT, &Table::OnEndLabelEdit)
END_MESSAGE_MAP()

class TableDlg : public CDialog {
 public:
  TableDlg() : CDialog(300) {}
  Table table;

 protected:
  void DoDataExchange(CDataExchange* pDX) override { DDX_Control(pDX, 226, table); }
  BOOL OnInitDialog() override {
    // The base call runs the data exchange that attaches table to control 226, so the columns and
    // rows can only be added after it.
    CDialog::OnInitDialog();
    table.InsertColumn(0, L"Station", LVCFMT_LEFT, 80);
    table.InsertColumn(1, L"Left", LVCFMT_RIGHT, 60);
    for (int row = 0; row < 3; ++row) {
      table.InsertItem(row, L"0+000.000");
      table.SetItemText(row, 1, L"0.250");
    }
    return TRUE;
  }
};

class CellEditingTest : public UiTest {};

TEST_F(CellEditingTest, EnterKeepsEscapeDiscardsFocusLossKeeps) {
  TableDlg dlg;
  Driver().QueueScript(
      "[dialog 300]\n"
      "cell 226 1 1\n"   // selects the row
      "cell 226 1 1\n"   // opens the editor
      "type 0.75\n"
      "key enter\n"
      "cell 226 2 1\n"
      "cell 226 2 1\n"
      "type 9\n"
      "key escape\n"
      "cell 226 0 1\n"
      "cell 226 0 1\n"
      "type 1.5\n"
      "click 236\n"      // the focus moves on: the editor commits
      "ok\n");
  EXPECT_EQ(dlg.DoModal(), IDOK);
  // The list outlives nothing: read the texts the notifications wrote.
  EXPECT_TRUE(Driver().AllAnswered()) << Driver().Problems().front();
  // Row 1 ended by Enter and row 0 by the click on 236 count; row 2 ended by Escape does not.
  EXPECT_EQ(dlg.table.edits, 2);
  EXPECT_EQ(CellEdit::alive, 0) << "every editor deleted itself";
}

TEST_F(CellEditingTest, CellTextsAfterEditing) {
  TableDlg dlg;
  Driver().QueueDialog(300, [&](DialogUser& user) {
    user.ClickCell(226, 1, 1);
    user.ClickCell(226, 1, 1);
    // The editor exists only after the second click; 500 is the id Table gives it.
    ASSERT_NE(user.Item(500), nullptr);
    EXPECT_EQ(user.Text(500), L"0.250");
    user.Type(L"0.75");
    user.Key(VK_RETURN);
    EXPECT_EQ(user.Item(500), nullptr);
    EXPECT_EQ(dlg.table.GetItemText(1, 1), L"0.75");
    EXPECT_TRUE(user.IsOpen()) << "Enter went to the editor, not to the dialog's OK";
    user.ClickCell(226, 2, 1);
    user.ClickCell(226, 2, 1);
    user.Type(L"9");
    user.Key(VK_ESCAPE);
    EXPECT_EQ(dlg.table.GetItemText(2, 1), L"0.250");
    EXPECT_TRUE(user.IsOpen());
    user.Ok();
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_TRUE(Driver().AllAnswered());
}

}  // namespace
