// CWnd: the framework's window object. The window itself (id, text, styles,
// rectangle, parent and children, control state) lives behind its handle;
// a CWnd is attached to it, permanently (created or subclassed through this
// object) or as a temporary wrapper (FromHandle). Messages go through
// WindowProc -> message map -> the control's own behaviour, so a control's
// notification reaches its parent's handlers as it would on the host.
#pragma once

#include "win/cstring.h"
#include "win/ui/gdi.h"
#include "win/ui/msgmap.h"

// Only pointers to these three types appear in CWnd, so incomplete types are enough. CScrollBar is
// completed after CWnd, its base.
class CDataExchange;
class CScrollBar;
class CMenu;

class CWnd : public CCmdTarget {
  DECLARE_DYNAMIC(CWnd)
 public:
  // Null while no window is attached. The conversion, GetSafeHwnd and the comparison read it
  // directly, so they reflect an Attach or Detach at once.
  HWND m_hWnd = nullptr;

  CWnd() = default;
  ~CWnd() override;
  // Lets a CWnd object stand wherever a raw handle is expected. An unattached object converts to
  // null.
  operator HWND() const { return m_hWnd; }
  HWND GetSafeHwnd() const { return m_hWnd; }
  // Compares windows, not objects: a temporary wrapper equals the permanent object for the same
  // handle, and two unattached objects are equal as well, since both handles are null.
  bool operator==(const CWnd& o) const { return m_hWnd == o.m_hWnd; }

  // The object attached to the window; a temporary wrapper when none is.
  static CWnd* FromHandle(HWND hWnd);
  static CWnd* FromHandlePermanent(HWND hWnd);
  BOOL Attach(HWND hWnd);
  HWND Detach();
  BOOL SubclassWindow(HWND hWnd);
  BOOL SubclassDlgItem(UINT id, CWnd* parent);
  HWND UnsubclassWindow();

  virtual BOOL Create(LPCWSTR className, LPCWSTR windowName, DWORD style, const RECT& rect,
                      CWnd* parent, UINT id, void* context = nullptr);
  virtual BOOL CreateEx(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style,
                        const RECT& rect, CWnd* parent, UINT id, LPVOID param = nullptr);
  // This overload takes raw handles and is not virtual. For a child window, idOrMenu carries the
  // child's id cast to HMENU, as in the host call. A derived class that declares its own CreateEx
  // hides both overloads unless it adds a using declaration.
  BOOL CreateEx(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x,
                int y, int width, int height, HWND parent, HMENU idOrMenu, LPVOID param = nullptr);
  virtual BOOL DestroyWindow();

  // Text and state
  void SetWindowText(LPCWSTR text);
  int GetWindowText(LPWSTR text, int maxCount) const;
  void GetWindowText(CString& text) const;
  int GetWindowTextLength() const;
  BOOL EnableWindow(BOOL enable = TRUE);
  BOOL IsWindowEnabled() const;
  BOOL ShowWindow(int cmdShow);
  BOOL IsWindowVisible() const;
  BOOL IsIconic() const;
  BOOL IsZoomed() const;
  int GetDlgCtrlID() const;
  int SetDlgCtrlID(int id);
  DWORD GetStyle() const;
  DWORD GetExStyle() const;
  BOOL ModifyStyle(DWORD remove, DWORD add, UINT flags = 0);
  BOOL ModifyStyleEx(DWORD remove, DWORD add, UINT flags = 0);
  void SetFont(CFont* font, BOOL redraw = TRUE);
  CFont* GetFont() const;
  HICON SetIcon(HICON icon, BOOL big);
  HICON GetIcon(BOOL big) const;
  void SetRedraw(BOOL redraw = TRUE);

  // Family
  CWnd* GetParent() const;
  CWnd* SetParent(CWnd* parent);
  CWnd* GetOwner() const;
  void SetOwner(CWnd* owner);
  CWnd* GetTopLevelParent() const;
  CWnd* GetDlgItem(int id) const;
  // Gives the raw handle through hWnd, for callers that need no CWnd object for the item.
  void GetDlgItem(int id, HWND* hWnd) const;
  CWnd* GetWindow(UINT cmd) const;
  BOOL IsChild(const CWnd* wnd) const;
  CWnd* ChildWindowFromPoint(POINT point) const;
  static CWnd* WindowFromPoint(POINT point);
  static CWnd* GetFocus();
  CWnd* SetFocus();
  static CWnd* GetActiveWindow();
  // Changes no state and returns this object, so the result does not tell which window was active
  // before.
  CWnd* SetActiveWindow() { return this; }
  BOOL SetForegroundWindow() { return TRUE; }
  void BringWindowToTop() {}
  // The cast only marks the parameter as used; the window keeps its position.
  void CenterWindow(CWnd* alternate = nullptr) { (void)alternate; }

  // Dialog items
  void SetDlgItemText(int id, LPCWSTR text);
  int GetDlgItemText(int id, LPWSTR text, int maxCount) const;
  int GetDlgItemText(int id, CString& text) const;
  // The return type is unsigned even for signed input, so a negative number arrives wrapped: -5
  // comes back as 4294967291 and needs a cast to int. Pass translated to tell a real 0 from text
  // that is no number.
  UINT GetDlgItemInt(int id, BOOL* translated = nullptr, BOOL isSigned = TRUE) const;
  void SetDlgItemInt(int id, UINT value, BOOL isSigned = TRUE);
  void CheckDlgButton(int id, UINT check);
  UINT IsDlgButtonChecked(int id) const;
  // The group is given as an id range, so its buttons need consecutive ids with no unrelated
  // control between them.
  void CheckRadioButton(int firstId, int lastId, int checkId);
  int GetCheckedRadioButton(int firstId, int lastId);
  LRESULT SendDlgItemMessage(int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
  BOOL UpdateData(BOOL saveAndValidate = TRUE);
  // Override this to list the fields a dialog exchanges. The same override serves both directions
  // of UpdateData, so it should take the direction from pDX and not assume one.
  virtual void DoDataExchange(CDataExchange* pDX);

  // Messages
  LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
  // Returns whether the message was queued, not the handler's result as SendMessage does. Anything
  // wParam or lParam points to must still exist when the message is handled later.
  BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
  void SendMessageToDescendants(UINT message, WPARAM wParam = 0, LPARAM lParam = 0,
                                BOOL deep = TRUE);
  // Without a proc the ticks arrive as timer messages, which a message map can route to OnTimer
  // with this id. The elapse time is in milliseconds.
  UINT_PTR SetTimer(UINT_PTR id, UINT elapse, TIMERPROC proc = nullptr);
  BOOL KillTimer(UINT_PTR id);
  int MessageBox(LPCWSTR text, LPCWSTR caption = nullptr, UINT type = MB_OK);
  BOOL OpenClipboard();

  // Geometry (pixels; child rectangles in the parent's client coordinates)
  void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE);
  void MoveWindow(LPCRECT rect, BOOL repaint = TRUE);
  BOOL SetWindowPos(const CWnd* after, int x, int y, int cx, int cy, UINT flags);
  void GetClientRect(LPRECT rect) const;
  void GetWindowRect(LPRECT rect) const;
  void ClientToScreen(LPPOINT point) const;
  void ClientToScreen(LPRECT rect) const;
  void ScreenToClient(LPPOINT point) const;
  void ScreenToClient(LPRECT rect) const;
  void MapWindowPoints(CWnd* to, LPPOINT points, UINT count) const;
  void MapWindowPoints(CWnd* to, LPRECT rect) const;
  void Invalidate(BOOL erase = TRUE);
  void InvalidateRect(LPCRECT rect, BOOL erase = TRUE);
  void UpdateWindow();
  // With no arguments the whole client area is invalidated, its background is erased and painting
  // happens before the call returns. Leave out RDW_UPDATENOW to let the painting wait.
  BOOL RedrawWindow(LPCRECT rect = nullptr, CRgn* region = nullptr,
                    UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
  CDC* GetDC();
  // Same context as GetDC, so drawing coordinates do not shift to the window frame. Release it
  // with ReleaseDC in the same way.
  CDC* GetWindowDC() { return GetDC(); }
  int ReleaseDC(CDC* dc);
  void SetCapture() {}
  CMenu* GetSystemMenu(BOOL revert) const;

  // Framework hooks
  virtual BOOL PreTranslateMessage(MSG* msg);
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  // The return value says whether a handler took the message, while the handler's answer goes
  // through result. They are separate because 0 is a valid answer and could not also mean "not
  // handled".
  virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
  virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
  virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result);
  // Override this in a control class to answer its own notifications, which would otherwise be
  // handled only by the parent. A TRUE return marks the message as dealt with.
  virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
  BOOL ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
  static BOOL ReflectLastMsg(HWND child, LRESULT* result = nullptr);
  virtual void PreSubclassWindow() {}
  // The body is empty, so a window object made with new is not deleted here. A class that owns
  // itself overrides this with "delete this" and must touch no member afterwards.
  virtual void PostNcDestroy() {}
  // The base draws nothing, so an owner-drawn control has to override it to show its items.
  virtual void DrawItem(LPDRAWITEMSTRUCT item) { (void)item; }
  virtual void MeasureItem(LPMEASUREITEMSTRUCT item) { (void)item; }
  // Runs the host's default handling of the message being handled.
  LRESULT Default();

  // Handlers of the message map entries; each runs the default handling.
  void OnSize(UINT type, int cx, int cy);
  // The rectangle is writable: a handler changes it in place to restrict the size being dragged.
  void OnSizing(UINT side, LPRECT rect);
  void OnTimer(UINT_PTR id);
  void OnContextMenu(CWnd* wnd, CPoint point);
  void OnDestroy();
  void OnNcDestroy();
  void OnClose();
  void OnPaint();
  BOOL OnEraseBkgnd(CDC* dc);
  void OnLButtonDown(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  void OnLButtonDblClk(UINT flags, CPoint point);
  void OnRButtonDown(UINT flags, CPoint point);
  void OnRButtonUp(UINT flags, CPoint point);
  void OnMouseMove(UINT flags, CPoint point);
  void OnKeyDown(UINT ch, UINT repeat, UINT flags);
  void OnChar(UINT ch, UINT repeat, UINT flags);
  void OnKillFocus(CWnd* newWnd);
  void OnSetFocus(CWnd* oldWnd);
  // The bar is null when the message comes from the window's own scroll bar and not from a scroll
  // bar control.
  void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
  void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
  void OnGetMinMaxInfo(MINMAXINFO* info);
  UINT OnGetDlgCode();
  void OnSysCommand(UINT id, LPARAM lParam);
  HCURSOR OnQueryDragIcon();
  HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
  void OnMeasureItem(int id, LPMEASUREITEMSTRUCT item);
  void OnDrawItem(int id, LPDRAWITEMSTRUCT item);
  void OnShowWindow(BOOL show, UINT status);

  DECLARE_MESSAGE_MAP()
};

class CScrollBar : public CWnd {
 public:
  int GetScrollPos() const { return 0; }
};
