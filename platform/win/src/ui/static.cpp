// Statics: texts, frames, pictures (bitmaps, icons) and click-notifying
// labels. A picture static without SS_REALSIZECONTROL or SS_CENTERIMAGE
// takes the size of its bitmap, as on the host.
#include "controls_impl.h"
#include "gdi_impl.h"
#include "win/ui/controls.h"

namespace vantor::win::ui::detail {
namespace {

// Handles the messages of a static control: it stores picture handles, reports clicks to the
// parent and paints text. The CStatic methods only send messages, and Handle does the work on the
// window and the two image slots. Setting a picture returns the handle it replaces, and clicks
// reach the parent only with SS_NOTIFY.
class Static : public Behaviour {
 public:
  // Slot 0 is the bitmap, slot 1 the icon. The handles are not owned: nothing here deletes them,
  // so that is left to the caller.
  HANDLE image[2] = {nullptr, nullptr};

  bool Handle(HWND w, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override {
    result = 0;
    switch (message) {
      case STM_SETIMAGE:
      case STM_SETICON: {
        UINT kind = message == STM_SETICON ? IMAGE_ICON : static_cast<UINT>(wParam);
        HANDLE handle = reinterpret_cast<HANDLE>(message == STM_SETICON ? wParam : lParam);
        HANDLE& slot = image[kind == IMAGE_BITMAP ? 0 : 1];
        // The old handle has to be read before the slot is overwritten, as it is the return value.
        result = reinterpret_cast<LRESULT>(slot);
        slot = handle;
        auto* b = As<HBITMAP__>(handle, GdiKind::Bitmap);
        // The top left corner stays fixed: a 40 by 20 bitmap at (10, 5) moves the right edge to 50
        // and the bottom to 25.
        if (b && kind == IMAGE_BITMAP && !(w->style & (SS_REALSIZECONTROL | SS_CENTERIMAGE))) {
          w->rect.right = w->rect.left + b->width;
          w->rect.bottom = w->rect.top + b->height;
        }
        w->invalid = true;
        return true;
      }
      case STM_GETIMAGE:
        result = reinterpret_cast<LRESULT>(image[wParam == IMAGE_BITMAP ? 0 : 1]);
        return true;
      case STM_GETICON:
        result = reinterpret_cast<LRESULT>(image[1]);
        return true;
      case WM_LBUTTONUP:
        if (w->style & SS_NOTIFY) NotifyParent(w, STN_CLICKED);
        return true;
      case WM_LBUTTONDBLCLK:
        if (w->style & SS_NOTIFY) NotifyParent(w, STN_DBLCLK);
        return true;
      case WM_GETDLGCODE:
        result = DLGC_STATIC;
        return true;
      case WM_PAINT: {
        COLORREF bk = PaintBackground(w, WM_CTLCOLORSTATIC);
        (void)bk;
        // The window is tested again after PaintBackground, before its text is used. The type test
        // lets through the left, centred and right text styles, so frames and pictures record no
        // text.
        if (Live(w) && !w->text.empty() && (w->style & SS_TYPEMASK) <= SS_RIGHT)
          Record(w, DrawOp{L"text", ClientRect(w), w->text, 0, 0});
        return true;
      }
      default:
        return false;
    }
  }
};

}  // namespace

std::unique_ptr<Behaviour> MakeStatic(DWORD) { return std::make_unique<Static>(); }

}  // namespace vantor::win::ui::detail

IMPLEMENT_DYNAMIC(CStatic, CWnd)

BOOL CStatic::Create(LPCWSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create(L"Static", text, style, rect, parent, id);
}
HBITMAP CStatic::SetBitmap(HBITMAP bitmap) {
  return reinterpret_cast<HBITMAP>(SendMessage(STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap)));
}
HBITMAP CStatic::GetBitmap() const {
  return reinterpret_cast<HBITMAP>(SendMessage(STM_GETIMAGE, IMAGE_BITMAP));
}
HICON CStatic::SetIcon(HICON icon) {
  return reinterpret_cast<HICON>(SendMessage(STM_SETICON, reinterpret_cast<WPARAM>(icon)));
}
HICON CStatic::GetIcon() const { return reinterpret_cast<HICON>(SendMessage(STM_GETICON)); }
