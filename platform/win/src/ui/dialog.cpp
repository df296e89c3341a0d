// CDialog: windows built from templates, modal runs handed to the driver.
#include "win/ui/dialog.h"

#include "win/ui/driver.h"
#include "window_impl.h"

using namespace vantor::win::ui;
using detail::Live;

// Builds dialog windows from templates and runs them modally or modeless. DoModal resolves the
// template, creates the window with its controls, sends WM_INITDIALOG and lets DialogDriver play
// the user; Create and CreateIndirect stop after WM_INITDIALOG. OnInitDialog and OnOK move the
// data through UpdateData. During a modal run EndDialog only records the result, and DoModal
// destroys the window afterwards. Message boxes get their answers from the same driver.
IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
  ON_COMMAND(IDOK, &CDialog::OnOK)
  ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog() = default;

CDialog::CDialog(UINT templateId, CWnd* parent) {
  m_lpszTemplateName = MAKEINTRESOURCE(templateId);
  m_nIDHelp = templateId;
  m_pParentWnd = parent;
}

// A string name is copied, so the caller's buffer need not outlive the call; an integer resource
// is no string and must stay the bare value.
CDialog::CDialog(LPCWSTR templateName, CWnd* parent) {
  if (templateName && !IS_INTRESOURCE(templateName)) {
    templateName_ = templateName;
    m_lpszTemplateName = templateName_.c_str();
  } else {
    m_lpszTemplateName = templateName;
  }
  m_pParentWnd = parent;
}

CDialog::~CDialog() = default;

const DLGTEMPLATE* CDialog::ResolveTemplate() const {
  if (indirect_) return indirect_;
  if (!m_lpszTemplateName) return nullptr;
  HINSTANCE module = AfxFindResourceHandle(m_lpszTemplateName, RT_DIALOG);
  HRSRC found = FindResourceW(module, m_lpszTemplateName, RT_DIALOG);
  return found ? static_cast<const DLGTEMPLATE*>(LockResource(LoadResource(module, found))) : nullptr;
}

int CDialog::GetTemplateId() const {
  if (template_ && template_->id.number >= 0) return template_->id.number;
  if (m_lpszTemplateName && IS_INTRESOURCE(m_lpszTemplateName))
    return static_cast<int>(reinterpret_cast<ULONG_PTR>(m_lpszTemplateName));
  return 0;
}

BOOL CDialog::CreateFromTemplate(const DLGTEMPLATE& t, CWnd* parent, bool child) {
  // Only the pointer is kept, and GetTemplateId reads through it later, so the template must
  // outlive that use.
  template_ = &t;
  LOGFONTW font = t.fontFace.empty() ? DefaultGuiFont() : PointFont(t.fontPoints, t.fontFace, t.fontWeight);
  font.lfItalic = t.fontItalic ? 1 : 0;
  const TEXTMETRICW metrics = MetricsOf(font);
  const int bx = metrics.tmAveCharWidth, by = metrics.tmHeight;
  auto map = [&](int x, int y, int cx, int cy) {
    // Dialog units are a quarter of the average character width and an eighth of the height. Far
    // edges are mapped from x + cx so that neighbours meet: with bx 6, an item at x 1 of width 1
    // covers 2 to 3, and one at x 2 starts at 3. A width rounded by itself would be 2 and overlap.
    return RECT{MulDiv(x, bx, 4), MulDiv(y, by, 8), MulDiv(x + cx, bx, 4), MulDiv(y + cy, by, 8)};
  };
  DWORD style = t.style;
  // A child cannot also be a popup, so that bit goes. It keeps the template's WS_VISIBLE, while
  // other dialogs stay hidden during WM_INITDIALOG.
  if (child) style = (style & ~static_cast<DWORD>(WS_POPUP)) | WS_CHILD;
  else style &= ~static_cast<DWORD>(WS_VISIBLE);  // shown after the set-up
  HWND h = detail::CreateWindowObject(L"#32770", t.caption, style, t.exStyle, map(t.x, t.y, t.cx, t.cy),
                                      parent ? parent->m_hWnd : nullptr, 0, this);
  if (!Live(h)) return FALSE;
  h->baseX = bx;
  h->baseY = by;
  HFONT f = CreateFontIndirectW(&font);
  h->font = f;
  h->owned.push_back(f);
  for (const DialogItemTemplate& item : t.items) {
    std::wstring text = item.text;
    DWORD type = item.style & SS_TYPEMASK;
    bool picture = item.className == L"Static" && (type == SS_BITMAP || type == SS_ICON);
    if (picture) text.clear();
    HWND c = detail::CreateWindowObject(item.className, text, item.style, item.exStyle,
                                        map(item.x, item.y, item.cx, item.cy), h, item.id, nullptr);
    if (picture && !item.text.empty()) {
      std::wstring ref = item.text;
      // "#120" means integer resource 120; other text is a resource name. name may point into ref,
      // which must therefore live until the image is loaded.
      LPCWSTR name = ref[0] == L'#' ? MAKEINTRESOURCE(std::wcstol(ref.c_str() + 1, nullptr, 10)) : ref.c_str();
      HANDLE image = nullptr;
      if (type == SS_BITMAP) image = LoadBitmapW(AfxFindResourceHandle(name, RT_BITMAP), name);
      else image = LoadImageW(AfxFindResourceHandle(name, RT_GROUP_ICON), name, IMAGE_ICON, 32, 32, 0);
      if (image) {
        h->owned.push_back(image);
        detail::Send(c, STM_SETIMAGE, type == SS_BITMAP ? IMAGE_BITMAP : IMAGE_ICON,
                     reinterpret_cast<LPARAM>(image));
      }
    }
  }
  return TRUE;
}

namespace {

HWND FirstTabStop(HWND dialog) {
  for (HWND c : dialog->children)
    if ((c->style & WS_TABSTOP) && (c->style & WS_VISIBLE) && !(c->style & WS_DISABLED)) return c;
  return nullptr;
}

}  // namespace

INT_PTR CDialog::DoModal() {
  const DLGTEMPLATE* t = ResolveTemplate();
  if (!t || running_) {
    if (!t) DialogDriver::Instance().RecordError("dialog template " + std::to_string(GetTemplateId()) + " not found");
    return -1;
  }
  running_ = true;
  // Reset before WM_INITDIALOG, because OnInitDialog may already call EndDialog. The dialog is
  // then neither shown nor run, but still destroyed below, and its result is returned.
  ended_ = false;
  modalResult_ = -1;
  HWND previousFocus = ::GetFocus();
  if (!CreateFromTemplate(*t, m_pParentWnd, false)) {
    running_ = false;
    return -1;
  }
  HWND h = m_hWnd;
  LRESULT setFocus = detail::Send(h, WM_INITDIALOG, reinterpret_cast<WPARAM>(FirstTabStop(h)), 0);
  if (Live(h) && !ended_) {
    h->style |= WS_VISIBLE;
    h->invalid = true;
    // A nonzero result asks for the default focus, but a focus that OnInitDialog has moved itself
    // is kept.
    if (setFocus && detail::Ui().focus == previousFocus) detail::MoveFocus(FirstTabStop(h));
    detail::PumpPosted();
    detail::Paint(h);
  }
  if (Live(h) && !ended_) {
    std::vector<int> ids{GetTemplateId()};
    DialogDriver::Modal modal{[this] { return ended_; }, [this](int r) { EndDialog(r); },
                              [this] { return static_cast<INT_PTR>(modalResult_); }};
    DialogDriver::Instance().RunModal(*this, ids, modal);
  }
  if (Live(m_hWnd)) DestroyWindow();
  // Live gives null for a window destroyed during the run, so the focus does not return to a dead
  // handle.
  detail::Ui().focus = Live(previousFocus);
  running_ = false;
  return modalResult_;
}

// During a modal run the window stays until the driver returns to DoModal. A modeless dialog is
// only hidden here, so its owner still has to destroy it.
void CDialog::EndDialog(int result) {
  modalResult_ = result;
  ended_ = true;
  if (!running_ && Live(m_hWnd)) ::ShowWindow(m_hWnd, SW_HIDE);
}

BOOL CDialog::Create(UINT templateId, CWnd* parent) { return Create(MAKEINTRESOURCE(templateId), parent); }

BOOL CDialog::Create(LPCWSTR templateName, CWnd* parent) {
  if (templateName && !IS_INTRESOURCE(templateName)) {
    templateName_ = templateName;
    m_lpszTemplateName = templateName_.c_str();
  } else {
    m_lpszTemplateName = templateName;
  }
  if (!m_nIDHelp && IS_INTRESOURCE(templateName))
    m_nIDHelp = static_cast<UINT>(reinterpret_cast<ULONG_PTR>(templateName));
  m_pParentWnd = parent;
  const DLGTEMPLATE* t = ResolveTemplate();
  return t ? CreateIndirect(t, parent) : FALSE;
}

BOOL CDialog::CreateIndirect(LPCDLGTEMPLATE t, CWnd* parent) {
  if (!t || Live(m_hWnd)) return FALSE;
  ended_ = false;
  if (!parent) parent = m_pParentWnd;
  bool child = parent && (t->style & WS_CHILD);
  if (!CreateFromTemplate(*t, parent, child)) return FALSE;
  HWND h = m_hWnd;
  detail::Send(h, WM_INITDIALOG, reinterpret_cast<WPARAM>(FirstTabStop(h)), 0);
  return Live(h) ? TRUE : FALSE;
}

BOOL CDialog::InitModalIndirect(LPCDLGTEMPLATE t, CWnd* parent) {
  indirect_ = t;
  m_pParentWnd = parent;
  return t ? TRUE : FALSE;
}

BOOL CDialog::InitModalIndirect(HGLOBAL t, CWnd* parent) {
  return InitModalIndirect(static_cast<LPCDLGTEMPLATE>(t), parent);
}

// Filling the controls also attaches those bound by DDX_Control, so an override must call this
// before it uses such members. TRUE asks DoModal for the default focus.
BOOL CDialog::OnInitDialog() {
  UpdateData(FALSE);
  return TRUE;
}

void CDialog::OnOK() {
  if (!UpdateData(TRUE)) return;
  EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

BOOL CDialog::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message == WM_INITDIALOG) {
    *result = OnInitDialog();
    return TRUE;
  }
  return CWnd::OnWndMsg(message, wParam, lParam, result);
}

// Starts after the focused child and wraps around, trying that child last: with 4 children and the
// focus on index 2 the order is 3, 0, 1, 2. If no direct child has the focus, it starts at index
// 0.
void CDialog::NextDlgCtrl() const {
  if (!Live(m_hWnd)) return;
  auto& c = m_hWnd->children;
  HWND focus = ::GetFocus();
  size_t start = 0;
  for (size_t k = 0; k < c.size(); ++k)
    if (c[k] == focus) start = k + 1;
  for (size_t k = 0; k < c.size(); ++k) {
    HWND h = c[(start + k) % c.size()];
    if ((h->style & WS_TABSTOP) && (h->style & WS_VISIBLE) && !(h->style & WS_DISABLED)) {
      detail::MoveFocus(h);
      return;
    }
  }
}

void CDialog::PrevDlgCtrl() const {
  if (!Live(m_hWnd)) return;
  auto& c = m_hWnd->children;
  HWND focus = ::GetFocus();
  size_t start = 0;
  for (size_t k = 0; k < c.size(); ++k)
    if (c[k] == focus) start = k;
  for (size_t k = 1; k <= c.size(); ++k) {
    // c.size() is added first because size_t cannot go below zero. With 4 children and the focus
    // on index 1 the order is 0, 3, 2, 1; without a focused child it starts at the last one.
    HWND h = c[(start + c.size() - k) % c.size()];
    if ((h->style & WS_TABSTOP) && (h->style & WS_VISIBLE) && !(h->style & WS_DISABLED)) {
      detail::MoveFocus(h);
      return;
    }
  }
}

void CDialog::GotoDlgCtrl(CWnd* control) {
  if (control) detail::MoveFocus(control->m_hWnd);
}

void CDialog::SetDefID(UINT id) {
  if (!Live(m_hWnd)) return;
  for (HWND c : m_hWnd->children) {
    if (c->className != L"Button") continue;
    DWORD type = c->style & BS_TYPEMASK;
    // BS_PUSHBUTTON is 0 and BS_DEFPUSHBUTTON is 1, so setting or clearing that bit switches
    // between the two; other button types keep their style.
    if (c->id == static_cast<int>(id) && type == BS_PUSHBUTTON) c->style |= BS_DEFPUSHBUTTON;
    else if (c->id != static_cast<int>(id) && type == BS_DEFPUSHBUTTON) c->style &= ~static_cast<DWORD>(BS_DEFPUSHBUTTON);
  }
}

DWORD CDialog::GetDefID() const {
  if (Live(m_hWnd))
    for (HWND c : m_hWnd->children)
      if (c->className == L"Button" && (c->style & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
        return MAKELONG(c->id, 0x534B);
  return MAKELONG(IDOK, 0x534B);
}

void CDialog::MapDialogRect(LPRECT rect) const { ::MapDialogRect(m_hWnd, rect); }

// ---- message boxes ------------------------------------------------------------

namespace vantor::win::ui {

namespace {
std::wstring& AppName() {
  static std::wstring name = L"Vantor";
  return name;
}
}  // namespace

void SetApplicationName(const std::wstring& name) { AppName() = name; }
const std::wstring& ApplicationName() { return AppName(); }

}  // namespace vantor::win::ui

// The owner window is ignored and nobody is waited for: the driver returns the next queued answer,
// or what closing the box would give when none is queued.
int MessageBoxW(HWND, LPCWSTR text, LPCWSTR caption, UINT type) {
  return DialogDriver::Instance().AnswerMessage(text ? text : L"", caption ? caption : L"Error", type);
}

int AfxMessageBox(LPCWSTR text, UINT type, UINT) {
  return DialogDriver::Instance().AnswerMessage(text ? text : L"", ApplicationName(), type);
}

int AfxMessageBox(UINT promptId, UINT type, UINT) {
  return AfxMessageBox(AfxLoadStringText(promptId).c_str(), type);
}
