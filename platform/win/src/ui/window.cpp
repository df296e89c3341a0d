// Window registry and the message path every window shares.
#include <algorithm>

#include "window_impl.h"
#include "win/system.h"

namespace vantor::win::ui::detail {
namespace {

// Windows destroyed while messages may still refer to them; freed when a
// new window is created outside any message.
std::vector<std::unique_ptr<HWND__>>& Graveyard() {
  static std::vector<std::unique_ptr<HWND__>> graveyard;
  return graveyard;
}
// Number of Send calls in progress. While it is above 0, a caller further up the stack may still
// hold a pointer to a destroyed window, so the graveyard must not be emptied.
int g_depth = 0;

// Thickness in pixels on each side. The first match wins: a window with both WS_EX_CLIENTEDGE and
// WS_BORDER has 2, not 3.
int Border(HWND w) {
  if (w->exStyle & WS_EX_CLIENTEDGE) return 2;
  if (w->style & WS_BORDER || w->exStyle & WS_EX_STATICEDGE) return 1;
  return 0;
}

}  // namespace

UiState& Ui() {
  // The state is allocated and not destroyed, because the destructor of a static CWnd can still
  // ask Live about its handle during exit.
  static auto& state = *new UiState;  // lives until exit
  return state;
}

// Looks the handle up by value and doesn't dereference it, so a handle whose window is already
// freed can be tested too.
HWND Live(HWND hWnd) {
  if (!hWnd) return nullptr;
  return Ui().windows.count(hWnd) ? hWnd : nullptr;
}

HWND CreateWindowObject(const std::wstring& className, const std::wstring& text, DWORD style,
                        DWORD exStyle, const RECT& rect, HWND parent, int id, CWnd* attach) {
  // Outside any message no Send is on the stack, so the windows kept back can now be freed.
  if (g_depth == 0) Graveyard().clear();
  auto owned = std::make_unique<HWND__>();
  // The registry holds plain pointers, so from here the window belongs to no smart pointer until
  // DestroyWindowObject hands it to the graveyard.
  HWND w = owned.release();
  w->className = CanonicalClassName(className);
  w->text = text;
  w->style = style;
  w->exStyle = exStyle;
  w->rect = rect;
  w->id = id;
  parent = Live(parent);
  // A child is listed with its parent and uses its coordinates; any other window only remembers
  // the parent as its owner. Both links make the window go when the other one is destroyed.
  if (style & WS_CHILD) {
    w->parent = parent;
    if (parent) parent->children.push_back(w);
  } else {
    w->owner = parent;
  }
  if (parent) {
    // Font and base units are copied once, so a later change in the parent doesn't reach this
    // window's own fields.
    w->font = parent->font;
    w->baseX = parent->baseX;
    w->baseY = parent->baseY;
  }
  w->behaviour = MakeBehaviour(w->className, style);
  // Registration and the link to the CWnd both come before WM_CREATE: Send drops messages to
  // unregistered windows, and the CWnd's handlers could not see the message without the link.
  Ui().windows.insert(w);
  if (attach) {
    attach->m_hWnd = w;
    w->permanent = attach;
  }
  Send(w, WM_CREATE, 0, 0);
  // A WM_CREATE handler may already have destroyed the window, so callers have to check the handle
  // with Live.
  return w;
}

void DestroyWindowObject(HWND w) {
  if (!Live(w) || !w->alive) return;
  // Cleared first, so that a handler which destroys the window again during the teardown returns
  // at once. The window stays registered until the end, because Send needs it for WM_DESTROY and
  // WM_NCDESTROY.
  w->alive = false;
  UiState& ui = Ui();
  // Focus on the window itself or on anything below it is dropped, and no WM_KILLFOCUS is sent for
  // it.
  for (HWND f = ui.focus; f; f = f->parent)
    if (f == w) {
      ui.focus = nullptr;
      break;
    }
  // WM_DESTROY reaches the parent before its children; WM_NCDESTROY after.
  Send(w, WM_DESTROY, 0, 0);
  // Each child removes itself from w->children as it goes, so the loop needs a copy.
  std::vector<HWND> children = w->children;
  for (HWND c : children) DestroyWindowObject(c);
  // Windows it owns (tool tips, pop-ups) go with it.
  std::vector<HWND> owned;
  // Owned windows are collected first, since destroying one erases it from the set being walked.
  for (HWND o : ui.windows)
    if (o->owner == w) owned.push_back(o);
  for (HWND o : owned) DestroyWindowObject(o);
  Send(w, WM_NCDESTROY, 0, 0);
  w->timers.clear();
  for (HGDIOBJ o : w->owned) DeleteObject(o);
  w->owned.clear();
  // Both links are cut before PostNcDestroy, because an override may delete the object, whose
  // destructor must then find no window. p is not touched afterwards.
  if (CWnd* p = w->permanent) {
    w->permanent = nullptr;
    p->m_hWnd = nullptr;
    p->PostNcDestroy();
  }
  if (w->temporary) w->temporary->m_hWnd = nullptr;
  if (w->parent) {
    auto& siblings = w->parent->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), w), siblings.end());
  }
  ui.windows.erase(w);
  // Queued messages for the window are dropped, so PumpPosted won't deliver them.
  ui.posted.erase(std::remove_if(ui.posted.begin(), ui.posted.end(),
                                 [w](const PostedMessage& m) { return m.hWnd == w; }),
                  ui.posted.end());
  // Freed later rather than here, since callers up the stack may still read the window's fields.
  Graveyard().emplace_back(w);
}

LRESULT Send(HWND w, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!Live(w)) return 0;
  ++g_depth;
  // A destructor counts down on each way out, including an exception thrown by a handler.
  struct Leave {
    ~Leave() { --g_depth; }
  } leave;
  // A permanent CWnd sees the message first and reaches CallDefault through its DefWindowProc.
  // Temporary wrappers are not consulted.
  if (w->permanent) return w->permanent->WindowProc(message, wParam, lParam);
  return CallDefault(w, message, wParam, lParam);
}

LRESULT CallDefault(HWND w, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!Live(w)) return 0;
  LRESULT result = 0;
  // The class behaviour may answer any message itself; the switch below runs only for what it
  // declines.
  if (w->behaviour && w->behaviour->Handle(w, message, wParam, lParam, result)) return result;
  switch (message) {
    case WM_SETTEXT:
      w->text = lParam ? reinterpret_cast<LPCWSTR>(lParam) : L"";
      w->invalid = true;
      return TRUE;
    case WM_GETTEXT: {
      if (wParam == 0) return 0;
      auto* out = reinterpret_cast<LPWSTR>(lParam);
      // wParam counts the terminator: a buffer of 4 gets "Hel" from "Hello" and the answer is 3.
      size_t n = std::min<size_t>(w->text.size(), wParam - 1);
      std::copy_n(w->text.begin(), n, out);
      out[n] = L'\0';
      return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(w->text.size());
    case WM_SETFONT:
      w->font = reinterpret_cast<HFONT>(wParam);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(w->font);
    case WM_SETREDRAW:
      w->redraw = wParam != 0;
      return 0;
    case WM_CONTEXTMENU:
      // Passes an unhandled request up one level at a time, so the nearest ancestor with a handler
      // gets it.
      if ((w->style & WS_CHILD) && w->parent) return Send(w->parent, message, wParam, lParam);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_SYSCOMMAND:
      // The system uses the low four bits of wParam itself, so they are masked off before the
      // comparison: 0xF063 still counts as SC_CLOSE (0xF060).
      if ((wParam & 0xFFF0) == SC_CLOSE) Send(w, WM_CLOSE, 0, 0);
      return 0;
    case WM_CLOSE:
      DestroyWindowObject(w);
      return 0;
    case WM_GETMINMAXINFO:
      return 0;
    case WM_SETICON: {
      HICON old = w->icons[wParam ? 1 : 0];
      w->icons[wParam ? 1 : 0] = reinterpret_cast<HICON>(lParam);
      return reinterpret_cast<LRESULT>(old);
    }
    default:
      // The host's default colours: fields on the window colour, the rest on
      // the dialog face.
      if (message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX)
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
      if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC)
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
      return 0;
  }
}

// The id goes into the low word and the code into the high word, which is how CWnd::OnCommand
// takes them apart.
void NotifyParent(HWND control, UINT code) {
  if (!Live(control) || !control->parent) return;
  Send(control->parent, WM_COMMAND, MAKEWPARAM(control->id, code),
       reinterpret_cast<LPARAM>(control));
}

// Returns the parent's answer, which UserSelectTab reads as a refusal when it is not zero.
LRESULT NotifyParent(HWND control, NMHDR* header, UINT code) {
  if (!Live(control) || !control->parent) return 0;
  header->hwndFrom = control;
  header->idFrom = static_cast<UINT_PTR>(control->id);
  header->code = code;
  return Send(control->parent, WM_NOTIFY, static_cast<WPARAM>(control->id),
              reinterpret_cast<LPARAM>(header));
}

void MoveFocus(HWND to) {
  UiState& ui = Ui();
  to = Live(to);
  HWND old = ui.focus;
  if (old == to) return;
  // The new focus is recorded before WM_KILLFOCUS, so the handler already sees it. That handler
  // may move the focus on or destroy either window, hence the checks before WM_SETFOCUS.
  ui.focus = to;
  if (Live(old)) Send(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(to), 0);
  if (Live(to) && ui.focus == to) Send(to, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
}

void PumpPosted() {
  UiState& ui = Ui();
  while (!ui.posted.empty()) {
    PostedMessage m = ui.posted.front();
    // Removed before delivery, so a handler can post or pump again without meeting the same
    // message. What it posts is delivered in this same loop.
    ui.posted.pop_front();
    Send(m.hWnd, m.message, m.wParam, m.lParam);
  }
}

HWND TopLevel(HWND w) {
  while (w && (w->style & WS_CHILD) && w->parent) w = w->parent;
  return w;
}

// msg is a copy, so a PreTranslateMessage that edits it doesn't change the caller's message.
void DeliverInput(MSG msg) {
  HWND target = Live(msg.hwnd);
  if (!target) return;
  for (HWND h = target; h; h = h->parent) {
    if (h->permanent && h->permanent->PreTranslateMessage(&msg)) return;
    // A filter may destroy the target and still return FALSE; nothing is left to deliver to then.
    if (!Live(target)) return;
    if (!(h->style & WS_CHILD)) break;
  }
  HWND top = TopLevel(target);
  if (msg.message == WM_KEYDOWN && top && top->className == L"#32770" &&
      (msg.wParam == VK_RETURN || msg.wParam == VK_ESCAPE)) {
    // A control that answers DLGC_WANTALLKEYS keeps Enter and Escape for itself; the key then goes
    // to it below like any other.
    LRESULT code = Send(target, WM_GETDLGCODE, msg.wParam, reinterpret_cast<LPARAM>(&msg));
    if (!(code & DLGC_WANTALLKEYS)) {
      int id = IDCANCEL;
      if (msg.wParam == VK_RETURN) {
        // Enter stands for IDOK unless a default push button is found, whose id then takes its
        // place.
        id = IDOK;
        std::vector<HWND> stack(top->children.begin(), top->children.end());
        while (!stack.empty()) {
          HWND c = stack.back();
          stack.pop_back();
          if (c->className == L"Button" && (c->style & BS_TYPEMASK) == BS_DEFPUSHBUTTON) {
            id = c->id;
            break;
          }
        }
      }
      HWND button = nullptr;
      std::vector<HWND> stack(top->children.begin(), top->children.end());
      while (!stack.empty() && !button) {
        HWND c = stack.back();
        stack.pop_back();
        if (c->id == id) button = c;
        stack.insert(stack.end(), c->children.begin(), c->children.end());
      }
      // A disabled button swallows the key. If no control has the id, the command is still sent,
      // with a null handle.
      if (button && (button->style & WS_DISABLED)) return;
      Send(top, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
      return;
    }
  }
  Send(target, msg.message, msg.wParam, msg.lParam);
  // WM_CHAR follows the key message, and only if the target survived it.
  if (msg.message == WM_KEYDOWN && Live(target)) TranslateMessage(&msg);
}

// Takes the nearest font up the parent chain. A handle that GetObjectW can't read is passed over,
// and without any usable font the default GUI font is used.
LOGFONTW WindowFont(HWND w) {
  for (HWND h = w; h; h = h->parent) {
    if (h->font) {
      LOGFONTW f{};
      if (GetObjectW(h->font, sizeof f, &f)) return f;
    }
  }
  return DefaultGuiFont();
}

TEXTMETRICW WindowMetrics(HWND w) { return MetricsOf(WindowFont(w)); }

// Adds position and border of each level up to the first non-child. A top-level window at (100,
// 50) with border 1 and a child at (10, 20) with border 2 give (113, 73).
POINT ClientOrigin(HWND w) {
  POINT p{0, 0};
  for (HWND h = w; h; h = (h->style & WS_CHILD) ? h->parent : nullptr) {
    int b = Border(h);
    p.x += h->rect.left + b;
    p.y += h->rect.top + b;
  }
  return p;
}

RECT ClientRect(HWND w) {
  int b = Border(w);
  // Takes the border off both sides and stops at 0, so a tiny window doesn't get a negative size.
  LONG cx = std::max<LONG>(0, w->rect.right - w->rect.left - 2 * b);
  LONG cy = std::max<LONG>(0, w->rect.bottom - w->rect.top - 2 * b);
  return RECT{0, 0, cx, cy};
}

void Paint(HWND w) {
  // A hidden window or one with redraw off ends the walk for its whole subtree, and its invalid
  // mark stays for a later call.
  if (!Live(w) || !(w->style & WS_VISIBLE) || !w->redraw) return;
  if (w->invalid) {
    // Cleared before WM_PAINT, so that a handler which invalidates the window again leaves it
    // marked for the next call.
    w->invalid = false;
    Send(w, WM_PAINT, 0, 0);
  }
  std::vector<HWND> children = w->children;
  for (HWND c : children) Paint(c);
}

void Record(HWND w, DrawOp op) {
  if (Live(w)) w->drawLog.push_back(std::move(op));
}

}  // namespace vantor::win::ui::detail

namespace vantor::win::ui {

const std::vector<DrawOp>& DrawLog(HWND hWnd) {
  // Gives callers a valid empty list to refer to when the handle is dead.
  static const std::vector<DrawOp> none;
  return detail::Live(hWnd) ? hWnd->drawLog : none;
}

void ClearDrawLog(HWND hWnd) {
  if (detail::Live(hWnd)) hWnd->drawLog.clear();
}

}  // namespace vantor::win::ui
