// Property sheets and pages. A sheet is a window with a tab control, the
// pages (child dialogs built from their templates when first shown) and the
// buttons OK, Cancel, Apply (unless PSH_NOAPPLYNOW) and Help (PSH_HASHELP).
// Changing the tab asks the current page OnKillActive (FALSE keeps it),
// then shows the new page and calls its OnSetActive. OK asks the current
// page OnKillActive, then every created page OnOK, and ends with IDOK.
#pragma once

#include <vector>

#include "win/ui/controls.h"
#include "win/ui/dialog.h"

struct PROPSHEETHEADERW {
  DWORD dwSize;
  DWORD dwFlags;
  HWND hwndParent;
  HINSTANCE hInstance;
  LPCWSTR pszCaption;
  UINT nPages;
  UINT nStartPage;
};
typedef PROPSHEETHEADERW PROPSHEETHEADER;

struct PROPSHEETPAGEW {
  DWORD dwSize;
  DWORD dwFlags;
  HINSTANCE hInstance;
  LPCWSTR pszTemplate;
  LPCWSTR pszTitle;
};
typedef PROPSHEETPAGEW PROPSHEETPAGE;

class CPropertySheet;

class CPropertyPage : public CDialog {
  DECLARE_DYNAMIC(CPropertyPage)
 public:
  CPropertyPage();
  explicit CPropertyPage(UINT templateId, UINT captionId = 0);
  explicit CPropertyPage(LPCWSTR templateName, UINT captionId = 0);
  PROPSHEETPAGEW m_psp{};

  virtual BOOL OnSetActive();
  virtual BOOL OnKillActive();
  virtual void OnOK() override;
  virtual void OnCancel() override;
  virtual BOOL OnApply();
  virtual void OnReset();
  virtual BOOL OnQueryCancel();
  void SetModified(BOOL changed = TRUE);
  CPropertySheet* GetSheet() const { return sheet_; }
  CString PageTitle() const;

 private:
  friend class CPropertySheet;
  CPropertySheet* sheet_ = nullptr;
  bool firstSetActive_ = true;
  CString captionText_;
  DLGTEMPLATE pageTemplate_;  // the template as placed inside the sheet
};

class CPropertySheet : public CWnd {
  DECLARE_DYNAMIC(CPropertySheet)
 public:
  CPropertySheet();
  explicit CPropertySheet(UINT captionId, CWnd* parent = nullptr, UINT selectPage = 0);
  explicit CPropertySheet(LPCWSTR caption, CWnd* parent = nullptr, UINT selectPage = 0);
  ~CPropertySheet() override;

  PROPSHEETHEADERW m_psh{};

  void AddPage(CPropertyPage* page);
  void RemovePage(CPropertyPage* page);
  void RemovePage(int index);
  int GetPageCount() const { return static_cast<int>(pages_.size()); }
  CPropertyPage* GetPage(int index) const;
  int GetPageIndex(CPropertyPage* page) const;
  CPropertyPage* GetActivePage() const;
  int GetActiveIndex() const;
  BOOL SetActivePage(int index);
  BOOL SetActivePage(CPropertyPage* page);
  CTabCtrl* GetTabControl() const;
  void SetTitle(LPCWSTR title, UINT style = 0);
  BOOL PressButton(int button);

  virtual INT_PTR DoModal();
  // Modeless, usually as a child of a dialog (style WS_CHILD | WS_VISIBLE).
  virtual BOOL Create(CWnd* parent = nullptr, DWORD style = static_cast<DWORD>(-1),
                      DWORD exStyle = 0);
  virtual BOOL OnInitDialog();
  void EndDialog(int result);
  BOOL IsEnded() const { return ended_ ? TRUE : FALSE; }

  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 protected:
  BOOL BuildWindow(CWnd* parent, DWORD style, DWORD exStyle);
  // Shows page index (creating its window at first), hides the others.
  bool Activate(int index);
  CRect PageRect() const;

  std::vector<CPropertyPage*> pages_;
  CWnd* m_pParentWnd = nullptr;
  CString caption_;
  int active_ = -1;
  int modalResult_ = -1;
  bool ended_ = false;
  bool modal_ = false;

  DECLARE_MESSAGE_MAP()
};
