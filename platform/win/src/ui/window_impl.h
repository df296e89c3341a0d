// The windows behind HWND: state, the window registry and the message path
// shared by every window class.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "win/ui/gdi.h"
#include "win/ui/wnd.h"

namespace vantor::win::ui::detail {

// What a window class does with messages its CWnd leaves to the default.
class Behaviour {
 public:
  virtual ~Behaviour() = default;
  // Returns true when handled (result in `result`).
  virtual bool Handle(HWND w, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) = 0;
};

std::unique_ptr<Behaviour> MakeBehaviour(const std::wstring& className, DWORD style);
// The host's class names compare ignoring case; we keep one spelling.
std::wstring CanonicalClassName(const std::wstring& className);

}  // namespace vantor::win::ui::detail

struct HWND__ {
  std::wstring className;
  int id = 0;
  DWORD style = 0;
  DWORD exStyle = 0;
  std::wstring text;
  RECT rect{};  // in the parent's client coordinates; screen for top-level windows
  HWND parent = nullptr;
  HWND owner = nullptr;
  std::vector<HWND> children;  // creation order = tab order
  CWnd* permanent = nullptr;
  std::unique_ptr<CWnd> temporary;
  std::unique_ptr<vantor::win::ui::detail::Behaviour> behaviour;
  HFONT font = nullptr;
  HICON icons[2] = {nullptr, nullptr};
  std::map<UINT_PTR, UINT> timers;
  bool redraw = true;
  bool invalid = false;
  bool alive = true;
  int baseX = 6;  // dialog base units of the dialog font
  int baseY = 13;
  std::vector<vantor::win::ui::DrawOp> drawLog;
  std::vector<HGDIOBJ> owned;  // fonts and pictures the window made for itself
};

namespace vantor::win::ui::detail {

struct PostedMessage {
  HWND hWnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

struct UiState {
  std::set<HWND> windows;
  HWND focus = nullptr;
  std::deque<PostedMessage> posted;
  int nextScreenX = 0;
};
UiState& Ui();

// Null when the handle is not a live window.
HWND Live(HWND hWnd);

HWND CreateWindowObject(const std::wstring& className, const std::wstring& text, DWORD style,
                        DWORD exStyle, const RECT& rect, HWND parent, int id, CWnd* attach);
void DestroyWindowObject(HWND hWnd);
LRESULT Send(HWND hWnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
// The class behaviour, then the handling every window shares.
LRESULT CallDefault(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
// WM_COMMAND to the parent with the control's id and a notification code.
void NotifyParent(HWND control, UINT code);
// WM_NOTIFY to the parent; fills hwndFrom and idFrom.
LRESULT NotifyParent(HWND control, NMHDR* header, UINT code);
void MoveFocus(HWND to);
// Delivers posted messages until none is left.
void PumpPosted();
// Input as the user makes it: the PreTranslateMessage walk from the target
// up to its top-level window, then the dialog keys (Enter, Escape), then the
// window itself.
void DeliverInput(MSG msg);
// Fixed metrics of the window's font.
TEXTMETRICW WindowMetrics(HWND hWnd);
LOGFONTW WindowFont(HWND hWnd);
HWND TopLevel(HWND hWnd);
POINT ClientOrigin(HWND hWnd);  // screen position of the client area's (0, 0)
RECT ClientRect(HWND hWnd);
// Paints windows marked invalid (when visible), so that controls ask their
// parents for colours as they do on the host.
void Paint(HWND hWnd);
// Adds one entry to the window's draw log.
void Record(HWND hWnd, DrawOp op);

}  // namespace vantor::win::ui::detail
