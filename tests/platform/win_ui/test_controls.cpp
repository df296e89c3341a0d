// Control behaviour the dialogs rely on, through the controls' messages.
#include <typeinfo>

#include "ui_fixture.h"
#include "win/clipboard.h"
#include "win/system.h"

using namespace vantor::win::ui;

namespace {

class ControlTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    ASSERT_TRUE(parent_.CreateEx(0, L"#32770", L"host", WS_POPUP, CRect(0, 0, 400, 300), nullptr, 0));
  }
  // The controls are locals of the test bodies, so they are gone before their parent is.
  CWnd parent_;
};

// A sorted list places each new entry after every entry not above it
// (ignoring case), so equal names keep the order they were added in.
TEST_F(ControlTest, SortedComboPlacesEachEntryAfterItsEquals) {
  CComboBox combo;
  ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWN | CBS_SORT, CRect(0, 0, 100, 20), &parent_, 11));
  // Each number is the index AddString returns at that moment, not the final place. M gives 2
  // because the list then holds a, m, z and it goes behind m; zz gives 7 because seven entries
  // stand before it.
  const std::pair<const wchar_t*, int> added[] = {{L"m", 0}, {L"a", 0}, {L"z", 2}, {L"M", 2},
                                                  {L"b", 1}, {L"A", 1}, {L"", 0},  {L"zz", 7}};
  for (const auto& [text, at] : added) EXPECT_EQ(combo.AddString(text), at) << std::wstring(text);
  const wchar_t* order[] = {L"", L"a", L"A", L"b", L"m", L"M", L"z", L"zz"};
  for (int i = 0; i < 8; ++i) {
    CString text;
    combo.GetLBText(i, text);
    EXPECT_EQ(text, order[i]) << i;
  }
}

TEST_F(ControlTest, ComboSearchesIgnoreCaseAndWrap) {
  CComboBox combo;
  ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_SORT, CRect(0, 0, 100, 20), &parent_, 10));
  for (const wchar_t* s : {L"Standard", L"basic", L"Zebra", L"Standard 2"}) combo.AddString(s);
  struct Case {
    int start;
    const wchar_t* text;
    int exact;
    int prefix;
  };
  // Sorted: basic, Standard, Standard 2, Zebra.
  const Case cases[] = {{-1, L"STANDARD", 1, 1}, {1, L"standard", 1, 2}, {-1, L"Stand", CB_ERR, 1},
                        {-1, L"BASIC", 0, 0},    {3, L"zebra", 3, 3},     {-1, L"none", CB_ERR, CB_ERR}};
  for (const Case& c : cases) {
    // The search begins behind the start index and comes back to it last. From 1, the exact search
    // for "standard" passes Standard 2, Zebra and basic before it finds 1 again, while the prefix
    // search stops at 2 straight away.
    EXPECT_EQ(combo.FindStringExact(c.start, c.text), c.exact) << c.start << " " << c.text;
    EXPECT_EQ(combo.FindString(c.start, c.text), c.prefix) << c.start << " " << c.text;
  }
  // None of the searches above may select what it finds.
  EXPECT_EQ(combo.GetCurSel(), CB_ERR);
  combo.SetItemData(2, 42);
  EXPECT_EQ(combo.SetCurSel(2), 2);
  CString text;
  combo.GetWindowText(text);
  EXPECT_EQ(text, L"Standard 2");
  EXPECT_EQ(combo.GetItemData(2), 42u);
  // An index past the end fails and also clears the selection, so entry 2 is no longer current
  // afterwards.
  EXPECT_EQ(combo.SetCurSel(9), CB_ERR);
  EXPECT_EQ(combo.GetCurSel(), CB_ERR);
  EXPECT_EQ(combo.SendMessage(CB_GETCOUNT), 4);
  EXPECT_EQ(combo.SetDroppedWidth(40), 100) << "never narrower than the box";
  EXPECT_EQ(combo.SetDroppedWidth(180), 180);
}

TEST_F(ControlTest, ListViewGeometryAndHitTests) {
  CListCtrl list;
  // 2-pixel client edge; font 8 pt: header 21, rows 17 pixels.
  ASSERT_TRUE(list.CreateEx(WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"", WS_CHILD | WS_VISIBLE | LVS_REPORT,
                            CRect(10, 10, 174, 114), &parent_, 20));
  list.InsertColumn(0, L"Station", LVCFMT_RIGHT, 80);
  list.InsertColumn(1, L"Left", LVCFMT_RIGHT, 60);
  list.InsertColumn(2, L"Right", LVCFMT_CENTER, 60);
  LVCOLUMN column{};
  // GetColumn fills only the fields named in the mask; without LVCF_FMT the format would stay
  // zero.
  column.mask = LVCF_FMT;
  list.GetColumn(0, &column);
  EXPECT_EQ(column.fmt, LVCFMT_LEFT) << "the first column stays left-aligned";
  for (int k = 0; k < 10; ++k) {
    list.InsertItem(k, L"row");
    list.SetItemText(k, 2, L"x");
  }
  EXPECT_EQ(list.GetHeaderCtrl()->GetItemCount(), 3);
  // The control is 164 by 104 pixels, less 2 on each side: 160 by 100 of client. Below the header
  // 79 pixels remain, which hold 4 whole rows.
  EXPECT_EQ(list.GetCountPerPage(), (100 - 21) / 17);
  struct Case {
    CPoint point;
    int item;
    int subItem;
  };
  // Points are in client coordinates with the header included. Height 73 is (73 - 21) / 17 = row
  // 3, and 150 lies behind the column edge at 140, so column 2. The misses are a point in the
  // header and one past the 200 pixels of columns.
  const Case cases[] = {{{5, 25}, 0, 0}, {{85, 25}, 0, 1}, {{150, 21 + 17 * 3 + 1}, 3, 2},
                        {{5, 10}, -1, 0}, {{201, 25}, -1, 0}};
  for (const Case& c : cases) {
    LVHITTESTINFO hit{};
    hit.pt = c.point;
    EXPECT_EQ(list.SubItemHitTest(&hit), c.item) << c.point.x << "," << c.point.y;
    // For a miss the sub-item in the table is a filler and is not compared.
    if (c.item >= 0) {
      EXPECT_EQ(hit.iSubItem, c.subItem);
    }
  }
  CRect cell;
  ASSERT_TRUE(list.GetSubItemRect(3, 1, LVIR_BOUNDS, cell));
  EXPECT_EQ(cell, CRect(80, 21 + 3 * 17, 140, 21 + 4 * 17));
  EXPECT_TRUE(list.EnsureVisible(8, FALSE));
  // With 4 rows to a page, row 8 becomes the last whole one and 8 - 4 + 1 = 5 the top.
  EXPECT_EQ(list.GetTopIndex(), 8 - list.GetCountPerPage() + 1);
  list.Scroll(CSize(30, 0));  // 200 pixels of columns in 160 of client
  ASSERT_TRUE(list.GetSubItemRect(8, 1, LVIR_BOUNDS, cell));
  // Column 1 starts at 80 and the view moved by 30. The scroll range is 200 - 160 = 40, so the
  // whole 30 is applied.
  EXPECT_EQ(cell.left, 50);

  // Selection adds up over the two calls, but the focus moves: row 6 takes it from row 4.
  list.SetItemState(4, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  list.SetItemState(6, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  EXPECT_EQ(list.GetSelectedCount(), 2u);
  EXPECT_EQ(list.GetNextItem(-1, LVNI_FOCUSED), 6) << "one item has the focus";
  list.DeleteItem(4);
  // Deleting row 4 moves the selected row 6 up to 5, and its state moves with it.
  EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 5);
}

// What SelectObject hands back is a wrapper of the class asked for, whatever
// class the same handle was wrapped in before: a pen selected out after its
// handle came back as a plain GDI object is a CPen, not one cast down to it.
TEST_F(ControlTest, SelectedOutObjectsAreWrappersOfTheirOwnClass) {
  CClientDC dc(&parent_);
  CPen first(PS_SOLID, 1, RGB(255, 0, 0));
  CPen second(PS_SOLID, 2, RGB(0, 0, 255));
  dc.SelectObject(&first);
  CGdiObject* plain = CGdiObject::FromHandle(first.m_hObject);
  ASSERT_NE(plain, nullptr);
  CPen* out = dc.SelectObject(&second);
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(typeid(*out), typeid(CPen));
  // Handles are compared, not addresses, because the wrapper handed back need not be the object
  // selected in.
  EXPECT_EQ(out->m_hObject, first.m_hObject);
  EXPECT_EQ(typeid(*plain), typeid(CGdiObject));
  CPen* back = dc.SelectObject(out);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->m_hObject, second.m_hObject);
}

TEST_F(ControlTest, TextMetricsAndDialogUnitsAreFixed) {
  struct Case {
    int points;
    int weight;
    LONG height;
    LONG average;
  };
  const Case cases[] = {{8, FW_NORMAL, 13, 6}, {8, FW_BOLD, 13, 7}, {10, FW_NORMAL, 15, 7}, {12, FW_NORMAL, 18, 9}};
  for (const Case& c : cases) {
    CFont font;
    // The cast names the temporary font description as a reference so that its address can be
    // taken; it lives until the call has ended.
    font.CreateFontIndirect(&static_cast<const LOGFONTW&>(PointFont(c.points, L"Tahoma", c.weight)));
    CClientDC dc(&parent_);
    dc.SelectObject(&font);
    TEXTMETRIC m{};
    dc.GetTextMetrics(&m);
    EXPECT_EQ(m.tmHeight, c.height) << c.points;
    EXPECT_EQ(m.tmAveCharWidth, c.average) << c.points;
    // Every character of "Standard" takes the average width, so 8 points normal give 8 * 6 = 48
    // pixels.
    EXPECT_EQ(dc.GetTextExtent(L"Standard"), CSize(8 * c.average, c.height));
  }
  Driver().QueueDialog(300, [](DialogUser& user) {
    // Four horizontal units are one average character width and eight vertical units one text
    // height, so this rectangle shows the dialog font's base size, 6 by 13.
    CRect r(0, 0, 4, 8);
    static_cast<CDialog&>(user.Window()).MapDialogRect(&r);
    EXPECT_EQ(r, CRect(0, 0, 6, 13));
    CRect edit;
    user.Item(232)->GetWindowRect(&edit);
    user.Window().ScreenToClient(&edit);
    // Across, 60 * 6 / 4 = 90 for both left edge and width; down, 7 * 13 / 8 = 11.4 becomes 11 and
    // 12 * 13 / 8 = 19.5 is rounded up to 20.
    EXPECT_EQ(edit, CRect(90, 11, 180, 11 + 20)) << "60, 7, 60, 12 dialog units";
    user.Ok();
  });
  CDialog dlg(300);
  dlg.DoModal();
}

TEST_F(ControlTest, RichEditKeepsColourRuns) {
  CRichEditCtrl edit;
  ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE, CRect(0, 0, 200, 100), &parent_, 30));
  CHARFORMAT2 format{};
  format.cbSize = sizeof format;
  // The mask limits the call to the face name; the zeroed remaining fields are not applied.
  format.dwMask = CFM_FACE;
  wcscpy(format.szFaceName, L"Courier");
  edit.SetDefaultCharFormat(format);
  edit.SetWindowText(L"R=250\nA=80\n");
  EXPECT_EQ(edit.GetTextLengthEx(0), 11) << "a line break is one character";
  CHARFORMAT2 red{};
  red.cbSize = sizeof red;
  red.dwMask = CFM_COLOR;
  red.crTextColor = RGB(255, 0, 0);
  // Positions count the break as one: R=250 takes 0 to 4, the break 5, and A=80 6 to 9, with 10 as
  // the exclusive end.
  edit.SetSel(6, 10);
  edit.SetSelectionCharFormat(red);
  EXPECT_EQ(edit.GetSelText(), L"A=80");
  edit.SetSel(0, 0);
  auto runs = ColorRuns(edit.m_hWnd);
  // The red run splits the text in three: the first line with its break, A=80, and the last break.
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_TRUE(runs[0].autoColor);
  EXPECT_EQ(runs[1].start, 6);
  EXPECT_EQ(runs[1].end, 10);
  EXPECT_EQ(runs[1].color, RGB(255, 0, 0));
  EXPECT_EQ(DefaultFace(edit.m_hWnd), L"Courier");
  CString text;
  edit.GetWindowText(text);
  // Window text has two characters to a break, 13 in all, so its offsets do not fit SetSel, which
  // works on the 11 counted above.
  EXPECT_EQ(text, L"R=250\r\nA=80\r\n");

  // Emptied first, so that what is read below can only come from this Copy.
  vantor::win::ResetClipboard();
  edit.SetSel(0, -1);
  edit.Copy();
  EXPECT_EQ(vantor::win::ClipboardText(), L"R=250\r\nA=80\r\n");
  std::string rtf = vantor::win::ClipboardBytes(RegisterClipboardFormatW(L"Rich Text Format"));
  // The default face heads the font table, red is entry 1 of the colour table, and \cf0 returns to
  // the automatic colour after the run.
  EXPECT_NE(rtf.find("{\\fonttbl{\\f0 Courier;}}"), std::string::npos) << rtf;
  EXPECT_NE(rtf.find("\\red255\\green0\\blue0;"), std::string::npos) << rtf;
  EXPECT_NE(rtf.find("\\cf1 A=80\\cf0 "), std::string::npos) << rtf;
}

TEST_F(ControlTest, EditShortcutsUseTheClipboard) {
  CEdit source, target;
  ASSERT_TRUE(source.Create(WS_CHILD | WS_VISIBLE | ES_READONLY, CRect(0, 0, 100, 20), &parent_, 40));
  ASSERT_TRUE(target.Create(WS_CHILD | WS_VISIBLE, CRect(0, 30, 100, 50), &parent_, 41));
  source.SetWindowText(L"Höhe 12.5");
  source.SetSel(0, -1);
  source.SendMessage(WM_CHAR, 3);  // Ctrl+C in a read-only field still copies
  // Control characters carry the letter's place in the alphabet: 0x16 is Ctrl+V, and 0x18 below is
  // Ctrl+X.
  target.SendMessage(WM_CHAR, 0x16);
  CString pasted;
  target.GetWindowText(pasted);
  EXPECT_EQ(pasted, L"Höhe 12.5");
  source.SendMessage(WM_CHAR, 0x18);
  CString kept;
  source.GetWindowText(kept);
  EXPECT_EQ(kept, L"Höhe 12.5") << "a read-only field keeps its text on cut";
}

// A static of the kind the lane dialog binds by data exchange: its colour
// comes from the reflected WM_CTLCOLOR.
class ColorStatic : public CStatic {
 public:
  // CtlColor can be asked for the brush before SetColor was ever called, so one has to exist from
  // the start.
  ColorStatic() { brush.CreateSolidBrush(0); }
  void SetColor(COLORREF c) {
    color = c;
    // The old brush must go first: a CBrush holds one handle, and creating over it would lose that
    // handle.
    brush.DeleteObject();
    brush.CreateSolidBrush(c);
    RedrawWindow();
  }
  COLORREF color = 0;
  CBrush brush;

 protected:
  // The control fills itself with the returned brush after this handler has ended, which is why
  // the brush is a member and not a local.
  HBRUSH CtlColor(CDC* dc, UINT) {
    dc->SetBkColor(color);
    return brush;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ColorStatic, CStatic)
  ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

TEST_F(ControlTest, ReflectedCtlColorPaintsTheSwatch) {
  CStatic plain;
  ASSERT_TRUE(plain.Create(L"", WS_CHILD | WS_VISIBLE | SS_NOTIFY, CRect(0, 0, 30, 12), &parent_, 291));
  plain.RedrawWindow();
  EXPECT_EQ(DrawLog(plain.m_hWnd).back().color, GetSysColor(COLOR_BTNFACE)) << "the dialog face by default";
  ColorStatic swatch;
  // Detach gives up the handle first, since a window can belong to only one permanent wrapper;
  // plain then no longer destroys it.
  ASSERT_TRUE(swatch.SubclassWindow(plain.Detach()));
  // The redraw inside SetColor asks the parent for the colour, and the parent reflects the
  // question to swatch, so the last entry of the log shows the new brush.
  swatch.SetColor(RGB(0, 128, 255));
  const auto& log = DrawLog(swatch.m_hWnd);
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back().what, L"fill");
  EXPECT_EQ(log.back().color, RGB(0, 128, 255));
}

}  // namespace
