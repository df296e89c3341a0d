// Message maps: the framework's table from (message, notification code,
// control id) to a handler of the class, searched from the most derived
// class to its bases. Each entry carries a small dispatcher that unpacks the
// message parameters for the handler's signature.
#pragma once

#include "win/cobject.h"
#include "win/ui/commctrl.h"

// Connects window messages to member functions through static tables. DECLARE_MESSAGE_MAP goes
// into the class, and BEGIN_MESSAGE_MAP, a run of ON_ macros and END_MESSAGE_MAP define its table,
// which links to the table of the base class. FindMessageEntry starts at the object's own map and
// follows these links. The entry it finds holds a small function that casts the target, unpacks
// WPARAM and LPARAM, calls the handler and reports whether the message was taken.
#define WM_CTLCOLOR 0x0019
// Added to a message number when a parent hands a notification back to the control that sent it.
// WM_NOTIFY, 0x004E, becomes 0xBC4E, so a control can tell its own notifications from those of its
// children.
#define WM_REFLECT_BASE 0xBC00
// Equal to BN_CLICKED, which is also 0. An ON_COMMAND entry therefore matches a click on a button
// with that id as well as a menu command.
#define CN_COMMAND 0

class CCmdTarget;

// WM_CTLCOLOR* as the framework hands it to OnCtlColor and reflected CtlColor.
struct AFX_CTLCOLOR {
  HWND hWnd;
  HDC hDC;
  // Tells which kind of control is being coloured, as a CTLCOLOR_ value, because the separate
  // WM_CTLCOLOR* messages are folded into one.
  UINT nCtlType;
};

// Returns true when the handler took the message (result in *pResult).
typedef bool (*AFX_MSG_DISPATCH)(CCmdTarget* target, WPARAM wParam, LPARAM lParam,
                                 LRESULT* pResult);

// The first four fields are the search key and the last one the action. Entries come from
// VANTOR_MSG_ENTRY, which lists its values in this field order, so the two must change together.
struct AFX_MSGMAP_ENTRY {
  UINT nMessage;
  UINT nCode;
  // First id of an inclusive range that ends at nLastID. Entries for a single control hold the
  // same id in both.
  UINT nID;
  UINT nLastID;
  // Null marks the end of a table; END_MESSAGE_MAP appends such an entry.
  AFX_MSG_DISPATCH pfn;
};

struct AFX_MSGMAP {
  // A function and not a pointer to the map, because each map is a static inside its
  // GetThisMessageMap. The call makes sure the base table is initialised before use, whatever the
  // order in which source files start up.
  const AFX_MSGMAP* (*pfnGetBaseMap)();
  // Points to the first entry. No length is stored, so a walk must stop at the entry whose pfn is
  // null.
  const AFX_MSGMAP_ENTRY* lpEntries;
};

class CCmdTarget : public CObject {
  DECLARE_DYNAMIC(CCmdTarget)
 public:
  CCmdTarget() = default;
  // Handler of (message, code, id) along the class chain, or null. For
  // WM_COMMAND/WM_NOTIFY and their reflections the code and id must match;
  // for other messages both are 0.
  const AFX_MSGMAP_ENTRY* FindMessageEntry(UINT message, UINT code, UINT id) const;
  // Runs the handler of (WM_COMMAND, code, id); FALSE when there is none.
  virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo);

 protected:
  // Static, so it names the table of one given class; a derived map uses it to link to its base.
  static const AFX_MSGMAP* GetThisMessageMap();
  // Virtual, so it yields the map of the object's real class, which is where a search has to
  // start.
  virtual const AFX_MSGMAP* GetMessageMap() const;
};

// Leaves the access level at protected. Members written after it in a class stay protected until
// the next access specifier, so it is best placed last.
#define DECLARE_MESSAGE_MAP()                         \
 protected:                                           \
  static const AFX_MSGMAP* GetThisMessageMap();       \
  const AFX_MSGMAP* GetMessageMap() const override;

// Opens a function body and an array that END_MESSAGE_MAP closes, so nothing but entry macros may
// stand between the two. The alias ThisClass serves the entries and TheBaseClass the closing
// macro. Naming a base other than the direct one skips the handlers of the classes in between.
#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                         \
  const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); }  \
  const AFX_MSGMAP* theClass::GetThisMessageMap() {                                    \
    using ThisClass [[maybe_unused]] = theClass;                                       \
    using TheBaseClass = baseClass;                                                    \
    static const AFX_MSGMAP_ENTRY _messageEntries[] = {

// Adds the null entry that ends the table, then the map that ties it to the base class. Both are
// static, so the returned pointer stays valid and the table is built once.
#define END_MESSAGE_MAP()                                                                 \
  {0, 0, 0, 0, nullptr}};                                                                 \
  static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &_messageEntries[0]}; \
  return &messageMap;                                                                     \
  }

// The lambda captures nothing and so converts to a plain function pointer; written inside a member
// function, it may call protected handlers. The body is variadic because it can contain commas,
// and it must return on each path. The cast to ThisClass is unchecked and relies on the target
// being of the class that owns the table. Casting the code to UINT lets negative WM_NOTIFY codes
// into the braces: NM_CLICK, -2, is stored as 0xFFFFFFFE.
#define VANTOR_MSG_ENTRY(message, code, id, lastId, ...)                                   \
  {static_cast<UINT>(message), static_cast<UINT>(code), static_cast<UINT>(id),             \
   static_cast<UINT>(lastId),                                                              \
   [](CCmdTarget* target, [[maybe_unused]] WPARAM wParam, [[maybe_unused]] LPARAM lParam, \
      [[maybe_unused]] LRESULT* pResult) -> bool {                                         \
     [[maybe_unused]] ThisClass* self = static_cast<ThisClass*>(target);                  \
     __VA_ARGS__                                                                           \
   }},

// Commands and control notifications (handlers void f()).
#define ON_COMMAND(id, memberFxn) \
  VANTOR_MSG_ENTRY(WM_COMMAND, CN_COMMAND, id, id, (self->*(memberFxn))(); return true;)
// The handler receives the actual id, which is the low word of wParam. For a range from 100 to
// 103, command 102 calls the handler with 102.
#define ON_COMMAND_RANGE(id, idLast, memberFxn) \
  VANTOR_MSG_ENTRY(WM_COMMAND, CN_COMMAND, id, idLast, (self->*(memberFxn))(LOWORD(wParam)); return true;)
// The code comes first and the id second, and the handler takes no arguments.
#define ON_CONTROL(code, id, memberFxn) \
  VANTOR_MSG_ENTRY(WM_COMMAND, code, id, id, (self->*(memberFxn))(); return true;)
#define ON_CONTROL_RANGE(code, id, idLast, memberFxn) \
  VANTOR_MSG_ENTRY(WM_COMMAND, code, id, idLast, (self->*(memberFxn))(LOWORD(wParam)); return true;)
// This and the shorthands down to ON_STN_DBLCLK only fix the code of ON_CONTROL. Codes repeat
// between control kinds, for example BN_CLICKED and STN_CLICKED are both 0, so the id has to tell
// the controls apart.
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_BN_DOUBLECLICKED(id, memberFxn) ON_CONTROL(BN_DOUBLECLICKED, id, memberFxn)
#define ON_BN_SETFOCUS(id, memberFxn) ON_CONTROL(BN_SETFOCUS, id, memberFxn)
#define ON_BN_KILLFOCUS(id, memberFxn) ON_CONTROL(BN_KILLFOCUS, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
#define ON_EN_UPDATE(id, memberFxn) ON_CONTROL(EN_UPDATE, id, memberFxn)
#define ON_EN_SETFOCUS(id, memberFxn) ON_CONTROL(EN_SETFOCUS, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn) ON_CONTROL(EN_KILLFOCUS, id, memberFxn)
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
#define ON_CBN_DBLCLK(id, memberFxn) ON_CONTROL(CBN_DBLCLK, id, memberFxn)
#define ON_CBN_SETFOCUS(id, memberFxn) ON_CONTROL(CBN_SETFOCUS, id, memberFxn)
#define ON_CBN_KILLFOCUS(id, memberFxn) ON_CONTROL(CBN_KILLFOCUS, id, memberFxn)
#define ON_CBN_EDITCHANGE(id, memberFxn) ON_CONTROL(CBN_EDITCHANGE, id, memberFxn)
#define ON_CBN_EDITUPDATE(id, memberFxn) ON_CONTROL(CBN_EDITUPDATE, id, memberFxn)
#define ON_CBN_DROPDOWN(id, memberFxn) ON_CONTROL(CBN_DROPDOWN, id, memberFxn)
#define ON_CBN_CLOSEUP(id, memberFxn) ON_CONTROL(CBN_CLOSEUP, id, memberFxn)
#define ON_CBN_SELENDOK(id, memberFxn) ON_CONTROL(CBN_SELENDOK, id, memberFxn)
#define ON_CBN_SELENDCANCEL(id, memberFxn) ON_CONTROL(CBN_SELENDCANCEL, id, memberFxn)
#define ON_LBN_SELCHANGE(id, memberFxn) ON_CONTROL(LBN_SELCHANGE, id, memberFxn)
#define ON_LBN_DBLCLK(id, memberFxn) ON_CONTROL(LBN_DBLCLK, id, memberFxn)
#define ON_LBN_SETFOCUS(id, memberFxn) ON_CONTROL(LBN_SETFOCUS, id, memberFxn)
#define ON_LBN_KILLFOCUS(id, memberFxn) ON_CONTROL(LBN_KILLFOCUS, id, memberFxn)
#define ON_STN_CLICKED(id, memberFxn) ON_CONTROL(STN_CLICKED, id, memberFxn)
#define ON_STN_DBLCLK(id, memberFxn) ON_CONTROL(STN_DBLCLK, id, memberFxn)

// WM_NOTIFY (handlers void f(NMHDR*, LRESULT*)).
#define ON_NOTIFY(code, id, memberFxn)                                                      \
  VANTOR_MSG_ENTRY(WM_NOTIFY, code, id, id,                                                 \
                   (self->*(memberFxn))(reinterpret_cast<NMHDR*>(lParam), pResult); return true;)
// The id passed to the handler is read from the notification header, since the table knows only
// the limits of the range. The header pointer must therefore be valid.
#define ON_NOTIFY_RANGE(code, id, idLast, memberFxn)                                   \
  VANTOR_MSG_ENTRY(WM_NOTIFY, code, id, idLast,                                        \
                   (self->*(memberFxn))(static_cast<UINT>(                              \
                       reinterpret_cast<NMHDR*>(lParam)->idFrom),                       \
                       reinterpret_cast<NMHDR*>(lParam), pResult); return true;)
// The handler's BOOL decides the outcome: FALSE reports the message as not taken. ON_NOTIFY, by
// contrast, reports it as taken whatever its handler does.
#define ON_NOTIFY_EX(code, id, memberFxn)                                                  \
  VANTOR_MSG_ENTRY(WM_NOTIFY, code, id, id,                                                \
                   return (self->*(memberFxn))(static_cast<UINT>(id),                       \
                       reinterpret_cast<NMHDR*>(lParam), pResult) != FALSE;)

// Reflected notifications, handled by the control itself.
#define ON_NOTIFY_REFLECT(code, memberFxn)                                              \
  VANTOR_MSG_ENTRY(WM_REFLECT_BASE + WM_NOTIFY, code, 0, 0,                             \
                   (self->*(memberFxn))(reinterpret_cast<NMHDR*>(lParam), pResult); return true;)
// The id is stored as 0 because the control handles its own notification, so the code alone
// selects the entry. By the MFC contract, FALSE lets the parent handle it as well.
#define ON_NOTIFY_REFLECT_EX(code, memberFxn)                                    \
  VANTOR_MSG_ENTRY(WM_REFLECT_BASE + WM_NOTIFY, code, 0, 0,                      \
                   return (self->*(memberFxn))(reinterpret_cast<NMHDR*>(lParam),  \
                                               pResult) != FALSE;)
// The void handler cannot decline, so the notification counts as taken. Use the _EX form when the
// parent should see it too.
#define ON_CONTROL_REFLECT(code, memberFxn) \
  VANTOR_MSG_ENTRY(WM_REFLECT_BASE + WM_COMMAND, code, 0, 0, (self->*(memberFxn))(); return true;)
#define ON_CONTROL_REFLECT_EX(code, memberFxn) \
  VANTOR_MSG_ENTRY(WM_REFLECT_BASE + WM_COMMAND, code, 0, 0, return (self->*(memberFxn))() != FALSE;)
// A null brush means the control declines: the entry returns false and leaves *pResult alone, so
// the parent can still choose the colours. A brush that is returned is used after the handler
// ends, so it must not belong to a local CBrush.
#define ON_WM_CTLCOLOR_REFLECT()                                                          \
  VANTOR_MSG_ENTRY(WM_REFLECT_BASE + WM_CTLCOLOR, 0, 0, 0,                                \
                   auto* cc = reinterpret_cast<AFX_CTLCOLOR*>(lParam);                    \
                   HBRUSH brush = self->CtlColor(CDC::FromHandle(cc->hDC), cc->nCtlType); \
                   if (!brush) return false;                                              \
                   *pResult = reinterpret_cast<LRESULT>(brush); return true;)

// Plain window messages.
#define ON_MESSAGE(message, memberFxn) \
  VANTOR_MSG_ENTRY(message, 0, 0, 0, *pResult = (self->*(memberFxn))(wParam, lParam); return true;)
// Appends "return true;", so a message mapped this way always counts as taken. The body must end
// with its own semicolon, and *pResult keeps its earlier value unless the body sets it.
#define VANTOR_ON_WM(message, ...) VANTOR_MSG_ENTRY(message, 0, 0, 0, __VA_ARGS__ return true;)
// Unlike the reflected form, this takes the message even when the handler returns a null brush,
// which is then stored as 0.
#define ON_WM_CTLCOLOR()                                                                     \
  VANTOR_ON_WM(WM_CTLCOLOR, auto* cc = reinterpret_cast<AFX_CTLCOLOR*>(lParam);              \
               *pResult = reinterpret_cast<LRESULT>(self->OnCtlColor(                        \
                   CDC::FromHandle(cc->hDC), CWnd::FromHandle(cc->hWnd), cc->nCtlType));)
// Width is the low word of lParam and height the high word: 0x00C80140 gives 320 x 200.
#define ON_WM_SIZE() \
  VANTOR_ON_WM(WM_SIZE, self->OnSize(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));)
// The handler gets a pointer to the drag rectangle itself and can limit the new size by changing
// it in place.
#define ON_WM_SIZING() \
  VANTOR_ON_WM(WM_SIZING, self->OnSizing(static_cast<UINT>(wParam), reinterpret_cast<LPRECT>(lParam));)
#define ON_WM_TIMER() VANTOR_ON_WM(WM_TIMER, self->OnTimer(static_cast<UINT_PTR>(wParam));)
// The point is in screen coordinates and is unpacked as signed, since a monitor left of the main
// one has negative x. A menu opened from the keyboard arrives as (-1, -1); LOWORD would turn that
// into 65535.
#define ON_WM_CONTEXTMENU()                                                     \
  VANTOR_ON_WM(WM_CONTEXTMENU, self->OnContextMenu(                             \
                   CWnd::FromHandle(reinterpret_cast<HWND>(wParam)),            \
                   CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));)
#define ON_WM_DESTROY() VANTOR_ON_WM(WM_DESTROY, self->OnDestroy();)
// The last message a window receives, after its children are gone, so no call that needs the
// window may follow.
#define ON_WM_NCDESTROY() VANTOR_ON_WM(WM_NCDESTROY, self->OnNcDestroy();)
#define ON_WM_CLOSE() VANTOR_ON_WM(WM_CLOSE, self->OnClose();)
#define ON_WM_PAINT() VANTOR_ON_WM(WM_PAINT, self->OnPaint();)
// The handler's result is passed on: nonzero tells Windows that the background has been erased.
#define ON_WM_ERASEBKGND()                                                       \
  VANTOR_ON_WM(WM_ERASEBKGND, *pResult = self->OnEraseBkgnd(                     \
                                  CDC::FromHandle(reinterpret_cast<HDC>(wParam)));)
// wParam holds the key and button flags, and the point is relative to the client area. The other
// mouse macros down to ON_WM_MOUSEMOVE unpack in the same way.
#define ON_WM_LBUTTONDOWN() \
  VANTOR_ON_WM(WM_LBUTTONDOWN, self->OnLButtonDown(static_cast<UINT>(wParam), CPoint(lParam));)
#define ON_WM_LBUTTONUP() \
  VANTOR_ON_WM(WM_LBUTTONUP, self->OnLButtonUp(static_cast<UINT>(wParam), CPoint(lParam));)
#define ON_WM_LBUTTONDBLCLK() \
  VANTOR_ON_WM(WM_LBUTTONDBLCLK, self->OnLButtonDblClk(static_cast<UINT>(wParam), CPoint(lParam));)
#define ON_WM_RBUTTONDOWN() \
  VANTOR_ON_WM(WM_RBUTTONDOWN, self->OnRButtonDown(static_cast<UINT>(wParam), CPoint(lParam));)
#define ON_WM_RBUTTONUP() \
  VANTOR_ON_WM(WM_RBUTTONUP, self->OnRButtonUp(static_cast<UINT>(wParam), CPoint(lParam));)
#define ON_WM_MOUSEMOVE() \
  VANTOR_ON_WM(WM_MOUSEMOVE, self->OnMouseMove(static_cast<UINT>(wParam), CPoint(lParam));)
// The low word of lParam is the repeat count; the high word holds the flags, with the scan code in
// its low byte.
#define ON_WM_KEYDOWN()                                                            \
  VANTOR_ON_WM(WM_KEYDOWN, self->OnKeyDown(static_cast<UINT>(wParam), LOWORD(lParam), \
                                           HIWORD(lParam));)
#define ON_WM_CHAR() \
  VANTOR_ON_WM(WM_CHAR, self->OnChar(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));)
// The window passed is the one that gains the focus, while ON_WM_SETFOCUS passes the one that
// loses it. Windows sends a null handle when there is no such window.
#define ON_WM_KILLFOCUS() \
  VANTOR_ON_WM(WM_KILLFOCUS, self->OnKillFocus(CWnd::FromHandle(reinterpret_cast<HWND>(wParam)));)
#define ON_WM_SETFOCUS() \
  VANTOR_ON_WM(WM_SETFOCUS, self->OnSetFocus(CWnd::FromHandle(reinterpret_cast<HWND>(wParam)));)
// The position is meaningful only for the thumb codes and is limited to 16 bits. lParam is 0 when
// the window's own scroll bar moves, not a scroll bar control.
#define ON_WM_HSCROLL()                                                            \
  VANTOR_ON_WM(WM_HSCROLL, self->OnHScroll(LOWORD(wParam), HIWORD(wParam),         \
                                           reinterpret_cast<CScrollBar*>(          \
                                               CWnd::FromHandle(reinterpret_cast<HWND>(lParam))));)
#define ON_WM_VSCROLL()                                                            \
  VANTOR_ON_WM(WM_VSCROLL, self->OnVScroll(LOWORD(wParam), HIWORD(wParam),         \
                                           reinterpret_cast<CScrollBar*>(          \
                                               CWnd::FromHandle(reinterpret_cast<HWND>(lParam))));)
// Windows fills in the defaults beforehand, so the handler changes just the limits it cares about,
// in place.
#define ON_WM_GETMINMAXINFO() \
  VANTOR_ON_WM(WM_GETMINMAXINFO, self->OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(lParam));)
#define ON_WM_GETDLGCODE() VANTOR_ON_WM(WM_GETDLGCODE, *pResult = self->OnGetDlgCode();)
// Windows uses the low four bits of wParam itself, so a handler masks the value with 0xFFF0 before
// comparing it with an SC_ constant.
#define ON_WM_SYSCOMMAND() \
  VANTOR_ON_WM(WM_SYSCOMMAND, self->OnSysCommand(static_cast<UINT>(wParam), lParam);)
#define ON_WM_QUERYDRAGICON() \
  VANTOR_ON_WM(WM_QUERYDRAGICON, *pResult = reinterpret_cast<LRESULT>(self->OnQueryDragIcon());)
// Sent to the owner of the control, with the control's id in wParam. The handler answers by
// writing the item's size into the structure.
#define ON_WM_MEASUREITEM()                                                          \
  VANTOR_ON_WM(WM_MEASUREITEM, self->OnMeasureItem(static_cast<int>(wParam),          \
                                                   reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));)
#define ON_WM_DRAWITEM()                                                       \
  VANTOR_ON_WM(WM_DRAWITEM, self->OnDrawItem(static_cast<int>(wParam),         \
                                             reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));)
// Calls MeasureItem on the control itself, so a control class can set its own row height without
// help from its parent.
#define ON_WM_MEASUREITEM_REFLECT() \
  VANTOR_MSG_ENTRY(WM_REFLECT_BASE + WM_MEASUREITEM, 0, 0, 0, \
                   self->MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam)); return true;)
// The second argument is 0 when the message comes from a ShowWindow call; other values tell of a
// change in the owner window.
#define ON_WM_SHOWWINDOW() \
  VANTOR_ON_WM(WM_SHOWWINDOW, self->OnShowWindow(static_cast<BOOL>(wParam), static_cast<UINT>(lParam));)
