// CWnd, CCmdTarget and the flat window functions.
#include <algorithm>
#include <vector>

#include "win/clipboard.h"
#include "win/text.h"
#include "win/ui/controls.h"
#include "win/ui/dialog.h"
#include "win/ui/listctrl.h"
#include "win/ui/richedit.h"
#include "win/ui/menu.h"
#include "window_impl.h"

using namespace vantor::win::ui;
using detail::Live;
using detail::Send;

// Routes window messages to C++ handlers and offers the CWnd methods and flat functions that work
// on the shared window state. A message for a window with a permanent CWnd enters WindowProc,
// which records it on MessageStack and tries OnWndMsg; what stays unhandled goes through
// DefWindowProc to the class behaviour. Commands, notifications and colour requests are offered
// first to the control they come from, then to the parent's message map. Handlers call Default()
// to run the default handling for the message on top of the stack.
IMPLEMENT_DYNAMIC(CCmdTarget, CObject)
IMPLEMENT_DYNAMIC(CWnd, CCmdTarget)

// ---- message maps ---------------------------------------------------------

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
  // The root of each map chain: an entry with a null pfn ends the scan of a map, and a null base
  // function ends the walk through the maps.
  static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, nullptr}};
  static const AFX_MSGMAP map = {nullptr, &entries[0]};
  return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

// Searches from the most derived map to the root and returns the first match, so a derived class's
// entry hides one of its base. Ids are compared as a range and only for WM_COMMAND and WM_NOTIFY;
// reflected messages compare the code but not the id, as the control is handling its own message.
// Returns null when nothing fits.
const AFX_MSGMAP_ENTRY* CCmdTarget::FindMessageEntry(UINT message, UINT code, UINT id) const {
  const bool byId = message == WM_COMMAND || message == WM_NOTIFY;
  const bool byCode = byId || message >= WM_REFLECT_BASE;
  for (const AFX_MSGMAP* map = GetMessageMap(); map;
       map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
    for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->pfn; ++e) {
      if (e->nMessage != message) continue;
      if (byCode && e->nCode != code) continue;
      if (byId && (id < e->nID || id > e->nLastID)) continue;
      return e;
    }
  }
  return nullptr;
}

// TRUE only if an entry exists and its function reports the command as handled. The function gets
// the id and code packed as in WM_COMMAND, but an lParam of 0, so it can't tell which control sent
// it.
BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void*, void*) {
  const AFX_MSGMAP_ENTRY* e = FindMessageEntry(WM_COMMAND, static_cast<UINT>(nCode), nID);
  if (!e) return FALSE;
  LRESULT result = 0;
  return e->pfn(this, MAKEWPARAM(nID, nCode), 0, &result) ? TRUE : FALSE;
}

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
END_MESSAGE_MAP()

// ---- the message currently handled, for Default() ---------------------------

namespace {

// The parameters as WindowProc received them, kept so that Default() can repeat them after a
// handler got them in unpacked form.
struct CurrentMessage {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};
// One entry for each WindowProc call in progress. Messages nest when a handler sends another, so
// the last entry belongs to the innermost one.
std::vector<CurrentMessage>& MessageStack() {
  static std::vector<CurrentMessage> stack;
  return stack;
}

// Looks only at direct children, in creation order, so with duplicate ids the first one created is
// found. A dead parent or an unknown id gives null.
HWND FindDescendant(HWND parent, int id) {
  if (!Live(parent)) return nullptr;
  for (HWND c : parent->children)
    if (c->id == id) return c;
  return nullptr;
}

}  // namespace

// ---- CWnd -------------------------------------------------------------------

CWnd::~CWnd() {
  // Only the permanent object takes its window down with it; a temporary wrapper just goes away.
  // Overrides in derived classes no longer run at this point, so WM_DESTROY sent from here reaches
  // CWnd's own virtual functions.
  if (Live(m_hWnd) && m_hWnd->permanent == this) {
    HWND h = m_hWnd;
    detail::DestroyWindowObject(h);
  }
}

CWnd* CWnd::FromHandlePermanent(HWND hWnd) { return Live(hWnd) ? hWnd->permanent : nullptr; }

namespace {

// A temporary wrapper of the window's own control class, so that the host's
// idiom `(CComboBox*)GetDlgItem(id)` points at a real CComboBox.
std::unique_ptr<CWnd> WrapperFor(const std::wstring& className) {
  struct Kind {
    const wchar_t* name;
    std::unique_ptr<CWnd> (*make)();
  };
  // The comparison below is exact, so these names have to match the spelling that
  // CanonicalClassName gives.
  static const Kind kinds[] = {
      {L"Button", [] { return std::unique_ptr<CWnd>(new CButton); }},
      {L"Edit", [] { return std::unique_ptr<CWnd>(new CEdit); }},
      {L"Static", [] { return std::unique_ptr<CWnd>(new CStatic); }},
      {L"ComboBox", [] { return std::unique_ptr<CWnd>(new CComboBox); }},
      {L"ListBox", [] { return std::unique_ptr<CWnd>(new CListBox); }},
      {L"SysListView32", [] { return std::unique_ptr<CWnd>(new CListCtrl); }},
      {L"SysHeader32", [] { return std::unique_ptr<CWnd>(new CHeaderCtrl); }},
      {L"SysTabControl32", [] { return std::unique_ptr<CWnd>(new CTabCtrl); }},
      {L"msctls_progress32", [] { return std::unique_ptr<CWnd>(new CProgressCtrl); }},
      {L"tooltips_class32", [] { return std::unique_ptr<CWnd>(new CToolTipCtrl); }},
      {L"RichEdit20W", [] { return std::unique_ptr<CWnd>(new CRichEditCtrl); }},
      {L"RICHEDIT50W", [] { return std::unique_ptr<CWnd>(new CRichEditCtrl); }}};
  for (const Kind& k : kinds)
    if (className == k.name) return k.make();
  return std::make_unique<CWnd>();
}

}  // namespace

// Prefers the permanent object. Otherwise a wrapper is made on first use and kept by the window,
// so repeated calls return the same pointer; callers must not delete it or keep it beyond the
// window's life.
CWnd* CWnd::FromHandle(HWND hWnd) {
  if (!Live(hWnd)) return nullptr;
  if (hWnd->permanent) return hWnd->permanent;
  if (!hWnd->temporary) {
    hWnd->temporary = WrapperFor(hWnd->className);
    hWnd->temporary->m_hWnd = hWnd;
  }
  return hWnd->temporary.get();
}

// A window has at most one permanent object, so a second Attach fails and changes nothing. From
// here on its messages go through this object's WindowProc.
BOOL CWnd::Attach(HWND hWnd) {
  if (!Live(hWnd) || hWnd->permanent) return FALSE;
  m_hWnd = hWnd;
  hWnd->permanent = this;
  return TRUE;
}

// Cuts the link but leaves the window alive, so the caller becomes responsible for the returned
// handle. The link is cleared only if it still points at this object.
HWND CWnd::Detach() {
  HWND h = m_hWnd;
  if (Live(h) && h->permanent == this) h->permanent = nullptr;
  m_hWnd = nullptr;
  return h;
}

BOOL CWnd::SubclassWindow(HWND hWnd) {
  if (!Attach(hWnd)) return FALSE;
  // Runs after Attach, so an override can already use m_hWnd and send messages.
  PreSubclassWindow();
  return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
  HWND h = parent ? FindDescendant(parent->m_hWnd, static_cast<int>(id)) : nullptr;
  return h ? SubclassWindow(h) : FALSE;
}

HWND CWnd::UnsubclassWindow() { return Detach(); }

BOOL CWnd::Create(LPCWSTR className, LPCWSTR windowName, DWORD style, const RECT& rect,
                  CWnd* parent, UINT id, void*) {
  return CreateEx(0, className, windowName, style | WS_CHILD, rect, parent, id);
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style,
                    const RECT& rect, CWnd* parent, UINT id, LPVOID) {
  // One object can't stand for two windows, so creation fails while the current one is alive.
  if (Live(m_hWnd)) return FALSE;
  // An atom in place of a name is not looked up and becomes an empty class name.
  std::wstring cls = className && !IS_INTRESOURCE(className) ? className : L"";
  HWND h = detail::CreateWindowObject(cls, windowName ? windowName : L"", style, exStyle, rect,
                                      parent ? parent->m_hWnd : nullptr, static_cast<int>(id),
                                      this);
  // A WM_CREATE handler may have destroyed the window, which counts as failure. PreSubclassWindow
  // therefore runs after WM_CREATE and only for a window that survived it.
  if (!Live(h)) return FALSE;
  PreSubclassWindow();
  return TRUE;
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x,
                    int y, int width, int height, HWND parent, HMENU idOrMenu, LPVOID param) {
  // Turns position and size into a rectangle: x 10 and width 80 give left 10 and right 90.
  RECT r{x, y, x + width, y + height};
  // For a child window the menu parameter carries the control id; for other windows it is ignored
  // and the id is 0.
  UINT id = (style & WS_CHILD) ? static_cast<UINT>(reinterpret_cast<UINT_PTR>(idOrMenu)) : 0;
  return CreateEx(exStyle, className, windowName, style, r, FromHandle(parent), id, param);
}

// The object itself may be gone when this returns, if its PostNcDestroy deletes it, so no member
// is read after the call.
BOOL CWnd::DestroyWindow() {
  if (!Live(m_hWnd)) return FALSE;
  detail::DestroyWindowObject(m_hWnd);
  return TRUE;
}

void CWnd::SetWindowText(LPCWSTR text) { SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)); }

// maxCount includes the terminator, the result doesn't.
int CWnd::GetWindowText(LPWSTR text, int maxCount) const {
  return static_cast<int>(SendMessage(WM_GETTEXT, static_cast<WPARAM>(maxCount),
                                      reinterpret_cast<LPARAM>(text)));
}

void CWnd::GetWindowText(CString& text) const {
  int n = GetWindowTextLength();
  // One more than the length, for the terminator: "Save" reports 4 and needs 5. Without the extra
  // place the last character would be cut off.
  std::wstring buffer(static_cast<size_t>(n) + 1, L'\0');
  int got = GetWindowText(buffer.data(), n + 1);
  text = CString(buffer.c_str(), got);
}

int CWnd::GetWindowTextLength() const { return static_cast<int>(SendMessage(WM_GETTEXTLENGTH)); }

BOOL CWnd::EnableWindow(BOOL enable) { return ::EnableWindow(m_hWnd, enable); }
BOOL CWnd::IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
BOOL CWnd::ShowWindow(int cmdShow) { return ::ShowWindow(m_hWnd, cmdShow); }
BOOL CWnd::IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
BOOL CWnd::IsIconic() const { return Live(m_hWnd) && (m_hWnd->style & WS_MINIMIZE) ? TRUE : FALSE; }
BOOL CWnd::IsZoomed() const { return Live(m_hWnd) && (m_hWnd->style & WS_MAXIMIZE) ? TRUE : FALSE; }
int CWnd::GetDlgCtrlID() const { return Live(m_hWnd) ? m_hWnd->id : 0; }
int CWnd::SetDlgCtrlID(int id) {
  if (!Live(m_hWnd)) return 0;
  int old = m_hWnd->id;
  m_hWnd->id = id;
  return old;
}
DWORD CWnd::GetStyle() const { return Live(m_hWnd) ? m_hWnd->style : 0; }
DWORD CWnd::GetExStyle() const { return Live(m_hWnd) ? m_hWnd->exStyle : 0; }
BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT) {
  if (!Live(m_hWnd)) return FALSE;
  DWORD old = m_hWnd->style;
  // Bits are removed before others are added, so one named in both ends up set. The result is TRUE
  // only if the style really changed.
  m_hWnd->style = (old & ~remove) | add;
  return old != m_hWnd->style;
}
BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT) {
  if (!Live(m_hWnd)) return FALSE;
  DWORD old = m_hWnd->exStyle;
  m_hWnd->exStyle = (old & ~remove) | add;
  return old != m_hWnd->exStyle;
}
void CWnd::SetFont(CFont* font, BOOL redraw) {
  // A null font clears the window's own, and WindowFont then falls back to the parents.
  SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font ? font->m_hObject : nullptr), redraw);
}
CFont* CWnd::GetFont() const {
  return CFont::FromHandle(reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)));
}
HICON CWnd::SetIcon(HICON icon, BOOL big) {
  return reinterpret_cast<HICON>(SendMessage(WM_SETICON, big ? 1 : 0, reinterpret_cast<LPARAM>(icon)));
}
HICON CWnd::GetIcon(BOOL big) const { return Live(m_hWnd) ? m_hWnd->icons[big ? 1 : 0] : nullptr; }
void CWnd::SetRedraw(BOOL redraw) { SendMessage(WM_SETREDRAW, redraw); }

CWnd* CWnd::GetParent() const { return FromHandle(::GetParent(m_hWnd)); }
// Returns the former parent, or null if there was none. The style is not touched, so functions
// that test WS_CHILD treat the window as before.
CWnd* CWnd::SetParent(CWnd* parent) {
  if (!Live(m_hWnd)) return nullptr;
  HWND old = m_hWnd->parent;
  // The old parent has to forget the window, or destroying that parent would destroy it as well.
  if (old) {
    auto& s = old->children;
    s.erase(std::remove(s.begin(), s.end(), m_hWnd), s.end());
  }
  m_hWnd->parent = parent ? Live(parent->m_hWnd) : nullptr;
  // Added at the end, so the window becomes the last in the new parent's tab order.
  if (m_hWnd->parent) m_hWnd->parent->children.push_back(m_hWnd);
  return FromHandle(old);
}
CWnd* CWnd::GetOwner() const {
  if (!Live(m_hWnd)) return nullptr;
  // An owner set explicitly wins over the parent.
  return FromHandle(m_hWnd->owner ? m_hWnd->owner : m_hWnd->parent);
}
void CWnd::SetOwner(CWnd* owner) {
  // The owner link also ties lifetimes: DestroyWindowObject destroys the windows whose owner is
  // the one going away.
  if (Live(m_hWnd)) m_hWnd->owner = owner ? owner->m_hWnd : nullptr;
}
CWnd* CWnd::GetTopLevelParent() const { return FromHandle(detail::TopLevel(Live(m_hWnd))); }
CWnd* CWnd::GetDlgItem(int id) const { return FromHandle(FindDescendant(m_hWnd, id)); }
void CWnd::GetDlgItem(int id, HWND* hWnd) const { *hWnd = FindDescendant(m_hWnd, id); }
CWnd* CWnd::GetWindow(UINT cmd) const {
  if (!Live(m_hWnd)) return nullptr;
  // The first child is the first created, and GW_HWNDNEXT below walks on from it in the same
  // order. The last sibling and commands not listed here give null.
  if (cmd == GW_CHILD) return m_hWnd->children.empty() ? nullptr : FromHandle(m_hWnd->children[0]);
  if (cmd == GW_OWNER) return FromHandle(m_hWnd->owner);
  if (cmd == GW_HWNDNEXT && m_hWnd->parent) {
    auto& s = m_hWnd->parent->children;
    auto it = std::find(s.begin(), s.end(), m_hWnd);
    if (it != s.end() && it + 1 != s.end()) return FromHandle(*(it + 1));
  }
  return nullptr;
}
BOOL CWnd::IsChild(const CWnd* wnd) const {
  if (!wnd || !Live(wnd->m_hWnd)) return FALSE;
  // Starts at the parent, so a window is not its own child; deeper descendants do count.
  for (HWND h = wnd->m_hWnd->parent; h; h = h->parent)
    if (h == m_hWnd) return TRUE;
  return FALSE;
}
// Takes the first child in creation order whose rectangle holds the point, whether or not it is
// visible. A point outside all children gives this window itself. The point is in client
// coordinates, like the children's rectangles.
CWnd* CWnd::ChildWindowFromPoint(POINT point) const {
  if (!Live(m_hWnd)) return nullptr;
  for (HWND c : m_hWnd->children)
    if (CRect(c->rect).PtInRect(point)) return FromHandle(c);
  return const_cast<CWnd*>(this);
}
CWnd* CWnd::WindowFromPoint(POINT point) { return FromHandle(::WindowFromPoint(point)); }
CWnd* CWnd::GetFocus() { return FromHandle(::GetFocus()); }
CWnd* CWnd::SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
// There is no separate active window; it is the top-level window above the focus, and null without
// a focus.
CWnd* CWnd::GetActiveWindow() { return FromHandle(detail::TopLevel(::GetFocus())); }

void CWnd::SetDlgItemText(int id, LPCWSTR text) { ::SetDlgItemTextW(m_hWnd, id, text); }
int CWnd::GetDlgItemText(int id, LPWSTR text, int maxCount) const {
  return static_cast<int>(::GetDlgItemTextW(m_hWnd, id, text, maxCount));
}
int CWnd::GetDlgItemText(int id, CString& text) const {
  // Emptied first, so a missing control leaves an empty text and not the caller's old one.
  text.Empty();
  CWnd* item = GetDlgItem(id);
  if (!item) return 0;
  item->GetWindowText(text);
  return text.GetLength();
}
UINT CWnd::GetDlgItemInt(int id, BOOL* translated, BOOL isSigned) const {
  return ::GetDlgItemInt(m_hWnd, id, translated, isSigned);
}
void CWnd::SetDlgItemInt(int id, UINT value, BOOL isSigned) { ::SetDlgItemInt(m_hWnd, id, value, isSigned); }
void CWnd::CheckDlgButton(int id, UINT check) { ::CheckDlgButton(m_hWnd, id, check); }
UINT CWnd::IsDlgButtonChecked(int id) const { return ::IsDlgButtonChecked(m_hWnd, id); }
// Sets each control of the range, so the one checked before is cleared. Ids without a control are
// skipped, and a checkId outside the range leaves them all unchecked.
void CWnd::CheckRadioButton(int firstId, int lastId, int checkId) {
  for (int id = firstId; id <= lastId; ++id)
    if (HWND h = FindDescendant(m_hWnd, id))
      Send(h, BM_SETCHECK, id == checkId ? BST_CHECKED : BST_UNCHECKED, 0);
}
// The lowest checked id wins; 0 means that none is checked.
int CWnd::GetCheckedRadioButton(int firstId, int lastId) {
  for (int id = firstId; id <= lastId; ++id)
    if (IsDlgButtonChecked(id) == BST_CHECKED) return id;
  return 0;
}
LRESULT CWnd::SendDlgItemMessage(int id, UINT message, WPARAM wParam, LPARAM lParam) const {
  return Send(FindDescendant(m_hWnd, id), message, wParam, lParam);
}

void CWnd::DoDataExchange(CDataExchange*) {}

// DoDataExchange moves the data in the direction that the flag gives. A CUserException is the way
// it reports bad input: the exception is freed here and turned into FALSE. Other exceptions pass
// through to the caller.
BOOL CWnd::UpdateData(BOOL saveAndValidate) {
  CDataExchange dx(this, saveAndValidate);
  try {
    DoDataExchange(&dx);
  } catch (CUserException* e) {
    e->Delete();
    return FALSE;
  }
  return TRUE;
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
  return Send(m_hWnd, message, wParam, lParam);
}
BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
  return ::PostMessage(m_hWnd, message, wParam, lParam);
}
void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL deep) {
  if (!Live(m_hWnd)) return;
  // A handler may create or destroy children, so the loop runs over a copy. Send ignores those
  // that died meanwhile, and Live is checked again before going deeper.
  std::vector<HWND> children = m_hWnd->children;
  for (HWND c : children) {
    Send(c, message, wParam, lParam);
    if (deep && Live(c)) FromHandle(c)->SendMessageToDescendants(message, wParam, lParam, TRUE);
  }
}
UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapse, TIMERPROC proc) { return ::SetTimer(m_hWnd, id, elapse, proc); }
BOOL CWnd::KillTimer(UINT_PTR id) { return ::KillTimer(m_hWnd, id); }
int CWnd::MessageBox(LPCWSTR text, LPCWSTR caption, UINT type) {
  // A null caption shows the application's name. Its string lasts until the end of the full
  // expression, so the pointer stays valid during the call.
  return ::MessageBoxW(m_hWnd, text, caption ? caption : ApplicationName().c_str(), type);
}

BOOL CWnd::OpenClipboard() { return ::OpenClipboard(m_hWnd); }

void CWnd::MoveWindow(int x, int y, int width, int height, BOOL repaint) {
  ::MoveWindow(m_hWnd, x, y, width, height, repaint);
}
void CWnd::MoveWindow(LPCRECT r, BOOL repaint) {
  // The rectangle holds edges while the other overload wants a size, hence the subtractions.
  MoveWindow(r->left, r->top, r->right - r->left, r->bottom - r->top, repaint);
}
BOOL CWnd::SetWindowPos(const CWnd* after, int x, int y, int cx, int cy, UINT flags) {
  return ::SetWindowPos(m_hWnd, after ? after->m_hWnd : nullptr, x, y, cx, cy, flags);
}
void CWnd::GetClientRect(LPRECT rect) const { ::GetClientRect(m_hWnd, rect); }
void CWnd::GetWindowRect(LPRECT rect) const { ::GetWindowRect(m_hWnd, rect); }
void CWnd::ClientToScreen(LPPOINT point) const { ::ClientToScreen(m_hWnd, point); }
// RECT lays out left, top, right and bottom in a row, so each corner can be read as a POINT. Both
// corners shift by the same origin and the size stays the same.
void CWnd::ClientToScreen(LPRECT rect) const {
  ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(&rect->left));
  ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(&rect->right));
}
void CWnd::ScreenToClient(LPPOINT point) const { ::ScreenToClient(m_hWnd, point); }
void CWnd::ScreenToClient(LPRECT rect) const {
  ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(&rect->left));
  ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(&rect->right));
}
void CWnd::MapWindowPoints(CWnd* to, LPPOINT points, UINT count) const {
  ::MapWindowPoints(m_hWnd, to ? to->m_hWnd : nullptr, points, count);
}
// Passes the rectangle as its two corner points, which is why the count is 2.
void CWnd::MapWindowPoints(CWnd* to, LPRECT rect) const {
  ::MapWindowPoints(m_hWnd, to ? to->m_hWnd : nullptr, reinterpret_cast<LPPOINT>(rect), 2);
}
void CWnd::Invalidate(BOOL erase) { ::InvalidateRect(m_hWnd, nullptr, erase); }
void CWnd::InvalidateRect(LPCRECT rect, BOOL erase) { ::InvalidateRect(m_hWnd, rect, erase); }
void CWnd::UpdateWindow() { ::UpdateWindow(m_hWnd); }
// The region is ignored and null is passed on in its place.
BOOL CWnd::RedrawWindow(LPCRECT rect, CRgn*, UINT flags) {
  return ::RedrawWindow(m_hWnd, rect, nullptr, flags);
}
CDC* CWnd::GetDC() { return CDC::FromHandle(::GetDC(m_hWnd)); }
int CWnd::ReleaseDC(CDC* dc) { return dc ? ::ReleaseDC(m_hWnd, dc->m_hDC) : 0; }
CMenu* CWnd::GetSystemMenu(BOOL) const { return nullptr; }

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Recorded before any handler runs, because Default() takes its message from here. The
  // destructor below removes it again, also when a handler throws.
  MessageStack().push_back({message, wParam, lParam});
  struct Pop {
    ~Pop() { MessageStack().pop_back(); }
  } pop;
  LRESULT result = 0;
  // FALSE from OnWndMsg means that nobody handled the message, and only then does the default run.
  // A handler that wants the default as well calls Default().
  if (!OnWndMsg(message, wParam, lParam, &result)) result = DefWindowProc(message, wParam, lParam);
  return result;
}

// Commands and notifications have routes of their own. Colour, draw and measure messages go to the
// child control first and then to this window's map; the rest go straight to the map. FALSE makes
// WindowProc run the default.
BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  *result = 0;
  if (message == WM_COMMAND) return OnCommand(wParam, lParam);
  if (message == WM_NOTIFY) return OnNotify(wParam, lParam, result);
  if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {
    HWND control = reinterpret_cast<HWND>(lParam);
    CWnd* child = FromHandlePermanent(control);
    // The control gets the first chance to choose its own colours. The test against this keeps a
    // window from reflecting to itself.
    if (child && child != this && child->OnChildNotify(message, wParam, lParam, result)) return TRUE;
    // One WM_CTLCOLOR entry serves the whole range of colour messages. The difference below tells
    // the handler the kind: WM_CTLCOLOREDIT is one above WM_CTLCOLORMSGBOX and gives 1,
    // WM_CTLCOLORSTATIC gives 6.
    const AFX_MSGMAP_ENTRY* e = FindMessageEntry(WM_CTLCOLOR, 0, 0);
    if (!e) return FALSE;
    AFX_CTLCOLOR cc{control, reinterpret_cast<HDC>(wParam), message - WM_CTLCOLORMSGBOX};
    return e->pfn(this, wParam, reinterpret_cast<LPARAM>(&cc), result) ? TRUE : FALSE;
  }
  if (message == WM_DRAWITEM || message == WM_MEASUREITEM) {
    CWnd* child = nullptr;
    // A draw request names the control's window in its structure, whereas a measure request is
    // matched by the control id in wParam.
    if (message == WM_DRAWITEM)
      child = FromHandlePermanent(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam)->hwndItem);
    else if (HWND h = FindDescendant(m_hWnd, static_cast<int>(wParam)))
      child = h->permanent;
    if (child && child != this && child->OnChildNotify(message, wParam, lParam, result)) return TRUE;
  }
  const AFX_MSGMAP_ENTRY* e = FindMessageEntry(message, 0, 0);
  if (!e) return FALSE;
  // A function that returns FALSE declines the message, so the default still runs.
  return e->pfn(this, wParam, lParam, result) ? TRUE : FALSE;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  return detail::CallDefault(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  // Menu and keyboard commands have no control handle and skip the reflection. For a control, its
  // own handler comes first and the parent sees the command only if that one declines.
  if (HWND control = reinterpret_cast<HWND>(lParam)) {
    CWnd* child = FromHandlePermanent(control);
    LRESULT result = 0;
    if (child && child != this && child->OnChildNotify(WM_COMMAND, wParam, lParam, &result))
      return TRUE;
  }
  return OnCmdMsg(id, code, nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* result) {
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  if (!header) return FALSE;
  // The sender is looked up from the header, not from wParam, and gets the first chance as in
  // OnCommand. The parent's entry has to match both the code and the id.
  CWnd* child = FromHandlePermanent(header->hwndFrom);
  if (child && child != this && child->OnChildNotify(WM_NOTIFY, 0, lParam, result)) return TRUE;
  const AFX_MSGMAP_ENTRY* e =
      FindMessageEntry(WM_NOTIFY, header->code, static_cast<UINT>(header->idFrom));
  if (!e) return FALSE;
  return e->pfn(this, static_cast<WPARAM>(header->idFrom), lParam, result) ? TRUE : FALSE;
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  return ReflectChildNotify(message, wParam, lParam, result);
}

// Runs in the control's own object and looks for entries shifted by WM_REFLECT_BASE, so they don't
// mix with entries for messages of its own children. FALSE hands the message back to the parent.
BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  LRESULT ignored = 0;
  // Callers may pass no result; a local one takes its place so the handlers can write to it.
  if (!result) result = &ignored;
  if (message == WM_COMMAND) {
    const AFX_MSGMAP_ENTRY* e = FindMessageEntry(WM_REFLECT_BASE + WM_COMMAND, HIWORD(wParam), 0);
    return e && e->pfn(this, wParam, lParam, result) ? TRUE : FALSE;
  }
  if (message == WM_NOTIFY) {
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    const AFX_MSGMAP_ENTRY* e = FindMessageEntry(WM_REFLECT_BASE + WM_NOTIFY, header->code, 0);
    return e && e->pfn(this, wParam, lParam, result) ? TRUE : FALSE;
  }
  if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {
    const AFX_MSGMAP_ENTRY* e = FindMessageEntry(WM_REFLECT_BASE + WM_CTLCOLOR, 0, 0);
    if (!e) return FALSE;
    // The handler sees this control's own handle here, as the reflected message is about itself.
    AFX_CTLCOLOR cc{m_hWnd, reinterpret_cast<HDC>(wParam), message - WM_CTLCOLORMSGBOX};
    return e->pfn(this, wParam, reinterpret_cast<LPARAM>(&cc), result) ? TRUE : FALSE;
  }
  if (message == WM_DRAWITEM) {
    // Drawing has no reflected map entry; the DrawItem function takes it and the message counts as
    // handled.
    DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    return TRUE;
  }
  if (message == WM_MEASUREITEM) {
    // A map entry takes precedence over MeasureItem, and its result decides whether the parent
    // gets the message.
    if (const AFX_MSGMAP_ENTRY* e = FindMessageEntry(WM_REFLECT_BASE + WM_MEASUREITEM, 0, 0))
      return e->pfn(this, wParam, lParam, result) ? TRUE : FALSE;
    MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
    return TRUE;
  }
  return FALSE;
}

// Offers the message that the parent is handling now to one of its controls. Only a control with a
// permanent object can take it; outside any message the result is FALSE.
BOOL CWnd::ReflectLastMsg(HWND child, LRESULT* result) {
  CWnd* wnd = FromHandlePermanent(child);
  if (!wnd || MessageStack().empty()) return FALSE;
  const CurrentMessage& m = MessageStack().back();
  return wnd->OnChildNotify(m.message, m.wParam, m.lParam, result);
}

LRESULT CWnd::Default() {
  if (MessageStack().empty()) return 0;
  // Copied, because the default may send further messages, which grow the stack and can move its
  // entries.
  CurrentMessage m = MessageStack().back();
  return DefWindowProc(m.message, m.wParam, m.lParam);
}

// The defaults of the message handlers ignore their unpacked arguments and repeat the recorded
// message. Changing an argument before calling the base handler therefore has no effect on what
// the default sees.
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnSizing(UINT, LPRECT) { Default(); }
void CWnd::OnTimer(UINT_PTR) { Default(); }
void CWnd::OnContextMenu(CWnd*, CPoint) { Default(); }
void CWnd::OnDestroy() { Default(); }
void CWnd::OnNcDestroy() { Default(); }
void CWnd::OnClose() { Default(); }
void CWnd::OnPaint() { Default(); }
BOOL CWnd::OnEraseBkgnd(CDC*) { return static_cast<BOOL>(Default()); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnRButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnKillFocus(CWnd*) { Default(); }
void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnHScroll(UINT, UINT, CScrollBar*) { Default(); }
void CWnd::OnVScroll(UINT, UINT, CScrollBar*) { Default(); }
void CWnd::OnGetMinMaxInfo(MINMAXINFO*) { Default(); }
UINT CWnd::OnGetDlgCode() { return static_cast<UINT>(Default()); }
void CWnd::OnSysCommand(UINT, LPARAM) { Default(); }
HCURSOR CWnd::OnQueryDragIcon() { return reinterpret_cast<HCURSOR>(Default()); }
// Rebuilds the message from the control kind: 1 gives WM_CTLCOLOREDIT and so the window colour
// brush, 6 gives WM_CTLCOLORSTATIC and the dialog face brush.
HBRUSH CWnd::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) {
  // The host's default colours for the kind of control.
  return reinterpret_cast<HBRUSH>(DefWindowProc(WM_CTLCOLORMSGBOX + ctlColor,
                                                reinterpret_cast<WPARAM>(dc ? dc->m_hDC : nullptr),
                                                reinterpret_cast<LPARAM>(wnd ? wnd->m_hWnd : nullptr)));
}
void CWnd::OnMeasureItem(int, LPMEASUREITEMSTRUCT) { Default(); }
void CWnd::OnDrawItem(int, LPDRAWITEMSTRUCT) { Default(); }
void CWnd::OnShowWindow(BOOL, UINT) { Default(); }

// ---- flat window functions --------------------------------------------------

LRESULT SendMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return Send(hWnd, message, wParam, lParam);
}
LRESULT SendMessageW(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return Send(hWnd, message, wParam, lParam);
}
// Only queues the message; PumpPosted delivers it later. A dead handle, null included, is refused
// with FALSE.
BOOL PostMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!Live(hWnd)) return FALSE;
  detail::Ui().posted.push_back({hWnd, message, wParam, lParam});
  return TRUE;
}
BOOL PostMessageW(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return PostMessage(hWnd, message, wParam, lParam);
}
BOOL IsWindow(HWND hWnd) { return Live(hWnd) ? TRUE : FALSE; }
// A child counts as visible only if the parents above it are visible too. The walk stops at the
// first non-child, so a hidden owner doesn't matter.
BOOL IsWindowVisible(HWND hWnd) {
  for (HWND h = Live(hWnd); h; h = (h->style & WS_CHILD) ? h->parent : nullptr)
    if (!(h->style & WS_VISIBLE)) return FALSE;
  return Live(hWnd) ? TRUE : FALSE;
}
BOOL IsWindowEnabled(HWND hWnd) {
  return Live(hWnd) && !(hWnd->style & WS_DISABLED) ? TRUE : FALSE;
}
// Returns whether the window was disabled before, not whether the call worked; a dead handle gives
// FALSE as well.
BOOL EnableWindow(HWND hWnd, BOOL enable) {
  if (!Live(hWnd)) return FALSE;
  BOOL wasDisabled = (hWnd->style & WS_DISABLED) ? TRUE : FALSE;
  if (enable) hWnd->style &= ~static_cast<DWORD>(WS_DISABLED);
  else hWnd->style |= WS_DISABLED;
  // Only a real change is announced. Disabling an enabled window compares 0 with 1 and sends
  // WM_ENABLE; disabling it once more compares 1 with 1 and sends nothing.
  if (wasDisabled != !enable) {
    // A disabled window can't keep the focus. It is simply cleared, without a WM_KILLFOCUS.
    if (!enable && detail::Ui().focus == hWnd) detail::Ui().focus = nullptr;
    Send(hWnd, WM_ENABLE, enable, 0);
    hWnd->invalid = true;
  }
  return wasDisabled;
}
// Returns whether the window was visible before. Each command but SW_HIDE shows it, and
// WM_SHOWWINDOW is sent only when the visibility changes.
BOOL ShowWindow(HWND hWnd, int cmdShow) {
  if (!Live(hWnd)) return FALSE;
  BOOL wasVisible = (hWnd->style & WS_VISIBLE) ? TRUE : FALSE;
  bool show = cmdShow != SW_HIDE;
  if (show) hWnd->style |= WS_VISIBLE;
  else hWnd->style &= ~static_cast<DWORD>(WS_VISIBLE);
  if (cmdShow == SW_MAXIMIZE) hWnd->style |= WS_MAXIMIZE;
  if (cmdShow == SW_MINIMIZE) hWnd->style |= WS_MINIMIZE;
  // Of the commands handled here only SW_RESTORE takes the minimised and maximised bits away;
  // plain showing and hiding keep them.
  if (cmdShow == SW_RESTORE) hWnd->style &= ~static_cast<DWORD>(WS_MINIMIZE | WS_MAXIMIZE);
  if (static_cast<bool>(wasVisible) != show) {
    Send(hWnd, WM_SHOWWINDOW, show, 0);
    hWnd->invalid = true;
  }
  return wasVisible;
}
BOOL DestroyWindow(HWND hWnd) {
  if (!Live(hWnd)) return FALSE;
  // Goes through the permanent object if there is one, so that destruction takes the same path as
  // a call on the CWnd.
  if (hWnd->permanent) return hWnd->permanent->DestroyWindow();
  detail::DestroyWindowObject(hWnd);
  return TRUE;
}
HWND GetParent(HWND hWnd) {
  if (!Live(hWnd)) return nullptr;
  // For a window that is not a child the answer is its owner. CWnd::GetParent relies on this as
  // well, so a pop-up reports the window it was created for.
  return (hWnd->style & WS_CHILD) ? hWnd->parent : hWnd->owner;
}
HWND GetAncestor(HWND hWnd, UINT flags) {
  if (!Live(hWnd)) return nullptr;
  // Unlike GetParent this never gives the owner. Flags other than GA_PARENT climb to the top-level
  // window.
  if (flags == GA_PARENT) return hWnd->parent;
  return detail::TopLevel(hWnd);
}
HWND GetDlgItem(HWND hDlg, int id) { return FindDescendant(hDlg, id); }
int GetDlgCtrlID(HWND hWnd) { return Live(hWnd) ? hWnd->id : 0; }
HWND GetFocus() { return Live(detail::Ui().focus); }
HWND SetFocus(HWND hWnd) {
  HWND old = GetFocus();
  // A dead handle fails and leaves the focus where it is, while null is allowed and clears it.
  if (hWnd && !Live(hWnd)) return nullptr;
  detail::MoveFocus(hWnd);
  return old;
}
HWND GetDesktopWindow() { return nullptr; }
BOOL SetWindowTextW(HWND hWnd, LPCWSTR text) {
  return static_cast<BOOL>(Send(hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)));
}
int GetWindowTextW(HWND hWnd, LPWSTR text, int maxCount) {
  if (!Live(hWnd)) {
    // Leaves the caller an empty string instead of whatever the buffer held before.
    if (text && maxCount > 0) text[0] = L'\0';
    return 0;
  }
  return static_cast<int>(Send(hWnd, WM_GETTEXT, static_cast<WPARAM>(maxCount),
                               reinterpret_cast<LPARAM>(text)));
}
int GetWindowTextLengthW(HWND hWnd) { return static_cast<int>(Send(hWnd, WM_GETTEXTLENGTH)); }
BOOL SetDlgItemTextW(HWND hDlg, int id, LPCWSTR text) {
  HWND h = FindDescendant(hDlg, id);
  return h ? SetWindowTextW(h, text) : FALSE;
}
UINT GetDlgItemTextW(HWND hDlg, int id, LPWSTR text, int maxCount) {
  return static_cast<UINT>(GetWindowTextW(FindDescendant(hDlg, id), text, maxCount));
}
// Accepts blanks around one run of digits, with a leading minus only if isSigned: " 42 " gives 42,
// while "12a", "" and "- 5" give 0. As 0 is also a valid number, only translated tells failure
// from success.
UINT GetDlgItemInt(HWND hDlg, int id, BOOL* translated, BOOL isSigned) {
  if (translated) *translated = FALSE;
  HWND h = FindDescendant(hDlg, id);
  if (!h) return 0;
  std::wstring t = h->text;
  size_t i = t.find_first_not_of(L" \t");
  if (i == std::wstring::npos) return 0;
  bool negative = false;
  if (isSigned && t[i] == L'-') negative = true, ++i;
  if (i >= t.size() || !iswdigit(t[i])) return 0;
  long long v = 0;
  while (i < t.size() && iswdigit(t[i])) {
    v = v * 10 + (t[i++] - L'0');
    // Checked after each digit, so v stays far below the limit of long long however long the text
    // is.
    if (v > 0xFFFFFFFFLL) return 0;
  }
  if (t.find_first_not_of(L" \t", i) != std::wstring::npos) return 0;
  if (translated) *translated = TRUE;
  // A negative number comes back in two's complement: "-5" gives 4294967291, which the caller
  // casts to int.
  return static_cast<UINT>(negative ? -v : v);
}
BOOL SetDlgItemInt(HWND hDlg, int id, UINT value, BOOL isSigned) {
  // The same bits can read either way: 0xFFFFFFFF is written as "-1" when signed and as
  // "4294967295" when not.
  std::wstring t = isSigned ? std::to_wstring(static_cast<int>(value)) : std::to_wstring(value);
  return SetDlgItemTextW(hDlg, id, t.c_str());
}
BOOL CheckDlgButton(HWND hDlg, int id, UINT check) {
  HWND h = FindDescendant(hDlg, id);
  if (!h) return FALSE;
  Send(h, BM_SETCHECK, check, 0);
  return TRUE;
}
// A missing control answers 0, the same as an unchecked one.
UINT IsDlgButtonChecked(HWND hDlg, int id) {
  return static_cast<UINT>(Send(FindDescendant(hDlg, id), BM_GETCHECK, 0, 0));
}
LRESULT SendDlgItemMessageW(HWND hDlg, int id, UINT message, WPARAM wParam, LPARAM lParam) {
  return Send(FindDescendant(hDlg, id), message, wParam, lParam);
}
BOOL GetClientRect(HWND hWnd, LPRECT rect) {
  if (!Live(hWnd)) return FALSE;
  *rect = detail::ClientRect(hWnd);
  return TRUE;
}
BOOL GetWindowRect(HWND hWnd, LPRECT rect) {
  if (!Live(hWnd)) return FALSE;
  POINT origin{0, 0};
  // A child's rect is relative to its parent's client area, so that area's screen position is
  // added. With the parent's origin at (100, 50), a child at (10, 20) is reported at (110, 70).
  if ((hWnd->style & WS_CHILD) && hWnd->parent) origin = detail::ClientOrigin(hWnd->parent);
  *rect = hWnd->rect;
  OffsetRect(rect, origin.x, origin.y);
  return TRUE;
}
BOOL MoveWindow(HWND hWnd, int x, int y, int width, int height, BOOL) {
  // SWP_NOZORDER is the only flag, so both position and size are applied.
  return SetWindowPos(hWnd, nullptr, x, y, width, height, SWP_NOZORDER);
}
// Coordinates are stored as given, so for a child they are relative to the parent's client area.
// The position in the z-order is ignored.
BOOL SetWindowPos(HWND hWnd, HWND, int x, int y, int cx, int cy, UINT flags) {
  if (!Live(hWnd)) return FALSE;
  RECT& r = hWnd->rect;
  bool sized = false;
  if (!(flags & SWP_NOMOVE)) {
    // The size is taken before left and top change, since moving has to keep it.
    LONG w = r.right - r.left, h = r.bottom - r.top;
    r.left = x, r.top = y, r.right = x + w, r.bottom = y + h;
  }
  if (!(flags & SWP_NOSIZE)) {
    // Compares with the old size, which the move above kept. A rect from 0 to 100 moved to 10 with
    // cx 120 first becomes 10 to 110, then 10 to 130, and counts as sized.
    sized = cx != r.right - r.left || cy != r.bottom - r.top;
    r.right = r.left + cx, r.bottom = r.top + cy;
  }
  if (flags & SWP_SHOWWINDOW) ShowWindow(hWnd, SW_SHOWNA);
  if (flags & SWP_HIDEWINDOW) ShowWindow(hWnd, SW_HIDE);
  hWnd->invalid = true;
  // WM_SIZE is sent only for a changed size and last, so a handler sees the final rectangle and
  // visibility. It carries the client size, without the borders.
  if (sized) {
    RECT c = detail::ClientRect(hWnd);
    UINT type = (hWnd->style & WS_MAXIMIZE) ? SIZE_MAXIMIZED : SIZE_RESTORED;
    Send(hWnd, WM_SIZE, type, MAKELPARAM(c.right, c.bottom));
  }
  return TRUE;
}
BOOL ClientToScreen(HWND hWnd, LPPOINT point) {
  if (!Live(hWnd)) return FALSE;
  POINT o = detail::ClientOrigin(hWnd);
  point->x += o.x, point->y += o.y;
  return TRUE;
}
BOOL ScreenToClient(HWND hWnd, LPPOINT point) {
  if (!Live(hWnd)) return FALSE;
  POINT o = detail::ClientOrigin(hWnd);
  point->x -= o.x, point->y -= o.y;
  return TRUE;
}
// A null or dead handle stands for the screen with origin (0, 0). From origin (113, 73) to origin
// (100, 50) each point moves by (13, 23), and the result packs the same two numbers, x in the low
// word.
int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count) {
  POINT a = Live(from) ? detail::ClientOrigin(from) : POINT{0, 0};
  POINT b = Live(to) ? detail::ClientOrigin(to) : POINT{0, 0};
  for (UINT i = 0; i < count; ++i) {
    points[i].x += a.x - b.x;
    points[i].y += a.y - b.y;
  }
  return MAKELONG(a.x - b.x, a.y - b.y);
}
// Converts dialog units: 4 horizontal units are one base width and 8 vertical units one base
// height. With the default 6 and 13, a right edge of 50 becomes 75 and a bottom edge of 14 becomes
// 23, since MulDiv rounds 22.75.
BOOL MapDialogRect(HWND hDlg, LPRECT rect) {
  HWND h = Live(hDlg);
  int bx = h ? h->baseX : 6, by = h ? h->baseY : 13;
  rect->left = MulDiv(rect->left, bx, 4);
  rect->right = MulDiv(rect->right, bx, 4);
  rect->top = MulDiv(rect->top, by, 8);
  rect->bottom = MulDiv(rect->bottom, by, 8);
  return TRUE;
}
// Marks the whole window, whatever the rectangle says. Painting waits for UpdateWindow or
// RedrawWindow.
BOOL InvalidateRect(HWND hWnd, const RECT*, BOOL) {
  if (!Live(hWnd)) return FALSE;
  hWnd->invalid = true;
  return TRUE;
}
BOOL UpdateWindow(HWND hWnd) {
  if (!Live(hWnd)) return FALSE;
  detail::Paint(hWnd);
  return TRUE;
}
BOOL RedrawWindow(HWND hWnd, const RECT*, HRGN, UINT flags) {
  if (!Live(hWnd)) return FALSE;
  // The mark has to be set before painting, because Paint sends WM_PAINT only to windows marked
  // invalid.
  if (flags & RDW_INVALIDATE) hWnd->invalid = true;
  if (flags & RDW_UPDATENOW) detail::Paint(hWnd);
  return TRUE;
}
LONG GetWindowLongW(HWND hWnd, int index) {
  if (!Live(hWnd)) return 0;
  if (index == GWL_STYLE) return static_cast<LONG>(hWnd->style);
  if (index == GWL_EXSTYLE) return static_cast<LONG>(hWnd->exStyle);
  if (index == GWL_ID) return hWnd->id;
  return 0;
}
LONG SetWindowLongW(HWND hWnd, int index, LONG value) {
  // Read before the change, as the previous value is the result. An index other than these three
  // changes nothing and returns 0.
  LONG old = GetWindowLongW(hWnd, index);
  if (!Live(hWnd)) return 0;
  if (index == GWL_STYLE) hWnd->style = static_cast<DWORD>(value);
  if (index == GWL_EXSTYLE) hWnd->exStyle = static_cast<DWORD>(value);
  if (index == GWL_ID) hWnd->id = value;
  return old;
}
HWND WindowFromPoint(POINT point) {
  // Deepest visible window under the screen point, newest top-level first.
  HWND best = nullptr;
  for (HWND w : detail::Ui().windows) {
    if (!IsWindowVisible(w)) continue;
    RECT r;
    GetWindowRect(w, &r);
    if (!CRect(r).PtInRect(point)) continue;
    int depth = 0, bestDepth = -1;
    for (HWND h = w; h; h = h->parent) ++depth;
    if (best)
      for (HWND h = best; h; h = h->parent) ++bestDepth;
    if (depth > bestDepth) best = w;
  }
  return best;
}
// Only records the interval under the id, and the callback is ignored. Setting the same id again
// replaces the interval, and a dead window gives 0.
UINT_PTR SetTimer(HWND hWnd, UINT_PTR id, UINT elapse, TIMERPROC) {
  if (!Live(hWnd)) return 0;
  hWnd->timers[id] = elapse;
  return id;
}
BOOL KillTimer(HWND hWnd, UINT_PTR id) {
  if (!Live(hWnd)) return FALSE;
  return hWnd->timers.erase(id) ? TRUE : FALSE;
}
// Makes a WM_CHAR from a key press for Enter, Escape, Backspace, Tab and Ctrl with a letter; other
// keys produce none and return FALSE. The character is sent at once and not queued.
BOOL TranslateMessage(const MSG* msg) {
  if (!msg || msg->message != WM_KEYDOWN) return FALSE;
  // 0 means that the key has no character. Ctrl+C gives 'C' - 'A' + 1 = 3.
  WPARAM ch = 0;
  if (msg->wParam == VK_RETURN) ch = L'\r';
  else if (msg->wParam == VK_ESCAPE) ch = 0x1B;
  else if (msg->wParam == VK_BACK) ch = 8;
  else if (msg->wParam == VK_TAB) ch = L'\t';
  else if ((GetKeyState(VK_CONTROL) & 0x8000) && msg->wParam >= 'A' && msg->wParam <= 'Z') ch = msg->wParam - 'A' + 1;
  if (!ch) return FALSE;
  Send(msg->hwnd, WM_CHAR, ch, msg->lParam);
  return TRUE;
}
LRESULT DispatchMessage(const MSG* msg) {
  return msg ? Send(msg->hwnd, msg->message, msg->wParam, msg->lParam) : 0;
}

namespace {
// One recorded SetWindowPos call, held back until its batch ends.
struct DeferredMove {
  HWND hWnd;
  int x, y, cx, cy;
  UINT flags;
};
std::vector<std::vector<DeferredMove>>& DeferLists() {
  static std::vector<std::vector<DeferredMove>> lists;
  return lists;
}
}  // namespace

HDWP BeginDeferWindowPos(int) {
  DeferLists().emplace_back();
  // The handle is the list's position plus one, so the first batch gets 1 and a null handle never
  // names a list.
  return reinterpret_cast<HDWP>(DeferLists().size());
}
HDWP DeferWindowPos(HDWP info, HWND hWnd, HWND, int x, int y, int cx, int cy, UINT flags) {
  size_t index = reinterpret_cast<size_t>(info);
  // Null and numbers beyond the list are refused; otherwise the same handle comes back for the
  // next call.
  if (index == 0 || index > DeferLists().size()) return nullptr;
  DeferLists()[index - 1].push_back({hWnd, x, y, cx, cy, flags});
  return info;
}
BOOL EndDeferWindowPos(HDWP info) {
  size_t index = reinterpret_cast<size_t>(info);
  if (index == 0 || index > DeferLists().size()) return FALSE;
  // Taken out before any window moves, because SetWindowPos sends WM_SIZE and a handler may open a
  // batch of its own, which changes the lists.
  std::vector<DeferredMove> moves = std::move(DeferLists()[index - 1]);
  DeferLists()[index - 1].clear();
  while (!DeferLists().empty() && DeferLists().back().empty()) DeferLists().pop_back();
  // Applied in the order they were recorded, so the last one wins if a window occurs twice. A
  // window destroyed in the meantime is skipped, as SetWindowPos refuses it.
  for (const DeferredMove& m : moves) SetWindowPos(m.hWnd, nullptr, m.x, m.y, m.cx, m.cy, m.flags);
  return TRUE;
}
