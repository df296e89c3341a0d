// The drawing objects behind the GDI handles.
#pragma once

#include <vector>

#include "win/ui/gdi.h"

namespace vantor::win::ui::detail {

// Gives each kind of GDI handle the data behind it, as a struct deriving from GdiObject that
// passes its own GdiKind to the base. Code that receives a handle goes through As, which asks
// Lookup for the registered object and casts it only when the kind matches. Register makes an
// object findable, and Unregister ends its life. Objects refer to one another by handle, not by
// value.
enum class GdiKind { Bitmap, Brush, Pen, Font, Dc, Icon, ImageList };

struct GdiObject {
  explicit GdiObject(GdiKind k) : kind(k) {}
  virtual ~GdiObject() = default;
  GdiKind kind;
  bool stock = false;
};

// Registered object behind a handle of the expected kind, or null.
GdiObject* Lookup(const void* handle);
template <class T>
T* As(const void* handle, GdiKind kind) {
  // The kind test is what makes the static_cast valid, so T and kind must be given as a pair, such
  // as HPEN__ with GdiKind::Pen. An unregistered handle gives null.
  GdiObject* o = Lookup(handle);
  return o && o->kind == kind ? static_cast<T*>(o) : nullptr;
}
void Register(GdiObject* object);
// Forgets and frees the object (and drops its FromHandle wrapper).
void Unregister(GdiObject* object);

}  // namespace vantor::win::ui::detail

struct HBITMAP__ : vantor::win::ui::detail::GdiObject {
  HBITMAP__() : GdiObject(vantor::win::ui::detail::GdiKind::Bitmap) {}
  int width = 0;
  int height = 0;
  std::vector<BYTE> pixels;  // BGRX, top-down
};

struct HBRUSH__ : vantor::win::ui::detail::GdiObject {
  HBRUSH__() : GdiObject(vantor::win::ui::detail::GdiKind::Brush) {}
  COLORREF color = 0;
  UINT style = BS_SOLID;
};

struct HPEN__ : vantor::win::ui::detail::GdiObject {
  HPEN__() : GdiObject(vantor::win::ui::detail::GdiKind::Pen) {}
  int style = PS_SOLID;
  int width = 1;
  COLORREF color = 0;
};

struct HFONT__ : vantor::win::ui::detail::GdiObject {
  HFONT__() : GdiObject(vantor::win::ui::detail::GdiKind::Font) {}
  LOGFONTW font{};
};

struct HICON__ : vantor::win::ui::detail::GdiObject {
  HICON__() : GdiObject(vantor::win::ui::detail::GdiKind::Icon) {}
  // Plain handles: destroying the icon object leaves both bitmaps alive.
  HBITMAP color = nullptr;
  HBITMAP mask = nullptr;
};

struct HDC__ : vantor::win::ui::detail::GdiObject {
  HDC__() : GdiObject(vantor::win::ui::detail::GdiKind::Dc) {}
  struct State {
    HFONT font = nullptr;
    HBRUSH brush = nullptr;
    HPEN pen = nullptr;
    HBITMAP bitmap = nullptr;
    COLORREF background = RGB(255, 255, 255);
    COLORREF text = RGB(0, 0, 0);
    int backgroundMode = OPAQUE;
    POINT position{0, 0};
    RECT clip{0, 0, 0, 0};
  };
  HWND window = nullptr;
  State state;
  // Each entry is a whole State, but copying one copies only handles, not the fonts, brushes, pens
  // or bitmaps they name.
  std::vector<State> saved;
};

struct HIMAGELIST__ : vantor::win::ui::detail::GdiObject {
  HIMAGELIST__() : GdiObject(vantor::win::ui::detail::GdiKind::ImageList) {}
  int cx = 16;
  int cy = 16;
  UINT flags = 0;
  int grow = 1;
  struct Image {
    std::vector<BYTE> pixels;  // BGRX
    std::vector<bool> transparent;
  };
  std::vector<Image> images;
};
