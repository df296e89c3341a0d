// Progress bars.
#include <algorithm>

#include "controls_impl.h"
#include "win/ui/controls.h"

namespace vantor::win::ui::detail {
namespace {

// Keeps the range, position and step of a progress bar and answers the PBM_ messages about them.
// In Handle, queries and the step setter return at once, while messages that move the position or
// range leave the switch for a shared tail that clamps and invalidates. MakeProgress supplies the
// object behind the window, and CProgressCtrl reaches such state by message alone.
class Progress : public Behaviour {
 public:
  int lower = 0, upper = 100, pos = 0, step = 10;

  bool Handle(HWND w, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override {
    result = 0;
    const int old = pos;
    switch (message) {
      case PBM_SETRANGE:
        result = MAKELONG(lower, upper);
        // Each word is read as a signed short, so 0xFFF6 gives -10, not 65526.
        lower = static_cast<short>(LOWORD(lParam)), upper = static_cast<short>(HIWORD(lParam));
        break;
      case PBM_SETRANGE32:
        result = MAKELONG(lower, upper);
        lower = static_cast<int>(static_cast<INT_PTR>(wParam)), upper = static_cast<int>(lParam);
        break;
      case PBM_GETRANGE:
        if (lParam) {
          auto* r = reinterpret_cast<int*>(lParam);
          r[0] = lower, r[1] = upper;
        }
        result = wParam ? lower : upper;
        return true;
      case PBM_SETPOS:
        pos = static_cast<int>(static_cast<INT_PTR>(wParam));
        result = old;
        break;
      case PBM_DELTAPOS:
        pos += static_cast<int>(static_cast<INT_PTR>(wParam));
        result = old;
        break;
      case PBM_SETSTEP:
        result = step;
        step = static_cast<int>(static_cast<INT_PTR>(wParam));
        return true;
      case PBM_STEPIT:
        pos += step;
        // In 0 to 100 with step 10, 95 becomes 105 and then 5; landing exactly on 100 stays there.
        if (pos > upper) pos = lower + (pos - upper);  // the host wraps around
        result = old;
        break;
      case PBM_GETPOS:
        result = pos;
        return true;
      default:
        return false;
    }
    // std::clamp requires ordered bounds, so a reversed range such as 100 to 0 is sorted first.
    pos = std::clamp(pos, std::min(lower, upper), std::max(lower, upper));
    w->invalid = true;
    return true;
  }
};

}  // namespace

std::unique_ptr<Behaviour> MakeProgress(DWORD) { return std::make_unique<Progress>(); }

}  // namespace vantor::win::ui::detail

IMPLEMENT_DYNAMIC(CProgressCtrl, CWnd)

BOOL CProgressCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create(PROGRESS_CLASSW, L"", style, rect, parent, id);
}
void CProgressCtrl::GetRange(int& lower, int& upper) const {
  int r[2] = {0, 0};
  SendMessage(PBM_GETRANGE, TRUE, reinterpret_cast<LPARAM>(r));
  lower = r[0], upper = r[1];
}
