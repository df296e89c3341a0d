// Drawing objects and device contexts.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <vector>
#include <typeinfo>
#include <memory>
#include <unordered_map>

#include "gdi_impl.h"
#include "win/system.h"
#include "win/ui/resources.h"
#include "window_impl.h"

using namespace vantor::win::ui;
using detail::As;
using detail::GdiKind;

namespace vantor::win::ui::detail {
namespace {
// Caches below live for the whole process (never destroyed, so objects
// they hold stay reachable until exit).
std::unordered_map<const void*, GdiObject*>& Objects() {
  // A heap map behind a static reference has no destructor run at exit, so code that runs during
  // shutdown can still look handles up.
  static auto& objects = *new std::unordered_map<const void*, GdiObject*>;
  return objects;
}
// Wrappers handed out by FromHandle, one per handle and wrapper class,
// dropped with the object: a pen selected out as a CGdiObject and asked for
// as a CPen gets a CPen, never a CGdiObject cast down to one.
std::map<const void*, std::vector<std::unique_ptr<CObject>>>& Temporaries() {
  static std::map<const void*, std::vector<std::unique_ptr<CObject>>> temporaries;
  return temporaries;
}
}  // namespace

// The handle serves as a key and is not dereferenced until it is found, so a handle that has been
// deleted gives null here instead of a read of freed memory.
GdiObject* Lookup(const void* handle) {
  if (!handle) return nullptr;
  auto it = Objects().find(handle);
  return it == Objects().end() ? nullptr : it->second;
}

// The key is the address of the GdiObject part, while Lookup is given the handle itself. The two
// must be equal, so GdiObject has to stay at the start of each handle struct.
void Register(GdiObject* object) { Objects()[object] = object; }

void Unregister(GdiObject* object) {
  // The object leaves the table first, so that anything called from here on finds the handle
  // already dead.
  Objects().erase(object);
  auto t = Temporaries().find(object);
  if (t != Temporaries().end()) {
    // The wrappers are moved out and the map entry erased before a wrapper is destroyed, so their
    // destructors run with the map in its final state.
    std::vector<std::unique_ptr<CObject>> wrappers = std::move(t->second);
    Temporaries().erase(t);
    for (const auto& wrapper : wrappers) {
      // A wrapper's destructor deletes the object it holds. Clearing the handle first keeps this
      // object from being deleted a second time through its own wrapper.
      if (auto* g = dynamic_cast<CGdiObject*>(wrapper.get())) g->m_hObject = nullptr;
      if (auto* dc = dynamic_cast<CDC*>(wrapper.get())) dc->m_hDC = nullptr;
      if (auto* il = dynamic_cast<CImageList*>(wrapper.get())) il->m_hImageList = nullptr;
    }
  }
  // The object is freed last. Pointers that FromHandle gave out for it became invalid when the
  // block above ended.
  delete object;
}

// Finds or makes the wrapper of class W for a handle. Call it only with a live handle: the entry
// it creates is dropped by Unregister, which does not come for a dead one. The caller fills in the
// handle after each call, since the wrapper may be new or may have been detached.
template <class W>
W* Temporary(const void* handle) {
  auto& wrappers = Temporaries()[handle];
  // The exact class is compared, so a CPen made earlier is not handed out as the CGdiObject
  // wrapper. The vector holds owning pointers, so wrappers stay at their address when it grows.
  for (const auto& w : wrappers)
    if (typeid(*w) == typeid(W)) return static_cast<W*>(w.get());
  wrappers.push_back(std::make_unique<W>());
  return static_cast<W*>(wrappers.back().get());
}

}  // namespace vantor::win::ui::detail

namespace {

// Makes a handle object and enters it in the table, without which Lookup would not know it. It
// lives until Unregister deletes it.
template <class T>
T* New() {
  T* o = new T;
  detail::Register(o);
  return o;
}

HBITMAP NewBitmap(int width, int height) {
  auto* b = New<HBITMAP__>();
  // Negative sizes become 0, which gives a valid bitmap with no pixels.
  b->width = std::max(0, width);
  b->height = std::max(0, height);
  // Pixels take four bytes each with no row padding, so 10 by 5 needs 200 bytes. The widening to
  // size_t comes first to keep the product out of int range.
  b->pixels.assign(static_cast<size_t>(b->width) * b->height * 4, 0);
  return b;
}

// The functions below reach a DC's state through this and treat null as a bad handle.
HDC__* Dc(HDC dc) { return As<HDC__>(dc, GdiKind::Dc); }

void Log(HDC dc, const wchar_t* what, RECT rect, std::wstring text, COLORREF color, UINT flags) {
  HDC__* d = Dc(dc);
  // Drawing puts no pixels anywhere: it leaves a DrawOp with the DC's window. A DC without a
  // window, such as a memory DC, drops the operation silently.
  if (d && d->window) detail::Record(d->window, DrawOp{what, rect, std::move(text), color, flags});
}

// Picks the font to measure with: the one selected into the DC, else the font of its window, else
// the default GUI font. It has an answer even for a bad DC, so the text metrics below work without
// one.
LOGFONTW DcFont(HDC dc) {
  HDC__* d = Dc(dc);
  if (d) {
    if (auto* f = As<HFONT__>(d->state.font, GdiKind::Font)) return f->font;
    if (d->window) return detail::WindowFont(d->window);
  }
  return DefaultGuiFont();
}

}  // namespace

// ---- metrics ----------------------------------------------------------------

int MulDiv(int number, int numerator, int denominator) {
  if (denominator == 0) return -1;
  // The product is formed in 64 bits, as two large ints would overflow 32.
  long long p = static_cast<long long>(number) * numerator;
  long long half = std::llabs(static_cast<long long>(denominator)) / 2;
  // Half the divisor is added to the absolute value, so halves round away from zero, and the sign
  // is put back afterwards. MulDiv(8, 96, 72) is (768 + 36) / 72 = 11, and with -8 it is -11.
  long long r = (p >= 0) == (denominator > 0) ? (std::llabs(p) + half) / std::llabs(static_cast<long long>(denominator))
                                              : -((std::llabs(p) + half) / std::llabs(static_cast<long long>(denominator)));
  return static_cast<int>(r);
}

namespace vantor::win::ui {

// Works out metrics by formula from the height and weight; the face name plays no part. Height -11
// gives tmHeight 13 and an average width of (66 + 5) / 11 = 6, or 7 in bold.
TEXTMETRICW MetricsOf(const LOGFONTW& font) {
  TEXTMETRICW m{};
  int h = font.lfHeight == 0 ? 11 : std::abs(font.lfHeight);
  // A positive lfHeight includes the 2 units of leading that are added again below, so 13 gives h
  // = 11 and a tmHeight of 13. The floor of 1 keeps tiny heights from going to zero or below.
  if (font.lfHeight > 0) h = std::max(1, font.lfHeight - 2);  // cell height given
  m.tmHeight = h + 2;
  // Ascent plus descent must stay equal to tmHeight, so change these lines together.
  m.tmAscent = h;
  m.tmDescent = 2;
  m.tmInternalLeading = 2;
  m.tmExternalLeading = 0;
  m.tmAveCharWidth = (6 * h + 5) / 11 + (font.lfWeight >= FW_BOLD ? 1 : 0);
  m.tmMaxCharWidth = 2 * m.tmAveCharWidth;
  m.tmWeight = font.lfWeight ? font.lfWeight : FW_NORMAL;
  m.tmDigitizedAspectX = m.tmDigitizedAspectY = 96;
  m.tmFirstChar = L' ';
  m.tmLastChar = 0xFFFC;
  m.tmDefaultChar = L'?';
  m.tmBreakChar = L' ';
  m.tmItalic = font.lfItalic;
  m.tmCharSet = font.lfCharSet;
  return m;
}

LOGFONTW PointFont(int points, const std::wstring& face, int weight) {
  LOGFONTW f{};
  // The minus sign marks a character height rather than a cell height. At 96 dots per inch, 8
  // points become -11.
  f.lfHeight = -MulDiv(points, 96, 72);
  f.lfWeight = weight;
  f.lfCharSet = DEFAULT_CHARSET;
  // The struct starts zeroed and 31 of the 32 characters may be written, so the name stays
  // terminated even when it is cut.
  std::wcsncpy(f.lfFaceName, face.c_str(), 31);
  return f;
}

// Gives height -11, which MetricsOf turns into characters 6 wide and 13 high.
LOGFONTW DefaultGuiFont() { return PointFont(8, L"MS Shell Dlg"); }

}  // namespace vantor::win::ui

// ---- flat functions -----------------------------------------------------------

HGDIOBJ GetStockObject(int object) {
  // Stock objects are made on first use and kept, so asking again for an index returns the same
  // handle.
  static auto& stock = *new std::map<int, void*>;
  // A reference into the map, so assigning h below also fills the cache. It stays valid because
  // std::map does not move its nodes.
  void*& h = stock[object];
  if (h) return h;
  switch (object) {
    case WHITE_BRUSH: case LTGRAY_BRUSH: case GRAY_BRUSH: case BLACK_BRUSH: case NULL_BRUSH: {
      auto* b = New<HBRUSH__>();
      // Indexed by the stock constants themselves, from WHITE_BRUSH at 0 to NULL_BRUSH at 5. Entry
      // 3 has no case above and is there to keep the later ones in position.
      static const COLORREF colors[] = {RGB(255, 255, 255), RGB(192, 192, 192), RGB(128, 128, 128),
                                        0, RGB(0, 0, 0), 0};
      b->color = colors[object];
      b->style = object == NULL_BRUSH ? BS_NULL : BS_SOLID;
      h = b;
      break;
    }
    case WHITE_PEN: case BLACK_PEN: case NULL_PEN: {
      auto* p = New<HPEN__>();
      p->color = object == WHITE_PEN ? RGB(255, 255, 255) : 0;
      p->style = object == NULL_PEN ? PS_NULL : PS_SOLID;
      h = p;
      break;
    }
    // SYSTEM_FONT ends up here, which is how SelectObject gets the font it reports for a first
    // selection.
    default: {
      auto* f = New<HFONT__>();
      f->font = DefaultGuiFont();
      h = f;
      break;
    }
  }
  // The mark makes DeleteObject refuse the object, so the cached handle cannot go stale. The cast
  // from void* relies on GdiObject being at the start of the struct.
  static_cast<detail::GdiObject*>(h)->stock = true;
  return h;
}

BOOL DeleteObject(HGDIOBJ object) {
  detail::GdiObject* o = detail::Lookup(object);
  // A DC is refused here because ReleaseDC and DeleteDC are the calls that end one. An unknown or
  // already deleted handle also gives FALSE.
  if (!o || o->stock || o->kind == GdiKind::Dc) return FALSE;
  detail::Unregister(o);
  return TRUE;
}

// Describes a bitmap, font or brush; other kinds give 0. A null buffer asks for the size needed.
int GetObjectW(HANDLE object, int size, LPVOID buffer) {
  detail::GdiObject* o = detail::Lookup(object);
  if (!o) return 0;
  if (o->kind == GdiKind::Bitmap) {
    auto* b = static_cast<HBITMAP__*>(o);
    if (!buffer) return sizeof(BITMAP);
    // A bitmap description is written whole or not at all, while fonts and brushes may be cut to
    // the caller's size.
    if (size < static_cast<int>(sizeof(BITMAP))) return 0;
    // The row length is width * 4 and the bits pointer is null; pixels are fetched with
    // GetBitmapBits or GetDIBits.
    BITMAP bm{0, b->width, b->height, b->width * 4, 1, 32, nullptr};
    std::memcpy(buffer, &bm, sizeof bm);
    return sizeof bm;
  }
  if (o->kind == GdiKind::Font) {
    if (!buffer) return sizeof(LOGFONTW);
    int n = std::min<int>(size, sizeof(LOGFONTW));
    std::memcpy(buffer, &static_cast<HFONT__*>(o)->font, static_cast<size_t>(n));
    return n;
  }
  if (o->kind == GdiKind::Brush) {
    if (!buffer) return sizeof(LOGBRUSH);
    auto* b = static_cast<HBRUSH__*>(o);
    LOGBRUSH lb{b->style, b->color, 0};
    int n = std::min<int>(size, sizeof lb);
    std::memcpy(buffer, &lb, static_cast<size_t>(n));
    return n;
  }
  return 0;
}

HBRUSH CreateSolidBrush(COLORREF color) {
  auto* b = New<HBRUSH__>();
  b->color = color;
  return b;
}

// System colour brushes are shared, one per index. The colour is read when the brush is first
// made, and the stock mark keeps a caller's DeleteObject from freeing what others still use.
HBRUSH GetSysColorBrush(int index) {
  static auto& brushes = *new std::map<int, HBRUSH>;
  HBRUSH& b = brushes[index];
  if (!b) {
    b = New<HBRUSH__>();
    b->color = GetSysColor(index);
    b->stock = true;
  }
  return b;
}

HPEN CreatePen(int style, int width, COLORREF color) {
  auto* p = New<HPEN__>();
  p->style = style, p->width = width, p->color = color;
  return p;
}

// The LOGFONTW is copied, so the caller's struct may go out of scope.
HFONT CreateFontIndirectW(const LOGFONTW* font) {
  if (!font) return nullptr;
  auto* f = New<HFONT__>();
  f->font = *font;
  return f;
}

HBITMAP CreateBitmap(int width, int height, UINT, UINT bitsPerPixel, const void* bits) {
  HBITMAP b = NewBitmap(width, height);
  // Bits are taken over at 32 bits per pixel, and the buffer must then hold width * height * 4
  // bytes. At other depths the bitmap keeps its zeroed pixels.
  if (bits && bitsPerPixel == 32) std::memcpy(b->pixels.data(), bits, b->pixels.size());
  return b;
}

HBITMAP CreateCompatibleBitmap(HDC, int width, int height) { return NewBitmap(width, height); }

LONG GetBitmapBits(HBITMAP bitmap, LONG bytes, LPVOID bits) {
  auto* b = As<HBITMAP__>(bitmap, GdiKind::Bitmap);
  if (!b || bytes <= 0 || !bits) return 0;
  // The count is capped at what the bitmap holds, and the return value says how many bytes were
  // copied.
  size_t n = std::min<size_t>(static_cast<size_t>(bytes), b->pixels.size());
  std::memcpy(bits, b->pixels.data(), n);
  return static_cast<LONG>(n);
}

LONG SetBitmapBits(HBITMAP bitmap, DWORD bytes, const void* bits) {
  auto* b = As<HBITMAP__>(bitmap, GdiKind::Bitmap);
  if (!b || !bits) return 0;
  // A shorter buffer changes the leading bytes and leaves the other pixels as they were.
  size_t n = std::min<size_t>(bytes, b->pixels.size());
  std::memcpy(b->pixels.data(), bits, n);
  return static_cast<LONG>(n);
}

// Works in two ways: without a buffer it describes the bitmap in the header, with one it copies
// scan lines out. Callers usually do the first to size the buffer for the second.
int GetDIBits(HDC, HBITMAP bitmap, UINT start, UINT lines, LPVOID bits, LPBITMAPINFO info, UINT) {
  auto* b = As<HBITMAP__>(bitmap, GdiKind::Bitmap);
  if (!b || !info) return 0;
  BITMAPINFOHEADER& h = info->bmiHeader;
  if (!bits) {
    h.biWidth = b->width;
    // A positive height describes a bottom-up picture, so a caller that passes this header back
    // gets the bottom row first.
    h.biHeight = b->height;
    h.biPlanes = 1;
    h.biBitCount = 32;
    h.biCompression = BI_RGB;
    h.biSizeImage = static_cast<DWORD>(b->pixels.size());
    return b->height;
  }
  // 24 is honoured, and other depths are written as 32.
  const int bpp = h.biBitCount == 24 ? 24 : 32;
  // Lines are padded to a multiple of 4 bytes: 3 pixels at 24 bits are 72 bits, which become 12
  // bytes. The width is the bitmap's, not biWidth, so the buffer must be laid out for that.
  const size_t stride = ((static_cast<size_t>(b->width) * bpp + 31) / 32) * 4;
  const bool topDown = h.biHeight < 0;
  auto* out = static_cast<BYTE*>(bits);
  UINT done = 0;
  // Lines past the picture are skipped, so done may be less than the lines asked for.
  for (UINT line = start; line < start + lines && static_cast<int>(line) < b->height; ++line, ++done) {
    // Line 0 of a bottom-up DIB is the bottom row of the picture.
    int row = topDown ? static_cast<int>(line) : b->height - 1 - static_cast<int>(line);
    // The first line asked for goes to the start of the buffer, whatever start is.
    BYTE* dst = out + stride * (line - start);
    for (int x = 0; x < b->width; ++x) {
      const BYTE* px = &b->pixels[(static_cast<size_t>(row) * b->width + x) * 4];
      // Stored pixels begin with blue, green and red, so taking 3 of the 4 bytes drops just the
      // last one.
      std::memcpy(dst + static_cast<size_t>(x) * (bpp / 8), px, static_cast<size_t>(bpp / 8));
    }
  }
  return static_cast<int>(done);
}

BOOL DrawStateW(HDC dc, HBRUSH, DRAWSTATEPROC, LPARAM data, WPARAM, int x, int y, int cx, int cy,
                UINT flags) {
  const RECT rect{x, y, x + cx, y + cy};
  // The kind bits choose how data is read, and the handle is checked against that kind. The full
  // flags go into the record, so state bits such as DSS_DISABLED can be seen there.
  switch (flags & DST_KINDMASK) {
    case DST_BITMAP:
      if (!As<HBITMAP__>(reinterpret_cast<HBITMAP>(data), GdiKind::Bitmap)) return FALSE;
      Log(dc, L"bitmap", rect, L"", 0, flags);
      return TRUE;
    case DST_ICON:
      if (!As<HICON__>(reinterpret_cast<HICON>(data), GdiKind::Icon)) return FALSE;
      Log(dc, L"icon", rect, L"", 0, flags);
      return TRUE;
    default:
      return FALSE;
  }
}

BOOL DrawFocusRect(HDC dc, const RECT* rect) {
  if (!rect || !Dc(dc)) return FALSE;
  Log(dc, L"focus", *rect, L"", 0, 0);
  return TRUE;
}

BOOL GetIconInfo(HICON icon, PICONINFO info) {
  auto* i = As<HICON__>(icon, GdiKind::Icon);
  if (!i || !info) return FALSE;
  // Each call hands out copies the caller deletes, as the host does.
  auto copy = [](HBITMAP src) -> HBITMAP {
    auto* s = As<HBITMAP__>(src, GdiKind::Bitmap);
    if (!s) return nullptr;
    HBITMAP b = NewBitmap(s->width, s->height);
    b->pixels = s->pixels;
    return b;
  };
  info->fIcon = TRUE;
  info->xHotspot = info->yHotspot = 0;
  info->hbmColor = copy(i->color);
  info->hbmMask = copy(i->mask);
  return TRUE;
}

// Both bitmaps are copied, so the caller still owns and deletes its own, and DestroyIcon can
// delete the icon's without touching them.
HICON CreateIconIndirect(PICONINFO info) {
  if (!info) return nullptr;
  auto* i = New<HICON__>();
  auto copy = [](HBITMAP src) -> HBITMAP {
    auto* s = As<HBITMAP__>(src, GdiKind::Bitmap);
    if (!s) return nullptr;
    HBITMAP b = NewBitmap(s->width, s->height);
    b->pixels = s->pixels;
    return b;
  };
  i->color = copy(info->hbmColor);
  i->mask = copy(info->hbmMask);
  return i;
}

BOOL DestroyIcon(HICON icon) {
  auto* i = As<HICON__>(icon, GdiKind::Icon);
  if (!i) return FALSE;
  // The bitmaps belong to the icon and go first, because Unregister frees i. A missing one is
  // null, which DeleteObject turns down harmlessly.
  DeleteObject(i->color);
  DeleteObject(i->mask);
  detail::Unregister(i);
  return TRUE;
}

// Makes a fresh DC on each call, so fonts and colours selected earlier do not carry over. Without
// a live window it still returns a DC, which can measure text but records no drawing.
HDC GetDC(HWND hWnd) {
  auto* d = New<HDC__>();
  d->window = detail::Live(hWnd);
  if (d->window) d->state.clip = detail::ClientRect(d->window);
  return d;
}

// A window DC is a client DC here, with its clip set to the client rectangle and not to the frame.
HDC GetWindowDC(HWND hWnd) { return GetDC(hWnd); }

// Frees the DC whichever window is named. A second release finds no DC and returns 0.
int ReleaseDC(HWND, HDC dc) {
  HDC__* d = Dc(dc);
  if (!d) return 0;
  detail::Unregister(d);
  return 1;
}

// The new DC has no window, so what is drawn on it is not recorded.
HDC CreateCompatibleDC(HDC) { return New<HDC__>(); }

BOOL DeleteDC(HDC dc) { return ReleaseDC(nullptr, dc); }

// Puts the object into the slot for its kind and returns what was there, so that the caller can
// put it back. The DC takes no ownership. A null or unknown object changes nothing and returns
// null.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
  HDC__* d = Dc(dc);
  detail::GdiObject* o = detail::Lookup(object);
  if (!d || !o) return nullptr;
  HGDIOBJ old = nullptr;
  switch (o->kind) {
    case GdiKind::Font: old = d->state.font; d->state.font = static_cast<HFONT>(object); break;
    case GdiKind::Brush: old = d->state.brush; d->state.brush = static_cast<HBRUSH>(object); break;
    case GdiKind::Pen: old = d->state.pen; d->state.pen = static_cast<HPEN>(object); break;
    case GdiKind::Bitmap: old = d->state.bitmap; d->state.bitmap = static_cast<HBITMAP>(object); break;
    default: return nullptr;
  }
  if (!old) {
    // The first selection hands back the stock object the host would.
    if (o->kind == GdiKind::Font) old = GetStockObject(SYSTEM_FONT);
    else if (o->kind == GdiKind::Brush) old = GetStockObject(WHITE_BRUSH);
    else if (o->kind == GdiKind::Pen) old = GetStockObject(BLACK_PEN);
  }
  return old;
}

COLORREF SetBkColor(HDC dc, COLORREF color) {
  HDC__* d = Dc(dc);
  if (!d) return 0;
  COLORREF old = d->state.background;
  d->state.background = color;
  return old;
}

COLORREF SetTextColor(HDC dc, COLORREF color) {
  HDC__* d = Dc(dc);
  if (!d) return 0;
  COLORREF old = d->state.text;
  d->state.text = color;
  return old;
}

int SetBkMode(HDC dc, int mode) {
  HDC__* d = Dc(dc);
  if (!d) return 0;
  int old = d->state.backgroundMode;
  d->state.backgroundMode = mode;
  return old;
}

// Needs no valid DC, since DcFont falls back to the default font.
BOOL GetTextMetricsW(HDC dc, LPTEXTMETRIC metrics) {
  if (!metrics) return FALSE;
  *metrics = MetricsOf(DcFont(dc));
  return TRUE;
}

BOOL GetTextExtentPoint32W(HDC dc, LPCWSTR text, int length, LPSIZE size) {
  if (!size) return FALSE;
  TEXTMETRICW m = MetricsOf(DcFont(dc));
  if (length < 0) length = text ? static_cast<int>(std::wcslen(text)) : 0;
  // Characters all count as the average width, so five of them in the default font measure 30 by
  // 13. A negative length means the text up to its terminator.
  size->cx = length * m.tmAveCharWidth;
  size->cy = m.tmHeight;
  return TRUE;
}

int GetDeviceCaps(HDC, int index) {
  // The same 96 is built into PointFont, CreatePointFont and MetricsOf; a change here has to reach
  // them too.
  if (index == LOGPIXELSX || index == LOGPIXELSY) return 96;
  if (index == BITSPIXEL) return 32;
  return 0;
}

// ---- classes -------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CGdiObject, CObject)
IMPLEMENT_DYNAMIC(CBitmap, CGdiObject)
IMPLEMENT_DYNAMIC(CBrush, CGdiObject)
IMPLEMENT_DYNAMIC(CPen, CGdiObject)
IMPLEMENT_DYNAMIC(CFont, CGdiObject)
IMPLEMENT_DYNAMIC(CDC, CObject)

CGdiObject::~CGdiObject() { DeleteObject(); }

// The wrapper belongs to the handle table: callers do not delete it, and it lasts until the object
// is deleted.
CGdiObject* CGdiObject::FromHandle(HGDIOBJ object) {
  if (!detail::Lookup(object)) return nullptr;
  auto* w = detail::Temporary<CGdiObject>(object);
  w->m_hObject = object;
  return w;
}

BOOL CGdiObject::Attach(HGDIOBJ object) {
  // Null is refused, so the Create methods can pass a failed creation straight in and return
  // FALSE. A wrapper that already holds an object must be emptied first.
  if (!object || m_hObject) return FALSE;
  m_hObject = object;
  return TRUE;
}

HGDIOBJ CGdiObject::Detach() {
  HGDIOBJ h = m_hObject;
  m_hObject = nullptr;
  return h;
}

BOOL CGdiObject::DeleteObject() {
  if (!m_hObject) return FALSE;
  // The handle is taken out before the call. If this is a wrapper from FromHandle, Unregister
  // destroys it during the call, so no member may be used afterwards.
  HGDIOBJ h = Detach();
  return ::DeleteObject(h);
}

int CGdiObject::GetObject(int size, LPVOID buffer) const { return ::GetObjectW(m_hObject, size, buffer); }

CBitmap* CBitmap::FromHandle(HBITMAP bitmap) {
  if (!As<HBITMAP__>(bitmap, GdiKind::Bitmap)) return nullptr;
  auto* w = detail::Temporary<CBitmap>(bitmap);
  w->m_hObject = bitmap;
  return w;
}

BOOL CBitmap::LoadBitmap(LPCWSTR name) {
  HINSTANCE module = AfxFindResourceHandle(name, RT_BITMAP);
  return Attach(::LoadBitmapW(module, name));
}

BOOL CBitmap::LoadBitmap(UINT id) { return LoadBitmap(MAKEINTRESOURCE(id)); }

BOOL CBitmap::CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
  return Attach(::CreateBitmap(width, height, planes, bitsPerPixel, bits));
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height) {
  return Attach(::CreateCompatibleBitmap(dc ? dc->m_hDC : nullptr, width, height));
}

int CBitmap::GetBitmap(BITMAP* info) const { return ::GetObjectW(m_hObject, sizeof(BITMAP), info); }

DWORD CBitmap::GetBitmapBits(DWORD bytes, LPVOID bits) const {
  return static_cast<DWORD>(::GetBitmapBits(static_cast<HBITMAP>(m_hObject), static_cast<LONG>(bytes), bits));
}

DWORD CBitmap::SetBitmapBits(DWORD bytes, const void* bits) {
  return static_cast<DWORD>(::SetBitmapBits(static_cast<HBITMAP>(m_hObject), bytes, bits));
}

CSize CBitmap::GetBitmapDimension() const {
  // The kind check also covers an empty wrapper, which gives a zero size.
  auto* b = As<HBITMAP__>(m_hObject, GdiKind::Bitmap);
  return b ? CSize(b->width, b->height) : CSize();
}

CBrush* CBrush::FromHandle(HBRUSH brush) {
  if (!As<HBRUSH__>(brush, GdiKind::Brush)) return nullptr;
  auto* w = detail::Temporary<CBrush>(brush);
  w->m_hObject = brush;
  return w;
}

BOOL CBrush::CreateSolidBrush(COLORREF color) { return Attach(::CreateSolidBrush(color)); }

// Makes a brush of its own instead of taking GetSysColorBrush, as this wrapper deletes what it
// holds and the shared brush must stay.
BOOL CBrush::CreateSysColorBrush(int index) { return Attach(::CreateSolidBrush(GetSysColor(index))); }

int CBrush::GetLogBrush(LOGBRUSH* brush) const { return ::GetObjectW(m_hObject, sizeof(LOGBRUSH), brush); }

BOOL CPen::CreatePen(int style, int width, COLORREF color) {
  return Attach(::CreatePen(style, width, color));
}

CFont* CFont::FromHandle(HFONT font) {
  if (!As<HFONT__>(font, GdiKind::Font)) return nullptr;
  auto* w = detail::Temporary<CFont>(font);
  w->m_hObject = font;
  return w;
}

BOOL CFont::CreateFontIndirect(const LOGFONTW* font) { return Attach(::CreateFontIndirectW(font)); }

BOOL CFont::CreatePointFont(int pointSizeTenths, LPCWSTR face, CDC*) {
  // PointFont supplies the face, weight and character set; its height for 1 point is replaced on
  // the next line.
  LOGFONTW f = PointFont(1, face ? face : L"");
  // Tenths of a point need 720 instead of 72: 80 gives (7680 + 360) / 720 = 11, the same height as
  // PointFont(8).
  f.lfHeight = -MulDiv(pointSizeTenths, 96, 720);
  return CreateFontIndirect(&f);
}

BOOL CFont::CreateFont(int height, int width, int escapement, int orientation, int weight,
                       BYTE italic, BYTE underline, BYTE strikeOut, BYTE charSet,
                       BYTE outPrecision, BYTE clipPrecision, BYTE quality, BYTE pitchAndFamily,
                       LPCWSTR face) {
  // The values are matched to LOGFONTW by position, so their order must follow the struct. The
  // zeroed face keeps its terminator after the 31-character copy.
  LOGFONTW f{height, width, escapement, orientation, weight, italic, underline, strikeOut,
             charSet, outPrecision, clipPrecision, quality, pitchAndFamily, {}};
  if (face) std::wcsncpy(f.lfFaceName, face, 31);
  return CreateFontIndirect(&f);
}

int CFont::GetLogFont(LOGFONTW* font) const { return ::GetObjectW(m_hObject, sizeof(LOGFONTW), font); }

CDC::~CDC() {
  // A DC is deleted here only if CreateCompatibleDC made it. One that was attached or wrapped by
  // FromHandle is left to whoever obtained it.
  if (owned_ && m_hDC) ::DeleteDC(m_hDC);
}

CDC* CDC::FromHandle(HDC dc) {
  if (!Dc(dc)) return nullptr;
  auto* w = detail::Temporary<CDC>(dc);
  w->m_hDC = w->m_hAttribDC = dc;
  return w;
}

BOOL CDC::Attach(HDC dc) {
  if (!dc || m_hDC) return FALSE;
  // Ownership is not taken, unlike CGdiObject::Attach, whose object goes with the wrapper.
  m_hDC = m_hAttribDC = dc;
  return TRUE;
}

HDC CDC::Detach() {
  HDC h = m_hDC;
  m_hDC = m_hAttribDC = nullptr;
  // The duty to delete goes with the handle, so a DC attached later is not deleted by mistake.
  owned_ = false;
  return h;
}

BOOL CDC::CreateCompatibleDC(CDC* dc) {
  if (m_hDC) return FALSE;
  m_hDC = m_hAttribDC = ::CreateCompatibleDC(dc ? dc->m_hDC : nullptr);
  owned_ = true;
  return TRUE;
}

// Detach empties the wrapper before the DC is freed, so the destructor finds nothing left to
// delete.
BOOL CDC::DeleteDC() {
  if (!m_hDC) return FALSE;
  ::DeleteDC(Detach());
  return TRUE;
}

CWnd* CDC::GetWindow() const {
  HDC__* d = Dc(m_hDC);
  return d ? CWnd::FromHandle(d->window) : nullptr;
}

CGdiObject* CDC::SelectStockObject(int index) {
  return CGdiObject::FromHandle(::SelectObject(m_hDC, GetStockObject(index)));
}
// A null font selects nothing and returns null. Otherwise the result wraps the previous font and
// stays valid until that font is deleted.
CFont* CDC::SelectObject(CFont* font) {
  return CFont::FromHandle(static_cast<HFONT>(::SelectObject(m_hDC, font ? font->m_hObject : nullptr)));
}
CBrush* CDC::SelectObject(CBrush* brush) {
  return CBrush::FromHandle(static_cast<HBRUSH>(::SelectObject(m_hDC, brush ? brush->m_hObject : nullptr)));
}
CPen* CDC::SelectObject(CPen* pen) {
  HGDIOBJ old = ::SelectObject(m_hDC, pen ? pen->m_hObject : nullptr);
  // The previous pen may have been deleted while still selected, and Temporary must not be given a
  // dead handle.
  if (!detail::Lookup(old)) return nullptr;
  auto* w = detail::Temporary<CPen>(old);
  w->m_hObject = old;
  return w;
}
CBitmap* CDC::SelectObject(CBitmap* bitmap) {
  return CBitmap::FromHandle(static_cast<HBITMAP>(::SelectObject(m_hDC, bitmap ? bitmap->m_hObject : nullptr)));
}
HGDIOBJ CDC::SelectObject(HGDIOBJ object) { return ::SelectObject(m_hDC, object); }
CFont* CDC::GetCurrentFont() const {
  HDC__* d = Dc(m_hDC);
  // Reports the selected font; the window font that DcFont falls back on does not show up here.
  return d ? CFont::FromHandle(d->state.font) : nullptr;
}
COLORREF CDC::SetBkColor(COLORREF color) { return ::SetBkColor(m_hDC, color); }
COLORREF CDC::GetBkColor() const {
  HDC__* d = Dc(m_hDC);
  return d ? d->state.background : 0;
}
COLORREF CDC::SetTextColor(COLORREF color) { return ::SetTextColor(m_hDC, color); }
COLORREF CDC::GetTextColor() const {
  HDC__* d = Dc(m_hDC);
  return d ? d->state.text : 0;
}
int CDC::SetBkMode(int mode) { return ::SetBkMode(m_hDC, mode); }
int CDC::GetDeviceCaps(int index) const { return ::GetDeviceCaps(m_hDC, index); }
int CDC::SaveDC() {
  HDC__* d = Dc(m_hDC);
  if (!d) return 0;
  // The whole state is copied, including the drawing position. The returned level counts from 1.
  d->saved.push_back(d->state);
  return static_cast<int>(d->saved.size());
}
BOOL CDC::RestoreDC(int saved) {
  HDC__* d = Dc(m_hDC);
  if (!d || d->saved.empty()) return FALSE;
  // A negative level counts back from the newest, a positive one is the number SaveDC returned.
  // With three saved, -1 gives index 2 and 1 gives index 0. Level 0 or one too far back wraps to a
  // huge index and fails below.
  size_t index = saved < 0 ? d->saved.size() + saved : static_cast<size_t>(saved - 1);
  if (index >= d->saved.size()) return FALSE;
  d->state = d->saved[index];
  // The restored level and the ones saved after it are dropped, so a level can be restored once.
  d->saved.resize(index);
  return TRUE;
}
BOOL CDC::GetTextMetrics(LPTEXTMETRIC metrics) const { return ::GetTextMetricsW(m_hDC, metrics); }
CSize CDC::GetTextExtent(LPCWSTR text, int length) const {
  SIZE s{0, 0};
  ::GetTextExtentPoint32W(m_hDC, text, length, &s);
  return CSize(s);
}
CSize CDC::GetTextExtent(const CString& text) const { return GetTextExtent(text, text.GetLength()); }

int CDC::DrawText(const CString& text, LPRECT rect, UINT format) {
  return DrawText(text.GetString(), text.GetLength(), rect, format);
}

int CDC::DrawText(LPCWSTR text, int length, LPRECT rect, UINT format) {
  if (!rect) return 0;
  std::wstring t = text ? std::wstring(text, length < 0 ? std::wcslen(text) : static_cast<size_t>(length)) : L"";
  // Removes the shortcut marks before measuring: "&Save" becomes "Save", "A && B" becomes "A & B",
  // and an ampersand at the very end stays.
  if (!(format & DT_NOPREFIX)) {
    std::wstring shown;
    for (size_t i = 0; i < t.size(); ++i) {
      if (t[i] == L'&' && i + 1 < t.size()) ++i;
      shown += t[i];
    }
    t = shown;
  }
  CSize extent = GetTextExtent(t.c_str(), static_cast<int>(t.size()));
  // In this mode the rectangle is resized from its top left corner and nothing is recorded.
  if (format & DT_CALCRECT) {
    rect->right = rect->left + extent.cx;
    rect->bottom = rect->top + extent.cy;
    return extent.cy;
  }
  // The record holds the text as shown, without its marks, and the caller's rectangle rather than
  // the measured one.
  Log(m_hDC, L"text", *rect, t, GetTextColor(), format);
  return extent.cy;
}

BOOL CDC::TextOut(int x, int y, const CString& text) {
  CSize e = GetTextExtent(text);
  // Ampersands are kept here, and the rectangle is the measured extent from the given point.
  Log(m_hDC, L"text", RECT{x, y, x + e.cx, y + e.cy}, text.str(), GetTextColor(), 0);
  return TRUE;
}

void CDC::FillSolidRect(LPCRECT rect, COLORREF color) {
  if (rect) Log(m_hDC, L"fill", *rect, L"", color, 0);
}
void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF color) {
  RECT r{x, y, x + cx, y + cy};
  FillSolidRect(&r, color);
}
void CDC::FillRect(LPCRECT rect, CBrush* brush) {
  auto* b = brush ? As<HBRUSH__>(brush->m_hObject, GdiKind::Brush) : nullptr;
  // Without a valid brush nothing is recorded, whereas FrameRect still records, with colour 0.
  if (rect && b) Log(m_hDC, L"fill", *rect, L"", b->color, 0);
}
BOOL CDC::Rectangle(int l, int t, int r, int b) {
  HDC__* d = Dc(m_hDC);
  auto* pen = d ? As<HPEN__>(d->state.pen, GdiKind::Pen) : nullptr;
  // The record carries the pen's colour, or 0 with no pen selected; the brush for the inside is
  // not noted.
  Log(m_hDC, L"rect", RECT{l, t, r, b}, L"", pen ? pen->color : 0, 0);
  return TRUE;
}
BOOL CDC::Rectangle(LPCRECT r) { return Rectangle(r->left, r->top, r->right, r->bottom); }
void CDC::FrameRect(LPCRECT rect, CBrush* brush) {
  auto* b = brush ? As<HBRUSH__>(brush->m_hObject, GdiKind::Brush) : nullptr;
  if (rect) Log(m_hDC, L"frame", *rect, L"", b ? b->color : 0, 0);
}
CPoint CDC::MoveTo(int x, int y) {
  HDC__* d = Dc(m_hDC);
  if (!d) return CPoint();
  // The position lives in the DC state, where LineTo picks it up and SaveDC keeps it.
  CPoint old(d->state.position);
  d->state.position = POINT{x, y};
  return old;
}
BOOL CDC::LineTo(int x, int y) {
  HDC__* d = Dc(m_hDC);
  if (!d) return FALSE;
  auto* pen = As<HPEN__>(d->state.pen, GdiKind::Pen);
  // The RECT holds start and end points, not a sorted box: from (10, 20) to (5, 20) it is {10, 20,
  // 5, 20}.
  Log(m_hDC, L"line", RECT{d->state.position.x, d->state.position.y, x, y}, L"",
      pen ? pen->color : 0, 0);
  d->state.position = POINT{x, y};
  return TRUE;
}
void CDC::DrawFocusRect(LPCRECT rect) {
  if (rect) Log(m_hDC, L"focus", *rect, L"", 0, 0);
}
BOOL CDC::DrawIcon(int x, int y, HICON icon) {
  if (!As<HICON__>(icon, GdiKind::Icon)) return FALSE;
  // The size is fixed at 32 by 32, whatever the icon's bitmaps measure.
  Log(m_hDC, L"icon", RECT{x, y, x + 32, y + 32}, L"", 0, 0);
  return TRUE;
}
BOOL CDC::DrawState(CPoint p, CSize size, HBITMAP bitmap, UINT flags, HBRUSH) {
  if (!As<HBITMAP__>(bitmap, GdiKind::Bitmap)) return FALSE;
  Log(m_hDC, L"bitmap", RECT{p.x, p.y, p.x + size.cx, p.y + size.cy}, L"", 0, flags);
  return TRUE;
}
BOOL CDC::DrawState(CPoint p, CSize size, HICON icon, UINT flags, HBRUSH) {
  if (!As<HICON__>(icon, GdiKind::Icon)) return FALSE;
  Log(m_hDC, L"icon", RECT{p.x, p.y, p.x + size.cx, p.y + size.cy}, L"", 0, flags);
  return TRUE;
}
BOOL CDC::BitBlt(int x, int y, int width, int height, CDC*, int, int, DWORD rop) {
  // The source DC and offsets are not looked at; the raster operation is recorded in the flags.
  Log(m_hDC, L"bitmap", RECT{x, y, x + width, y + height}, L"", 0, rop);
  return TRUE;
}
int CDC::ExcludeClipRect(int l, int t, int r, int b) {
  RECT rect{l, t, r, b};
  return ExcludeClipRect(&rect);
}
int CDC::ExcludeClipRect(LPCRECT rect) {
  // The exclusion goes into the record, while the clip in the DC state, which GetClipBox reports,
  // stays as it was.
  if (rect) Log(m_hDC, L"exclude", *rect, L"", 0, 0);
  return SIMPLEREGION;
}
int CDC::GetClipBox(LPRECT rect) const {
  HDC__* d = Dc(m_hDC);
  if (!d || !rect) return 0;
  *rect = d->state.clip;
  return CRect(*rect).IsRectEmpty() ? NULLREGION : SIMPLEREGION;
}

CClientDC::CClientDC(CWnd* wnd) : m_hWnd(wnd ? wnd->m_hWnd : nullptr) {
  Attach(::GetDC(m_hWnd));
}
CClientDC::~CClientDC() {
  // Detach runs first, so that ~CDC, which follows, finds no handle. If the caller has already
  // detached the DC, there is nothing to release.
  if (m_hDC) ::ReleaseDC(m_hWnd, Detach());
}

CPaintDC::CPaintDC(CWnd* wnd) : CClientDC(wnd) {
  m_ps.hdc = m_hDC;
  m_ps.fErase = TRUE;
  // The whole client area is reported as needing paint, whatever part was invalid.
  if (detail::Live(m_hWnd)) m_ps.rcPaint = detail::ClientRect(m_hWnd);
}

// ---- image lists -------------------------------------------------------------

CImageList::~CImageList() { DeleteImageList(); }

CImageList* CImageList::FromHandle(HIMAGELIST list) {
  if (!As<HIMAGELIST__>(list, GdiKind::ImageList)) return nullptr;
  auto* w = detail::Temporary<CImageList>(list);
  w->m_hImageList = list;
  return w;
}

BOOL CImageList::Create(int cx, int cy, UINT flags, int, int grow) {
  // An existing list is not replaced, and cell sizes must be positive, since Add steps through a
  // bitmap by cx.
  if (m_hImageList || cx <= 0 || cy <= 0) return FALSE;
  auto* l = New<HIMAGELIST__>();
  l->cx = cx, l->cy = cy, l->flags = flags, l->grow = grow;
  m_hImageList = l;
  return TRUE;
}

BOOL CImageList::DeleteImageList() {
  auto* l = As<HIMAGELIST__>(m_hImageList, GdiKind::ImageList);
  // The member is cleared before Unregister, which may destroy this very wrapper if it came from
  // FromHandle.
  m_hImageList = nullptr;
  if (!l) return FALSE;
  detail::Unregister(l);
  return TRUE;
}

HIMAGELIST CImageList::Detach() {
  HIMAGELIST h = m_hImageList;
  m_hImageList = nullptr;
  return h;
}

BOOL CImageList::Attach(HIMAGELIST list) {
  if (m_hImageList || !list) return FALSE;
  m_hImageList = list;
  return TRUE;
}

// Cuts a strip into cells from left to right and returns the index of the first, or -1 if none
// fits. The pixels are copied, so the bitmap may be deleted afterwards. It must be at least cy
// high, and rows below that are ignored.
int CImageList::Add(CBitmap* bitmap, COLORREF mask) {
  auto* l = As<HIMAGELIST__>(m_hImageList, GdiKind::ImageList);
  auto* b = bitmap ? As<HBITMAP__>(bitmap->m_hObject, GdiKind::Bitmap) : nullptr;
  if (!l || !b || b->height < l->cy) return -1;
  int first = static_cast<int>(l->images.size());
  // Only full cells count: a strip 50 wide with cx 16 gives three images, and the last 2 columns
  // are left out.
  for (int n = 0; (n + 1) * l->cx <= b->width; ++n) {
    HIMAGELIST__::Image image;
    for (int y = 0; y < l->cy; ++y)
      for (int x = 0; x < l->cx; ++x) {
        const BYTE* px = &b->pixels[(static_cast<size_t>(y) * b->width + n * l->cx + x) * 4];
        image.pixels.insert(image.pixels.end(), px, px + 4);
        // The bytes are stored blue first, so they are turned round to compare with the COLORREF.
        // Without ILC_MASK the mask colour has no effect.
        bool clear = (l->flags & ILC_MASK) && RGB(px[2], px[1], px[0]) == mask;
        image.transparent.push_back(clear);
      }
    l->images.push_back(std::move(image));
  }
  return static_cast<int>(l->images.size()) > first ? first : -1;
}

// RGB leaves the top byte 0, so 0xFFFFFFFF matches no pixel and none is marked transparent. The
// mask bitmap is not read.
int CImageList::Add(CBitmap* bitmap, CBitmap*) { return Add(bitmap, static_cast<COLORREF>(0xFFFFFFFF)); }

int CImageList::Add(HICON icon) {
  auto* i = As<HICON__>(icon, GdiKind::Icon);
  if (!i) return -1;
  // This temporary wrapper is dropped when DestroyIcon deletes the icon's colour bitmap.
  CBitmap* colour = CBitmap::FromHandle(i->color);
  return colour ? Add(colour, static_cast<COLORREF>(0xFFFFFFFF)) : -1;
}

int CImageList::GetImageCount() const {
  auto* l = As<HIMAGELIST__>(m_hImageList, GdiKind::ImageList);
  return l ? static_cast<int>(l->images.size()) : 0;
}

BOOL CImageList::GetImageInfo(int index, IMAGEINFO* info) const {
  auto* l = As<HIMAGELIST__>(m_hImageList, GdiKind::ImageList);
  if (!l || !info || index < 0 || index >= static_cast<int>(l->images.size())) return FALSE;
  *info = IMAGEINFO{nullptr, nullptr, 0, 0, RECT{0, 0, l->cx, l->cy}};
  return TRUE;
}

BOOL CImageList::Draw(CDC* dc, int image, POINT p, UINT style) {
  auto* l = As<HIMAGELIST__>(m_hImageList, GdiKind::ImageList);
  if (!l || !dc || image < 0 || image >= static_cast<int>(l->images.size())) return FALSE;
  // The image index is recorded as the text of the operation, which tells one image from another
  // in the record.
  Log(dc->m_hDC, L"image", RECT{p.x, p.y, p.x + l->cx, p.y + l->cy}, std::to_wstring(image), 0, style);
  return TRUE;
}

BOOL CImageList::Remove(int image) {
  auto* l = As<HIMAGELIST__>(m_hImageList, GdiKind::ImageList);
  if (!l) return FALSE;
  // A negative index empties the list but keeps the list itself.
  if (image < 0) {
    l->images.clear();
    return TRUE;
  }
  if (image >= static_cast<int>(l->images.size())) return FALSE;
  // Later images move down by one, so indexes kept elsewhere shift.
  l->images.erase(l->images.begin() + image);
  return TRUE;
}

BOOL CImageList::SetImageCount(UINT count) {
  auto* l = As<HIMAGELIST__>(m_hImageList, GdiKind::ImageList);
  if (!l) return FALSE;
  // Shrinking drops images from the end; growing adds entries that have no pixels yet.
  l->images.resize(count);
  return TRUE;
}

CSize CImageList::GetIconSize() const {
  auto* l = As<HIMAGELIST__>(m_hImageList, GdiKind::ImageList);
  return l ? CSize(l->cx, l->cy) : CSize();
}
