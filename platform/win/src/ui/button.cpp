// Buttons: push, default push, check boxes, radio buttons, group boxes,
// bitmap and icon buttons.
#include "controls_impl.h"
#include "win/ui/controls.h"

namespace vantor::win::ui::detail {
namespace {

// Holds the state of one button. Mouse, keyboard and BM_CLICK input all end in Clicked, which
// changes the check state where the type asks for it and then tells the parent.
class Button : public Behaviour {
 public:
  int check = BST_UNCHECKED;
  bool pushed = false;
  // Slot 0 holds the bitmap and slot 1 the icon. The handles are only stored and handed back; the
  // button does not free them.
  HANDLE image[2] = {nullptr, nullptr};

  static UINT Type(HWND w) { return w->style & BS_TYPEMASK; }

  // The automatic types change their state before the parent hears of the click, so a handler that
  // asks for the check state gets the new one. For other types the state is left to the parent.
  // The notification comes last because its handler may destroy the window.
  void Clicked(HWND w) {
    switch (Type(w)) {
      case BS_AUTOCHECKBOX:
        check = check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
        break;
      case BS_AUTO3STATE:
        // Runs through unchecked (0), checked (1) and indeterminate (2), then back to 0.
        check = (check + 1) % 3;
        break;
      case BS_AUTORADIOBUTTON:
        CheckInGroup(w);
        break;
      default:
        break;
    }
    w->invalid = true;
    NotifyParent(w, BN_CLICKED);
  }

  // An automatic radio button clears the others of its group.
  void CheckInGroup(HWND w) {
    check = BST_CHECKED;
    if (!w->parent) return;
    auto& s = w->parent->children;
    size_t at = 0;
    while (at < s.size() && s[at] != w) ++at;
    // A group starts at the nearest sibling with WS_GROUP, going back from this button and
    // including it, or at the first child. It ends before the next sibling with that style. For A
    // (group), B, C, D (group), a click on C clears A and B and stops at D.
    size_t first = at;
    while (first > 0 && !(s[first]->style & WS_GROUP)) --first;
    for (size_t k = first; k < s.size(); ++k) {
      if (k > first && (s[k]->style & WS_GROUP)) break;
      HWND o = s[k];
      // Only automatic radio buttons are cleared; other controls in the group are passed over.
      // BM_SETCHECK sends no notification, so the parent hears only of the button clicked.
      if (o != w && o->className == L"Button" && Type(o) == BS_AUTORADIOBUTTON)
        Send(o, BM_SETCHECK, BST_UNCHECKED, 0);
    }
  }

  bool Handle(HWND w, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override {
    result = 0;
    switch (message) {
      case BM_GETCHECK:
        result = check;
        return true;
      case BM_SETCHECK:
        check = static_cast<int>(wParam);
        w->invalid = true;
        return true;
      case BM_GETSTATE:
        result = check | (pushed ? BST_PUSHED : 0) | (Ui().focus == w ? BST_FOCUS : 0);
        return true;
      case BM_SETSTATE:
        pushed = wParam != 0;
        return true;
      case BM_SETSTYLE:
        // Only the low 16 bits, the button's own styles, are replaced; window styles such as
        // WS_DISABLED or WS_GROUP stay.
        w->style = (w->style & ~0xFFFFul) | (wParam & 0xFFFF);
        return true;
      case BM_GETIMAGE:
        result = reinterpret_cast<LRESULT>(image[wParam == IMAGE_ICON ? 1 : 0]);
        return true;
      case BM_SETIMAGE: {
        HANDLE& slot = image[wParam == IMAGE_ICON ? 1 : 0];
        // The previous handle is the answer, so the caller can release it or put it back.
        result = reinterpret_cast<LRESULT>(slot);
        slot = reinterpret_cast<HANDLE>(lParam);
        w->invalid = true;
        return true;
      }
      // Goes through the mouse messages so that focus and notification follow the same path as a
      // real click. A disabled button ignores it.
      case BM_CLICK:
        if (w->style & WS_DISABLED) return true;
        Send(w, WM_LBUTTONDOWN, MK_LBUTTON, 0);
        Send(w, WM_LBUTTONUP, 0, 0);
        return true;
      case WM_LBUTTONDOWN:
        if (Type(w) != BS_GROUPBOX) {
          pushed = true;
          MoveFocus(w);
        }
        return true;
      case WM_LBUTTONUP:
        // A release counts only after a press on this button. Losing the focus in between clears
        // the flag, so that click is dropped. The flag is cleared before Clicked so that the
        // handler sees the button released.
        if (pushed && Live(w)) {
          pushed = false;
          Clicked(w);
        }
        return true;
      case WM_KEYDOWN:
        if (wParam == VK_SPACE && Type(w) != BS_GROUPBOX) Clicked(w);
        return true;
      case WM_SETFOCUS:
        if (w->style & BS_NOTIFY) NotifyParent(w, BN_SETFOCUS);
        return true;
      case WM_KILLFOCUS:
        pushed = false;
        if (w->style & BS_NOTIFY) NotifyParent(w, BN_KILLFOCUS);
        return true;
      case WM_GETDLGCODE: {
        UINT t = Type(w);
        result = DLGC_BUTTON | (t == BS_DEFPUSHBUTTON ? DLGC_DEFPUSHBUTTON : 0) |
                 (t == BS_PUSHBUTTON ? DLGC_UNDEFPUSHBUTTON : 0) |
                 (t == BS_RADIOBUTTON || t == BS_AUTORADIOBUTTON ? DLGC_RADIOBUTTON : 0);
        // A group box takes no input, so it answers as static text instead of as a button.
        if (t == BS_GROUPBOX) result = DLGC_STATIC;
        return true;
      }
      case WM_PAINT: {
        // Push buttons offer custom drawing to the parent first.
        UINT t = Type(w);
        if (t == BS_PUSHBUTTON || t == BS_DEFPUSHBUTTON) {
          NMCUSTOMDRAW cd{};
          HDC dc = GetDC(w);
          cd.hdc = dc;
          cd.rc = ClientRect(w);
          cd.uItemState = (pushed ? CDIS_SELECTED : 0) | (Ui().focus == w ? CDIS_FOCUS : 0) |
                          ((w->style & WS_DISABLED) ? CDIS_DISABLED : 0);
          cd.dwDrawStage = CDDS_PREERASE;
          LRESULT r = NotifyParent(w, &cd.hdr, NM_CUSTOMDRAW);
          // The parent is asked twice, before erasing and before painting. CDRF_SKIPDEFAULT at the
          // first stage leaves out the second, and at either stage it leaves out the default
          // background. The window is checked because a handler may destroy it.
          if (Live(w) && !(r & CDRF_SKIPDEFAULT)) {
            cd.dwDrawStage = CDDS_PREPAINT;
            r = NotifyParent(w, &cd.hdr, NM_CUSTOMDRAW);
          }
          ReleaseDC(w, dc);
          if (r & CDRF_SKIPDEFAULT) return true;
        }
        if (Live(w)) PaintBackground(w, WM_CTLCOLORBTN);
        return true;
      }
      default:
        return false;
    }
  }
};

}  // namespace

std::unique_ptr<Behaviour> MakeButton(DWORD) { return std::make_unique<Button>(); }

}  // namespace vantor::win::ui::detail

IMPLEMENT_DYNAMIC(CButton, CWnd)

BOOL CButton::Create(LPCWSTR caption, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create(L"Button", caption, style, rect, parent, id);
}
void CButton::SetButtonStyle(UINT style, BOOL redraw) { SendMessage(BM_SETSTYLE, style, redraw); }
// Returns the bitmap set before, or null if there was none. Bitmap and icon have separate slots,
// so setting one does not remove the other.
HBITMAP CButton::SetBitmap(HBITMAP bitmap) {
  return reinterpret_cast<HBITMAP>(SendMessage(BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap)));
}
HBITMAP CButton::GetBitmap() const { return reinterpret_cast<HBITMAP>(SendMessage(BM_GETIMAGE, IMAGE_BITMAP)); }
HICON CButton::SetIcon(HICON icon) {
  return reinterpret_cast<HICON>(SendMessage(BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(icon)));
}
HICON CButton::GetIcon() const { return reinterpret_cast<HICON>(SendMessage(BM_GETIMAGE, IMAGE_ICON)); }
