// Drawing objects: bitmaps with pixel access, brushes, pens, fonts, device
// contexts and image lists.
//
// Text metrics are fixed so that layout arithmetic is testable (96 dpi):
//   character height h = |lfHeight| (0 means 11, the 8-point default)
//   tmHeight = h + 2, tmAscent = h, tmDescent = 2, tmInternalLeading = 2,
//   tmExternalLeading = 0
//   tmAveCharWidth = (6 h + 5) / 11, plus 1 when lfWeight >= FW_BOLD
//   tmMaxCharWidth = 2 tmAveCharWidth
//   text extent: cx = characters x tmAveCharWidth, cy = tmHeight
// A point size p gives lfHeight = -MulDiv(p, 96, 72); "MS Shell Dlg" and
// "Microsoft Sans Serif" 8 points thus measure 6 x 13 (the dialog base units).
// Bitmaps are held as a 32-bit display holds them: 4 bytes per pixel, blue,
// green, red, unused; rows top-down without padding.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "win/cobject.h"
#include "win/cstring.h"
#include "win/ui/commctrl.h"
#include "win/ui/geometry.h"

// Models GDI drawing on two levels: flat functions that work on raw handles, and wrapper classes
// that hold a handle and convert to it implicitly. The usual path is to create or load a bitmap,
// brush, pen or font, select it into a device context, draw, put the previous object back and then
// release both. What is drawn into a window's contexts is also recorded per window, so a test can
// read it with DrawLog after clearing the record with ClearDrawLog. Text measurement depends on
// the font's height and weight alone, which keeps layout results the same on any machine.
class CWnd;

#define FW_DONTCARE 0
#define FW_NORMAL 400
#define FW_BOLD 700
#define DEFAULT_CHARSET 1
#define ANSI_CHARSET 0
#define OUT_DEFAULT_PRECIS 0
#define CLIP_DEFAULT_PRECIS 0
#define DEFAULT_QUALITY 0
#define DEFAULT_PITCH 0
#define FF_DONTCARE 0
#define TRANSPARENT 1
#define OPAQUE 2
#define PS_SOLID 0
#define PS_DASH 1
#define PS_DOT 2
#define PS_NULL 5
#define LOGPIXELSX 88
#define LOGPIXELSY 90
#define BITSPIXEL 12
#define SRCCOPY 0x00CC0020
// DT_TOP and DT_LEFT are zero and so cannot be tested with &. They apply when neither DT_VCENTER
// nor DT_BOTTOM, or neither DT_CENTER nor DT_RIGHT, is set.
#define DT_TOP 0x00000000
#define DT_LEFT 0x00000000
#define DT_CENTER 0x00000001
#define DT_RIGHT 0x00000002
// By the Win32 contract, DT_VCENTER and DT_BOTTOM take effect only together with DT_SINGLELINE.
#define DT_VCENTER 0x00000004
#define DT_BOTTOM 0x00000008
#define DT_WORDBREAK 0x00000010
#define DT_SINGLELINE 0x00000020
#define DT_EXPANDTABS 0x00000040
#define DT_NOCLIP 0x00000100
#define DT_EXTERNALLEADING 0x00000200
// In Win32 this measures instead of drawing: the rectangle passed in is resized to fit the text.
#define DT_CALCRECT 0x00000400
#define DT_NOPREFIX 0x00000800
#define DT_END_ELLIPSIS 0x00008000
#define DST_TEXT 0x0001
#define DST_ICON 0x0003
#define DST_BITMAP 0x0004
#define DSS_NORMAL 0x0000
#define DSS_DISABLED 0x0020
// Separates the kind of picture from its state in one flags word. DST_BITMAP | DSS_DISABLED is
// 0x0024; masking with 0x000F gives 0x0004, the bitmap kind, and leaves 0x0020 as the state.
#define DST_KINDMASK 0x000F
// Stock brushes, pens and fonts share one number range, because GetStockObject receives nothing
// but the number. A new entry must not reuse a value from another kind.
#define WHITE_BRUSH 0
#define LTGRAY_BRUSH 1
#define GRAY_BRUSH 2
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
#define HOLLOW_BRUSH NULL_BRUSH
#define WHITE_PEN 6
#define BLACK_PEN 7
#define NULL_PEN 8
#define SYSTEM_FONT 13
#define DEFAULT_GUI_FONT 17
#define DIB_RGB_COLORS 0
#define BI_RGB 0
// Region kinds, as the int results of GetClipBox and ExcludeClipRect report them in Win32: an
// empty clip area or a single rectangle.
#define NULLREGION 1
#define SIMPLEREGION 2

struct LOGFONTW {
  // The sign does not affect the metrics, since they use the absolute value. For -12, h is 12,
  // tmHeight is 14 and tmAveCharWidth is (72 + 5) / 11 = 7.
  LONG lfHeight;
  LONG lfWidth;
  LONG lfEscapement;
  LONG lfOrientation;
  LONG lfWeight;
  BYTE lfItalic;
  BYTE lfUnderline;
  BYTE lfStrikeOut;
  BYTE lfCharSet;
  BYTE lfOutPrecision;
  BYTE lfClipPrecision;
  BYTE lfQuality;
  BYTE lfPitchAndFamily;
  // Holds 31 characters at most, because the terminating null takes one of the 32 places.
  WCHAR lfFaceName[32];
};
typedef LOGFONTW LOGFONT;
typedef LOGFONTW* LPLOGFONT;

struct TEXTMETRICW {
  LONG tmHeight;
  LONG tmAscent;
  LONG tmDescent;
  // Part of tmHeight, not an addition to it: 13 less 2 gives back the character height 11 of the
  // default font.
  LONG tmInternalLeading;
  LONG tmExternalLeading;
  LONG tmAveCharWidth;
  LONG tmMaxCharWidth;
  LONG tmWeight;
  LONG tmOverhang;
  LONG tmDigitizedAspectX;
  LONG tmDigitizedAspectY;
  WCHAR tmFirstChar;
  WCHAR tmLastChar;
  WCHAR tmDefaultChar;
  WCHAR tmBreakChar;
  BYTE tmItalic;
  BYTE tmUnderlined;
  BYTE tmStruckOut;
  BYTE tmPitchAndFamily;
  BYTE tmCharSet;
};
typedef TEXTMETRICW TEXTMETRIC;
typedef TEXTMETRICW* LPTEXTMETRIC;

struct BITMAP {
  LONG bmType;
  LONG bmWidth;
  LONG bmHeight;
  // Bytes from one row to the next. At four bytes per pixel without padding, a row of 16 pixels
  // takes 64 bytes.
  LONG bmWidthBytes;
  WORD bmPlanes;
  WORD bmBitsPixel;
  LPVOID bmBits;
};

struct BITMAPINFOHEADER {
  // The caller sets this to sizeof(BITMAPINFOHEADER) before passing the structure on; Win32 uses
  // it to tell header versions apart.
  DWORD biSize;
  LONG biWidth;
  // In the DIB convention a positive height means rows stored bottom-up and a negative one
  // top-down. Bitmaps here are held top-down, so the sign decides whether rows must be reversed on
  // the way out.
  LONG biHeight;
  WORD biPlanes;
  WORD biBitCount;
  DWORD biCompression;
  DWORD biSizeImage;
  LONG biXPelsPerMeter;
  LONG biYPelsPerMeter;
  DWORD biClrUsed;
  DWORD biClrImportant;
};
// Blue comes first in memory, whereas a COLORREF has red in its lowest byte. Copying one into the
// other without swapping exchanges red and blue.
struct RGBQUAD {
  BYTE rgbBlue;
  BYTE rgbGreen;
  BYTE rgbRed;
  BYTE rgbReserved;
};
struct BITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  // First element of a table of variable length. A caller that needs more colours must allocate
  // room for them behind the structure.
  RGBQUAD bmiColors[1];
};
typedef BITMAPINFO* LPBITMAPINFO;

// Serves icons and cursors: fIcon is TRUE for an icon, and the hotspot matters only for a cursor.
struct ICONINFO {
  BOOL fIcon;
  DWORD xHotspot;
  DWORD yHotspot;
  // By the Win32 contract, GetIconInfo hands out both bitmaps as new objects that the caller must
  // delete with DeleteObject.
  HBITMAP hbmMask;
  HBITMAP hbmColor;
};
typedef ICONINFO* PICONINFO;

struct LOGBRUSH {
  UINT lbStyle;
  COLORREF lbColor;
  ULONG_PTR lbHatch;
};
#define BS_SOLID 0
#define BS_NULL 1

// Flat GDI functions.
int MulDiv(int number, int numerator, int denominator);
HGDIOBJ GetStockObject(int object);
BOOL DeleteObject(HGDIOBJ object);
// The kind of object decides what the buffer receives, such as BITMAP for a bitmap or LOGFONTW for
// a font, so size must match that structure.
int GetObjectW(HANDLE object, int size, LPVOID buffer);
// Being a function and not a macro, this plain name leaves CGdiObject::GetObject untouched; a
// macro would rename the method too.
inline int GetObject(HANDLE object, int size, LPVOID buffer) { return GetObjectW(object, size, buffer); }
HBRUSH CreateSolidBrush(COLORREF color);
// A shared brush of a system colour; DeleteObject leaves it alone.
HBRUSH GetSysColorBrush(int index);
HPEN CreatePen(int style, int width, COLORREF color);
HFONT CreateFontIndirectW(const LOGFONTW* font);
inline HFONT CreateFontIndirect(const LOGFONTW* font) { return CreateFontIndirectW(font); }
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
// Copies raw pixels in the layout in which bitmaps are held. A full 16 x 16 bitmap needs 16 x 16 x
// 4 = 1024 bytes.
LONG GetBitmapBits(HBITMAP bitmap, LONG bytes, LPVOID bits);
LONG SetBitmapBits(HBITMAP bitmap, DWORD bytes, const void* bits);
int GetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, LPVOID bits, LPBITMAPINFO info,
              UINT usage);
BOOL GetIconInfo(HICON icon, PICONINFO info);
HICON CreateIconIndirect(PICONINFO info);
BOOL DestroyIcon(HICON icon);
typedef BOOL(CALLBACK* DRAWSTATEPROC)(HDC dc, LPARAM data, WPARAM wData, int cx, int cy);
// Kinds DST_BITMAP (data = the bitmap) and DST_ICON (data = the icon) are
// drawn, recorded as "bitmap" or "icon" with the flags (kind included).
BOOL DrawStateW(HDC dc, HBRUSH brush, DRAWSTATEPROC callback, LPARAM data, WPARAM wData, int x,
                int y, int cx, int cy, UINT flags);
inline BOOL DrawState(HDC dc, HBRUSH brush, DRAWSTATEPROC callback, LPARAM data, WPARAM wData,
                      int x, int y, int cx, int cy, UINT flags) {
  return DrawStateW(dc, brush, callback, data, wData, x, y, cx, cy, flags);
}
BOOL DrawFocusRect(HDC dc, const RECT* rect);
HDC GetDC(HWND hWnd);
HDC GetWindowDC(HWND hWnd);
// Pairs with GetDC and GetWindowDC and needs the same window again. A context from
// CreateCompatibleDC is ended with DeleteDC instead.
int ReleaseDC(HWND hWnd, HDC dc);
HDC CreateCompatibleDC(HDC dc);
BOOL DeleteDC(HDC dc);
// Returns the object that was selected before. Keep it and select it back before deleting the new
// object, since an object should not be deleted while a context still uses it.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
COLORREF SetBkColor(HDC dc, COLORREF color);
COLORREF SetTextColor(HDC dc, COLORREF color);
int SetBkMode(HDC dc, int mode);
BOOL GetTextMetricsW(HDC dc, LPTEXTMETRIC metrics);
inline BOOL GetTextMetrics(HDC dc, LPTEXTMETRIC metrics) { return GetTextMetricsW(dc, metrics); }
// The length counts characters, not bytes. Ten characters in the default font measure 60 x 13.
BOOL GetTextExtentPoint32W(HDC dc, LPCWSTR text, int length, LPSIZE size);
inline BOOL GetTextExtentPoint32(HDC dc, LPCWSTR text, int length, LPSIZE size) {
  return GetTextExtentPoint32W(dc, text, length, size);
}
int GetDeviceCaps(HDC dc, int index);

namespace vantor::win::ui {

// The fixed metrics of a font (see the header comment).
TEXTMETRICW MetricsOf(const LOGFONTW& font);
LOGFONTW DefaultGuiFont();
// Takes whole points, unlike CFont::CreatePointFont. Nine points give lfHeight -12, because 9 x 96
// / 72 = 12.
LOGFONTW PointFont(int points, const std::wstring& face, int weight = FW_NORMAL);

// One drawing operation, as tests read what a window drew.
struct DrawOp {
  std::wstring what;  // "text", "fill", "rect", "line", "focus", "bitmap", "icon", "image"
  RECT rect;
  std::wstring text;
  COLORREF color;
  UINT flags;
};
// Operations drawn into the window's device contexts since the last Clear.
const std::vector<DrawOp>& DrawLog(HWND hWnd);
// Call this just before the step under test, so that DrawLog afterwards holds that step's
// operations alone. Do not keep references to single entries across the call.
void ClearDrawLog(HWND hWnd);

}  // namespace vantor::win::ui

class CGdiObject : public CObject {
  DECLARE_DYNAMIC(CGdiObject)
 public:
  // Null means that no object is attached. Derived classes cast this handle to their own type with
  // static_cast, which checks nothing, so the handle must be of the wrapper's kind.
  HGDIOBJ m_hObject = nullptr;
  CGdiObject() = default;
  ~CGdiObject() override;
  operator HGDIOBJ() const { return m_hObject; }
  HGDIOBJ GetSafeHandle() const { return m_hObject; }
  // As in MFC, treat the result as a temporary wrapper: use it at once and do not store or delete
  // it.
  static CGdiObject* FromHandle(HGDIOBJ object);
  BOOL Attach(HGDIOBJ object);
  // Hands the handle to the caller, who from then on has to delete it; the wrapper no longer
  // refers to it.
  HGDIOBJ Detach();
  // Hides the global function of the same name inside this class and its descendants, so code
  // there must write ::DeleteObject to reach the flat one. The same goes for GetObject.
  BOOL DeleteObject();
  int GetObject(int size, LPVOID buffer) const;
};

class CBitmap : public CGdiObject {
  DECLARE_DYNAMIC(CBitmap)
 public:
  operator HBITMAP() const { return static_cast<HBITMAP>(m_hObject); }
  static CBitmap* FromHandle(HBITMAP bitmap);
  // By name (resource names) or number (MAKEINTRESOURCE), from the resource
  // module chain (AfxFindResourceHandle).
  BOOL LoadBitmap(LPCWSTR name);
  BOOL LoadBitmap(UINT id);
  BOOL CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
  // Writing "class CDC" here also declares the type, which is defined further down.
  BOOL CreateCompatibleBitmap(class CDC* dc, int width, int height);
  int GetBitmap(BITMAP* info) const;
  DWORD GetBitmapBits(DWORD bytes, LPVOID bits) const;
  DWORD SetBitmapBits(DWORD bytes, const void* bits);
  CSize GetBitmapDimension() const;
};

class CBrush : public CGdiObject {
  DECLARE_DYNAMIC(CBrush)
 public:
  CBrush() = default;
  // A constructor returns no result, so a caller that must know whether creation worked checks
  // GetSafeHandle() for null. The explicit keyword stops a plain colour number from turning into a
  // brush unnoticed.
  explicit CBrush(COLORREF color) { CreateSolidBrush(color); }
  operator HBRUSH() const { return static_cast<HBRUSH>(m_hObject); }
  static CBrush* FromHandle(HBRUSH brush);
  BOOL CreateSolidBrush(COLORREF color);
  BOOL CreateSysColorBrush(int index);
  int GetLogBrush(LOGBRUSH* brush) const;
};

class CPen : public CGdiObject {
  DECLARE_DYNAMIC(CPen)
 public:
  CPen() = default;
  CPen(int style, int width, COLORREF color) { CreatePen(style, width, color); }
  operator HPEN() const { return static_cast<HPEN>(m_hObject); }
  BOOL CreatePen(int style, int width, COLORREF color);
};

class CFont : public CGdiObject {
  DECLARE_DYNAMIC(CFont)
 public:
  operator HFONT() const { return static_cast<HFONT>(m_hObject); }
  static CFont* FromHandle(HFONT font);
  BOOL CreateFontIndirect(const LOGFONTW* font);
  // The size is in tenths of a point: 80 means 8 points, which gives a character height of 11
  // pixels.
  BOOL CreatePointFont(int pointSizeTenths, LPCWSTR face, class CDC* dc = nullptr);
  // The parameters follow the fields of LOGFONTW in their order, from lfHeight to lfFaceName.
  // Several neighbours share a type, so the compiler does not notice swapped arguments.
  BOOL CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                  BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision,
                  BYTE clipPrecision, BYTE quality, BYTE pitchAndFamily, LPCWSTR face);
  int GetLogFont(LOGFONTW* font) const;
};

// Has no creation method of its own, so a region handle comes in through the inherited Attach.
class CRgn : public CGdiObject {
 public:
  operator HRGN() const { return static_cast<HRGN>(m_hObject); }
};

class CDC : public CObject {
  DECLARE_DYNAMIC(CDC)
 public:
  HDC m_hDC = nullptr;
  // In MFC, output goes through m_hDC and queries such as text metrics through this handle; for an
  // ordinary context the two are equal.
  HDC m_hAttribDC = nullptr;
  CDC() = default;
  ~CDC() override;
  operator HDC() const { return m_hDC; }
  HDC GetSafeHdc() const { return m_hDC; }
  static CDC* FromHandle(HDC dc);
  BOOL Attach(HDC dc);
  HDC Detach();
  BOOL CreateCompatibleDC(CDC* dc);
  BOOL DeleteDC();
  CWnd* GetWindow() const;

  CGdiObject* SelectStockObject(int index);
  // The pointer type picks the overload and the type of the returned previous object. A plain
  // CGdiObject*, as SelectStockObject returns it, must first be cast to its real class.
  CFont* SelectObject(CFont* font);
  CBrush* SelectObject(CBrush* brush);
  CPen* SelectObject(CPen* pen);
  CBitmap* SelectObject(CBitmap* bitmap);
  HGDIOBJ SelectObject(HGDIOBJ object);
  CFont* GetCurrentFont() const;

  COLORREF SetBkColor(COLORREF color);
  COLORREF GetBkColor() const;
  COLORREF SetTextColor(COLORREF color);
  COLORREF GetTextColor() const;
  int SetBkMode(int mode);
  int GetDeviceCaps(int index) const;
  // The returned number identifies the saved state for RestoreDC. In Win32, passing -1 there goes
  // back to the most recent save.
  int SaveDC();
  BOOL RestoreDC(int saved);

  BOOL GetTextMetrics(LPTEXTMETRIC metrics) const;
  CSize GetTextExtent(LPCWSTR text, int length) const;
  CSize GetTextExtent(const CString& text) const;
  CSize GetOutputTextExtent(const CString& text) const { return GetTextExtent(text); }

  // The rectangle is not const because DT_CALCRECT writes the measured size back into it.
  int DrawText(const CString& text, LPRECT rect, UINT format);
  int DrawText(LPCWSTR text, int length, LPRECT rect, UINT format);
  BOOL TextOut(int x, int y, const CString& text);
  void FillSolidRect(LPCRECT rect, COLORREF color);
  void FillSolidRect(int x, int y, int cx, int cy, COLORREF color);
  void FillRect(LPCRECT rect, CBrush* brush);
  // Takes four edges, while the FillSolidRect overload with five arguments takes a corner and a
  // size. In Win32 the right and bottom edges lie just outside the figure.
  BOOL Rectangle(int l, int t, int r, int b);
  BOOL Rectangle(LPCRECT rect);
  void FrameRect(LPCRECT rect, CBrush* brush);
  // Sets the point from which the next LineTo starts and returns the former one. LineTo in turn
  // moves the point to its end, so calls chain into a polyline.
  CPoint MoveTo(int x, int y);
  CPoint MoveTo(POINT p) { return MoveTo(p.x, p.y); }
  BOOL LineTo(int x, int y);
  BOOL LineTo(POINT p) { return LineTo(p.x, p.y); }
  void DrawFocusRect(LPCRECT rect);
  BOOL DrawIcon(int x, int y, HICON icon);
  BOOL DrawIcon(POINT p, HICON icon) { return DrawIcon(p.x, p.y, icon); }
  BOOL DrawState(CPoint p, CSize size, HBITMAP bitmap, UINT flags, HBRUSH brush = nullptr);
  BOOL DrawState(CPoint p, CSize size, HICON icon, UINT flags, HBRUSH brush = nullptr);
  // One width and height serve both source and destination, so nothing is scaled.
  BOOL BitBlt(int x, int y, int width, int height, CDC* src, int xSrc, int ySrc, DWORD rop);
  int ExcludeClipRect(int l, int t, int r, int b);
  int ExcludeClipRect(LPCRECT rect);
  int GetClipBox(LPRECT rect) const;

 protected:
  bool owned_ = false;
};

class CClientDC : public CDC {
 public:
  explicit CClientDC(CWnd* wnd);
  ~CClientDC() override;

 protected:
  // Kept because ReleaseDC needs the window as well as the context.
  HWND m_hWnd;
};

// Adds nothing to CClientDC: the same constructor obtains the context and the same destructor ends
// it.
class CWindowDC : public CClientDC {
 public:
  explicit CWindowDC(CWnd* wnd) : CClientDC(wnd) {}
};

struct PAINTSTRUCT {
  HDC hdc;
  BOOL fErase;
  RECT rcPaint;
};

class CPaintDC : public CClientDC {
 public:
  explicit CPaintDC(CWnd* wnd);
  // The braces zero all fields that the constructor does not set itself.
  PAINTSTRUCT m_ps{};
};

class CImageList : public CObject {
 public:
  HIMAGELIST m_hImageList = nullptr;
  CImageList() = default;
  ~CImageList() override;
  operator HIMAGELIST() const { return m_hImageList; }
  HIMAGELIST GetSafeHandle() const { return m_hImageList; }
  static CImageList* FromHandle(HIMAGELIST list);
  BOOL Create(int cx, int cy, UINT flags, int initial, int grow);
  BOOL DeleteImageList();
  HIMAGELIST Detach();
  BOOL Attach(HIMAGELIST list);
  // A strip of images side by side; pixels of the mask colour are transparent.
  int Add(CBitmap* bitmap, COLORREF mask);
  // The result is the index of the first image added, or -1 on failure, by the MFC contract. A
  // strip 64 pixels wide in a list of 16-pixel images adds four, so a list that held three returns
  // 3.
  int Add(CBitmap* bitmap, CBitmap* mask);
  int Add(HICON icon);
  int GetImageCount() const;
  BOOL GetImageInfo(int index, struct IMAGEINFO* info) const;
  BOOL Draw(CDC* dc, int image, POINT p, UINT style);
  // Images behind the removed one move down by one, so stored indices above it must be adjusted.
  // In Win32, -1 removes all of them.
  BOOL Remove(int image);
  BOOL SetImageCount(UINT count);
  CSize GetIconSize() const;
};

struct IMAGEINFO {
  HBITMAP hbmImage;
  HBITMAP hbmMask;
  int Unused1;
  int Unused2;
  // Bounds of the one image inside hbmImage, which holds the images of the whole list.
  RECT rcImage;
};
