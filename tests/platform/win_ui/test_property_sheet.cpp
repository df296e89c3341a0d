// Property sheets: pages built on first show, a page that refuses to be
// left, and a disabled tab that bounces back.
#include "ui_fixture.h"

using vantor::win::ui::DialogUser;

namespace {

class LanesPage : public CPropertyPage {
 public:
  LanesPage() : CPropertyPage(310) {}
  int count = 2;
  int setActive = 0;
  int oks = 0;

 protected:
  // Edit 1001 is filled from count on activation and read back when the page is left. A value
  // outside 1 to 6 makes the exchange fail, and the framework then keeps the page active.
  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Text(pDX, 1001, count);
    DDV_MinMaxInt(pDX, count, 1, 6);
  }
  BOOL OnSetActive() override {
    ++setActive;
    return CPropertyPage::OnSetActive();
  }
  void OnOK() override { ++oks; }
};

class HatchPage : public CPropertyPage {
 public:
  HatchPage() : CPropertyPage(311) {}
  int setActive = 0;

 protected:
  BOOL OnSetActive() override {
    ++setActive;
    return CPropertyPage::OnSetActive();
  }
};

class VehiclesPage : public CPropertyPage {
 public:
  VehiclesPage() : CPropertyPage(312) {}
  int oks = 0;

 protected:
  void OnOK() override { ++oks; }
};

// Disabled tabs stay visible; choosing one goes back to the page before.
class LaneSheet : public CPropertySheet {
 public:
  LaneSheet() : CPropertySheet(L"Lanes and widenings") {
    m_psh.dwFlags |= PSH_NOAPPLYNOW;
    // The order of these calls sets the page indices that disabled, previous and SetActivePage
    // use. The sheet keeps the pointers, so the pages are its members.
    AddPage(&lanes);
    AddPage(&hatch);
    AddPage(&vehicles);
  }
  LanesPage lanes;
  HatchPage hatch;
  VehiclesPage vehicles;
  bool disabled[3] = {false, true, false};
  int previous = 0;

 protected:
  // TCN_SELCHANGING comes while the old page is still active, so its index is stored then. Going
  // from Lanes to Hatch stores 0, finds disabled[1] true on TCN_SELCHANGE and asks for page 0
  // again. That request is posted, not sent, so the base class finishes the switch before it is
  // undone.
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override {
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (header->code == TCN_SELCHANGING) previous = GetActiveIndex();
    if (header->code == TCN_SELCHANGE && disabled[GetTabControl()->GetCurSel()])
      PostMessage(PSM_SETCURSEL, static_cast<WPARAM>(previous), 0);
    return CPropertySheet::OnNotify(wParam, lParam, result);
  }
};

class PropertySheetTest : public UiTest {};

TEST_F(PropertySheetTest, DisabledPageBouncesBackAndKillActiveGuardsThePage) {
  LaneSheet sheet;
  Driver().QueueDialog(310, [&](DialogUser& user) {
    EXPECT_EQ(user.Caption(), L"Lanes and widenings");
    EXPECT_FALSE(user.Item(ID_APPLY_NOW));
    EXPECT_EQ(sheet.GetActiveIndex(), 0);
    EXPECT_EQ(user.Text(1001), L"2");
    EXPECT_EQ(sheet.GetTabControl()->GetItemCount(), 3);
    EXPECT_FALSE(IsWindow(sheet.vehicles.m_hWnd)) << "pages are built when first shown";

    EXPECT_TRUE(user.Page(L"Hatch"));
    EXPECT_EQ(sheet.GetActiveIndex(), 0) << "the disabled tab bounces back";
    EXPECT_EQ(sheet.GetTabControl()->GetCurSel(), 0);
    EXPECT_TRUE(user.Visible(1001));

    user.Set(1001, L"9");
    // Queued before the page change, because the range message opens inside it and needs its
    // answer ready.
    Driver().QueueMessage(IDOK);
    EXPECT_TRUE(user.Page(2));
    EXPECT_EQ(sheet.GetActiveIndex(), 0) << "an invalid count keeps the page";
    user.Set(1001, L"3");
    EXPECT_TRUE(user.Page(2));
    EXPECT_EQ(sheet.GetActiveIndex(), 2);
    EXPECT_TRUE(user.Visible(1003));
    EXPECT_FALSE(user.Visible(1001));
    user.Set(1003, L"Lastzug");
    user.Ok();
  });
  EXPECT_EQ(sheet.DoModal(), IDOK);
  EXPECT_EQ(sheet.lanes.count, 3);
  EXPECT_EQ(sheet.lanes.oks, 1);
  EXPECT_EQ(sheet.vehicles.oks, 1);
  // One activation at the start and one after the bounce from Hatch; the refused leave adds none.
  EXPECT_EQ(sheet.lanes.setActive, 2);
  EXPECT_EQ(Driver().Messages().at(0).text, L"Please enter an integer between 1 and 6.");
  EXPECT_TRUE(Driver().AllAnswered());
}

TEST_F(PropertySheetTest, StartPageAndCancel) {
  LaneSheet sheet;
  sheet.SetActivePage(2);
  Driver().QueueScript("[dialog 312]\ntab Lanes\ncancel\n");
  EXPECT_EQ(sheet.DoModal(), IDCANCEL);
  // The sheet opens on page 2, so Lanes is first activated when the script chooses its tab.
  EXPECT_EQ(sheet.lanes.setActive, 1);
  EXPECT_EQ(sheet.lanes.oks, 0);
  EXPECT_TRUE(Driver().AllAnswered());
}

}  // namespace
