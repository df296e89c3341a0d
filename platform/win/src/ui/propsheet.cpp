// Property sheets and pages.
#include "win/ui/propsheet.h"

#include <algorithm>

#include "controls_impl.h"
#include "win/ui/driver.h"

using namespace vantor::win::ui;
using detail::Live;

// Runs tabbed dialogs in which a sheet owns the frame, tab control and buttons, and each page is a
// child dialog created when first shown. DoModal and Create both go through BuildWindow and then
// Activate; after that, tab notifications and button commands arrive in DefWindowProc, which asks
// the pages for consent and switches or ends. The position of a page in pages_ equals its tab
// index, and active_ counts in the same way, so all three must change together. Pages are held by
// plain pointer and are not deleted here, so they must outlive their use by the sheet.
IMPLEMENT_DYNAMIC(CPropertyPage, CDialog)
IMPLEMENT_DYNAMIC(CPropertySheet, CWnd)

BEGIN_MESSAGE_MAP(CPropertySheet, CWnd)
END_MESSAGE_MAP()

// ---- pages --------------------------------------------------------------------

CPropertyPage::CPropertyPage() { m_psp.dwSize = sizeof m_psp; }

CPropertyPage::CPropertyPage(UINT templateId, UINT captionId) : CDialog(templateId) {
  m_psp.dwSize = sizeof m_psp;
  m_psp.pszTemplate = MAKEINTRESOURCE(templateId);
  if (captionId) {
    captionText_ = AfxLoadStringText(captionId).c_str();
    m_psp.dwFlags |= PSP_USETITLE;
    // The title points into captionText_ and is not a copy, so changing that string later would
    // leave pszTitle stale.
    m_psp.pszTitle = captionText_.GetString();
  }
}

CPropertyPage::CPropertyPage(LPCWSTR templateName, UINT captionId) : CDialog(templateName) {
  m_psp.dwSize = sizeof m_psp;
  m_psp.pszTemplate = m_lpszTemplateName;
  if (captionId) {
    captionText_ = AfxLoadStringText(captionId).c_str();
    m_psp.dwFlags |= PSP_USETITLE;
    m_psp.pszTitle = captionText_.GetString();
  }
}

// The first activation only clears the flag; from the second on, member values are written back to
// the controls.
BOOL CPropertyPage::OnSetActive() {
  if (firstSetActive_) firstSetActive_ = false;
  else UpdateData(FALSE);
  return TRUE;
}

// Validation happens here: when UpdateData fails, the sheet keeps this page active and also
// abandons OK or Apply.
BOOL CPropertyPage::OnKillActive() { return UpdateData(TRUE); }
void CPropertyPage::OnOK() {}
void CPropertyPage::OnCancel() {}
// An override that returns FALSE stops the sheet's apply loop and keeps the sheet open.
BOOL CPropertyPage::OnApply() {
  OnOK();
  return TRUE;
}
void CPropertyPage::OnReset() { OnCancel(); }
BOOL CPropertyPage::OnQueryCancel() { return TRUE; }

// Has no effect before the sheet has a window, or when it was built without an Apply button.
void CPropertyPage::SetModified(BOOL changed) {
  if (sheet_ && Live(sheet_->m_hWnd))
    if (HWND apply = ::GetDlgItem(sheet_->m_hWnd, ID_APPLY_NOW)) ::EnableWindow(apply, changed);
}

// An explicit title wins over the template's caption, and a page with neither gets an empty tab
// label.
CString CPropertyPage::PageTitle() const {
  if ((m_psp.dwFlags & PSP_USETITLE) && m_psp.pszTitle) return CString(m_psp.pszTitle);
  const DLGTEMPLATE* t = GetDialogTemplate() ? GetDialogTemplate() : ResolveTemplate();
  return t ? CString(t->caption.c_str()) : CString();
}

// ---- sheets -------------------------------------------------------------------

CPropertySheet::CPropertySheet() { m_psh.dwSize = sizeof m_psh; }

CPropertySheet::CPropertySheet(UINT captionId, CWnd* parent, UINT selectPage)
    : CPropertySheet(AfxLoadStringText(captionId).c_str(), parent, selectPage) {}

CPropertySheet::CPropertySheet(LPCWSTR caption, CWnd* parent, UINT selectPage) {
  m_psh.dwSize = sizeof m_psh;
  caption_ = caption ? caption : L"";
  // pszCaption points into caption_, so whoever assigns caption_ must set this pointer again, as
  // SetTitle does.
  m_psh.pszCaption = caption_.GetString();
  m_psh.nStartPage = selectPage;
  m_pParentWnd = parent;
}

CPropertySheet::~CPropertySheet() {
  if (Live(m_hWnd)) DestroyWindow();
}

// Before the window exists the page is only recorded, and BuildWindow makes its tab later. On a
// live sheet the tab goes in at size - 1, the slot the page has just taken in pages_.
void CPropertySheet::AddPage(CPropertyPage* page) {
  if (!page) return;
  page->sheet_ = this;
  pages_.push_back(page);
  if (Live(m_hWnd)) {
    if (CTabCtrl* tab = GetTabControl()) tab->InsertItem(static_cast<int>(pages_.size()) - 1, page->PageTitle());
  }
}

// A page that is not in the sheet gives index -1, which the overload below rejects.
void CPropertySheet::RemovePage(CPropertyPage* page) { RemovePage(GetPageIndex(page)); }

void CPropertySheet::RemovePage(int index) {
  if (index < 0 || index >= GetPageCount()) return;
  CPropertyPage* page = pages_[static_cast<size_t>(index)];
  if (Live(page->m_hWnd)) page->DestroyWindow();
  pages_.erase(pages_.begin() + index);
  if (CTabCtrl* tab = GetTabControl()) tab->DeleteItem(index);
  // Removing the active page moves to its successor, or to the new last page: with three pages and
  // index 2 removed, min(2, 1) picks 1. Removing an earlier page only shifts the number, so active
  // 2 becomes 1 and still names the same page.
  if (active_ == index) {
    active_ = -1;
    if (!pages_.empty()) Activate(std::min(index, GetPageCount() - 1));
  } else if (active_ > index) {
    --active_;
  }
}

CPropertyPage* CPropertySheet::GetPage(int index) const {
  return index >= 0 && index < GetPageCount() ? pages_[static_cast<size_t>(index)] : nullptr;
}

int CPropertySheet::GetPageIndex(CPropertyPage* page) const {
  auto it = std::find(pages_.begin(), pages_.end(), page);
  return it == pages_.end() ? -1 : static_cast<int>(it - pages_.begin());
}

// Until there is a window, the start page counts as the active one.
CPropertyPage* CPropertySheet::GetActivePage() const {
  return GetPage(Live(m_hWnd) ? active_ : static_cast<int>(m_psh.nStartPage));
}

int CPropertySheet::GetActiveIndex() const {
  return Live(m_hWnd) ? active_ : static_cast<int>(m_psh.nStartPage);
}

BOOL CPropertySheet::SetActivePage(int index) {
  if (index < 0 || index >= GetPageCount()) return FALSE;
  if (!Live(m_hWnd)) {
    // Without a window the choice is stored, and DoModal or Create opens the sheet on it.
    m_psh.nStartPage = static_cast<UINT>(index);
    return TRUE;
  }
  return Activate(index) ? TRUE : FALSE;
}

BOOL CPropertySheet::SetActivePage(CPropertyPage* page) { return SetActivePage(GetPageIndex(page)); }

CTabCtrl* CPropertySheet::GetTabControl() const {
  return static_cast<CTabCtrl*>(CWnd::FromHandle(::GetDlgItem(m_hWnd, AFX_IDC_TAB_CONTROL)));
}

void CPropertySheet::SetTitle(LPCWSTR title, UINT) {
  caption_ = title ? title : L"";
  m_psh.pszCaption = caption_.GetString();
  if (Live(m_hWnd)) SetWindowText(caption_.GetString());
}

// Gives the area inside the tab control, in the sheet's client coordinates, where pages are
// placed. It is empty if there is no tab control.
CRect CPropertySheet::PageRect() const {
  CTabCtrl* tab = GetTabControl();
  if (!tab) return CRect();
  CRect r;
  tab->GetWindowRect(&r);
  ScreenToClient(&r);
  // AdjustRect is given a rectangle that starts at 0,0, so the tab's own offset has to be added
  // back afterwards.
  CRect inner(0, 0, r.Width(), r.Height());
  const_cast<CTabCtrl*>(tab)->AdjustRect(FALSE, &inner);
  inner.OffsetRect(r.left, r.top);
  return inner;
}

// Creates the frame, tabs and buttons but no page; the caller must call Activate next. It fails
// only if the frame itself cannot be created.
BOOL CPropertySheet::BuildWindow(CWnd* parent, DWORD style, DWORD exStyle) {
  // Size: the largest page, in its own dialog units.
  int cx = 0, cy = 0;
  LOGFONTW font = DefaultGuiFont();
  for (CPropertyPage* p : pages_) {
    const DLGTEMPLATE* t = p->ResolveTemplate();
    if (!t) continue;
    // The font carries over: a page that names no face is measured with the one before it, and the
    // last one named becomes the sheet's font.
    if (!t->fontFace.empty()) font = PointFont(t->fontPoints, t->fontFace, t->fontWeight);
    TEXTMETRICW m = MetricsOf(font);
    // Dialog units are quarters of the average character width and eighths of the character
    // height. With a 6 by 16 font, 200 by 100 units become 300 by 200 pixels.
    cx = std::max(cx, MulDiv(t->cx, m.tmAveCharWidth, 4));
    cy = std::max(cy, MulDiv(t->cy, m.tmHeight, 8));
  }
  const TEXTMETRICW m = MetricsOf(font);
  const int tabHeight = m.tmHeight + 8;
  const int buttonHeight = MulDiv(14, m.tmHeight, 8), buttonWidth = MulDiv(50, m.tmAveCharWidth, 4);
  const bool child = (style & WS_CHILD) != 0;
  const int tabW = cx + 8, tabH = cy + tabHeight + 8;
  // The 14 is a margin of 7 on both sides. A child sheet gets no button row, so no height is
  // reserved for one.
  const int width = tabW + 14, height = tabH + 14 + (child ? 0 : buttonHeight + 7);
  RECT r{0, 0, width, height};
  HWND h = detail::CreateWindowObject(L"#32770", caption_.str(), style & ~static_cast<DWORD>(child ? 0 : WS_VISIBLE),
                                      exStyle | WS_EX_CONTROLPARENT, r, parent ? parent->m_hWnd : nullptr, 0, this);
  if (!Live(h)) return FALSE;
  HFONT f = CreateFontIndirectW(&font);
  h->font = f;
  h->owned.push_back(f);
  h->baseX = m.tmAveCharWidth;
  h->baseY = m.tmHeight;
  HWND tab = detail::CreateWindowObject(WC_TABCONTROLW, L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0,
                                        RECT{7, 7, 7 + tabW, 7 + tabH}, h, AFX_IDC_TAB_CONTROL, nullptr);
  for (size_t k = 0; k < pages_.size(); ++k) {
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    // The item points into this string, so it has to live until the Send below returns.
    CString title = pages_[k]->PageTitle();
    item.pszText = const_cast<LPWSTR>(title.GetString());
    detail::Send(tab, TCM_INSERTITEMW, k, reinterpret_cast<LPARAM>(&item));
  }
  if (!child) {
    struct Button {
      int id;
      const wchar_t* text;
      bool shown;
    };
    const Button buttons[] = {{IDOK, L"OK", true},
                              {IDCANCEL, L"Cancel", true},
                              {ID_APPLY_NOW, L"&Apply", !(m_psh.dwFlags & PSH_NOAPPLYNOW)},
                              {IDHELP, L"Help", (m_psh.dwFlags & PSH_HASHELP) != 0}};
    // Buttons are laid from the right edge in reverse, so that the row reads in the array's order.
    // With width 300 and buttons 75 wide, the last spans 218 to 293 and the one before it 137 to
    // 212.
    int x = width - 7;
    std::vector<const Button*> shown;
    for (const Button& b : buttons)
      if (b.shown) shown.push_back(&b);
    for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
      x -= buttonWidth;
      DWORD s = WS_CHILD | WS_VISIBLE | WS_TABSTOP | ((*it)->id == IDOK ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
      // Apply stays disabled until a page calls SetModified or PSM_CHANGED arrives.
      if ((*it)->id == ID_APPLY_NOW) s |= WS_DISABLED;
      detail::CreateWindowObject(L"Button", (*it)->text, s, 0, RECT{x, height - 7 - buttonHeight, x + buttonWidth, height - 7},
                                 h, (*it)->id, nullptr);
      x -= 6;
    }
  }
  return TRUE;
}

// Creates the page if needed, hides the others, then shows it. Each failure returns before active_
// or the visible page has changed.
bool CPropertySheet::Activate(int index) {
  CPropertyPage* page = GetPage(index);
  if (!page) return false;
  if (!Live(page->m_hWnd)) {
    const DLGTEMPLATE* t = page->ResolveTemplate();
    if (!t) return false;
    // Pages are child dialogs placed in the tab's display area.
    DLGTEMPLATE placed = *t;
    // A page must be a child without a frame of its own, and it starts hidden so that it does not
    // appear before it has been sized to the tab area.
    placed.style = (placed.style & ~static_cast<DWORD>(WS_POPUP | WS_VISIBLE | WS_CAPTION)) | WS_CHILD;
    placed.x = placed.y = 0;
    // The adjusted copy is stored in the page because the local one ends with this block, while
    // CreateIndirect receives its address.
    page->pageTemplate_ = placed;
    if (!page->CreateIndirect(&page->pageTemplate_, this)) return false;
    CRect r = PageRect();
    ::SetWindowPos(page->m_hWnd, nullptr, r.left, r.top, r.Width(), r.Height(), SWP_NOZORDER);
  }
  for (int k = 0; k < GetPageCount(); ++k)
    if (k != index && Live(pages_[static_cast<size_t>(k)]->m_hWnd)) pages_[static_cast<size_t>(k)]->ShowWindow(SW_HIDE);
  // Set before OnSetActive, so that an override asking the sheet for its active page gets this
  // one.
  active_ = index;
  if (CTabCtrl* tab = GetTabControl()) detail::Send(tab->m_hWnd, TCM_SETCURSEL, static_cast<WPARAM>(index), 0);
  page->ShowWindow(SW_SHOW);
  page->OnSetActive();
  return true;
}

BOOL CPropertySheet::OnInitDialog() { return TRUE; }

// Returns the value passed to EndDialog, or -1 if the sheet is already modal, has no pages or
// cannot be built.
INT_PTR CPropertySheet::DoModal() {
  if (modal_ || pages_.empty()) return -1;
  modal_ = true;
  ended_ = false;
  modalResult_ = -1;
  HWND previousFocus = ::GetFocus();
  if (!BuildWindow(m_pParentWnd, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0)) {
    modal_ = false;
    return -1;
  }
  HWND h = m_hWnd;
  // A start page out of range is pulled in: 5 with three pages opens page 2.
  int start = std::clamp(static_cast<int>(m_psh.nStartPage), 0, GetPageCount() - 1);
  Activate(start);
  // Page code run by the previous step may have ended or destroyed the sheet, so each stage checks
  // again before going on.
  if (Live(h) && !ended_) OnInitDialog();
  if (Live(h) && !ended_) {
    h->style |= WS_VISIBLE;
    detail::PumpPosted();
    detail::Paint(h);
  }
  if (Live(h) && !ended_) {
    std::vector<int> ids;
    for (CPropertyPage* p : pages_) ids.push_back(p->GetTemplateId());
    // The driver works through these callbacks: whether the sheet has ended, how to end it, and
    // its result.
    DialogDriver::Modal modal{[this] { return ended_; }, [this](int r) { EndDialog(r); },
                              [this] { return static_cast<INT_PTR>(modalResult_); }};
    DialogDriver::Instance().RunModal(*this, ids, modal);
  }
  if (Live(m_hWnd)) DestroyWindow();
  active_ = -1;
  // The earlier focus window may have been destroyed meanwhile, hence the pass through Live.
  detail::Ui().focus = Live(previousFocus);
  modal_ = false;
  return modalResult_;
}

// Returns with the sheet open instead of waiting for it to end. A style of -1 selects the default
// popup frame.
BOOL CPropertySheet::Create(CWnd* parent, DWORD style, DWORD exStyle) {
  if (pages_.empty() || Live(m_hWnd)) return FALSE;
  if (style == static_cast<DWORD>(-1)) style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE;
  if (!BuildWindow(parent, style, exStyle)) return FALSE;
  Activate(std::clamp(static_cast<int>(m_psh.nStartPage), 0, GetPageCount() - 1));
  OnInitDialog();
  return TRUE;
}

// Only records the result; DoModal notices ended_ and destroys the window itself, so message
// handlers can still use it after this call.
void CPropertySheet::EndDialog(int result) {
  modalResult_ = result;
  ended_ = true;
}

BOOL CPropertySheet::PressButton(int button) {
  int id = button == PSBTN_OK ? IDOK : button == PSBTN_CANCEL ? IDCANCEL : 0;
  if (!id || !Live(m_hWnd)) return FALSE;
  // Posted rather than sent, so the press is handled later, on the same WM_COMMAND path as a
  // click.
  PostMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
  return TRUE;
}

LRESULT CPropertySheet::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NOTIFY: {
      auto* header = reinterpret_cast<NMHDR*>(lParam);
      if (header && header->idFrom == AFX_IDC_TAB_CONTROL) {
        if (header->code == TCN_SELCHANGING) {
          CPropertyPage* page = GetActivePage();
          // TRUE vetoes the tab change, which leaves the user on a page whose data was refused.
          return page && Live(page->m_hWnd) && !page->OnKillActive() ? TRUE : FALSE;
        }
        if (header->code == TCN_SELCHANGE) {
          if (CTabCtrl* tab = GetTabControl()) Activate(tab->GetCurSel());
          return 0;
        }
      }
      break;
    }
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      // OK and Apply share the checks: the active page must validate, then every page that has a
      // window applies in order. A refusal stops there, with earlier pages already applied. Pages
      // never opened are skipped.
      if (id == IDOK || id == ID_APPLY_NOW) {
        CPropertyPage* active = GetActivePage();
        if (active && Live(active->m_hWnd) && !active->OnKillActive()) return 0;
        for (CPropertyPage* p : pages_)
          if (Live(p->m_hWnd) && !p->OnApply()) return 0;
        if (id == IDOK) EndDialog(IDOK);
        else if (HWND apply = ::GetDlgItem(m_hWnd, ID_APPLY_NOW)) ::EnableWindow(apply, FALSE);
        return 0;
      }
      // Only the active page can veto the cancel, but all created pages are reset.
      if (id == IDCANCEL) {
        CPropertyPage* active = GetActivePage();
        if (active && Live(active->m_hWnd) && !active->OnQueryCancel()) return 0;
        for (CPropertyPage* p : pages_)
          if (Live(p->m_hWnd)) p->OnReset();
        EndDialog(IDCANCEL);
        return 0;
      }
      break;
    }
    case PSM_SETCURSEL: {
      int index = static_cast<int>(static_cast<INT_PTR>(wParam));
      // A page pointer in lParam takes precedence over the index; one that matches no page leaves
      // the index from wParam.
      if (lParam) {
        for (int k = 0; k < GetPageCount(); ++k)
          if (reinterpret_cast<LPARAM>(pages_[static_cast<size_t>(k)]) == lParam) index = k;
      }
      return Activate(index) ? TRUE : FALSE;
    }
    case PSM_GETTABCONTROL:
      return reinterpret_cast<LRESULT>(::GetDlgItem(m_hWnd, AFX_IDC_TAB_CONTROL));
    case PSM_GETCURRENTPAGEHWND: {
      CPropertyPage* p = GetActivePage();
      return reinterpret_cast<LRESULT>(p ? p->m_hWnd : nullptr);
    }
    case PSM_CHANGED:
      if (HWND apply = ::GetDlgItem(m_hWnd, ID_APPLY_NOW)) ::EnableWindow(apply, TRUE);
      return 0;
    case PSM_PRESSBUTTON:
      return PressButton(static_cast<int>(wParam));
    default:
      break;
  }
  return CWnd::DefWindowProc(message, wParam, lParam);
}
