// Basic Windows types, handles and macros, with the sizes the host uses
// (LONG and DWORD are 32 bits even though `long` is 64 bits here).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cwchar>

// Maps the Windows type names and macros onto standard C++ types, so that code written for Windows
// compiles here with the same field widths. Handles and message parameters are as wide as a
// pointer, and packing macros such as MAKELPARAM and LOWORD carry two 16-bit values through one
// parameter and back. Calling conventions and export markers expand to nothing.
typedef int BOOL;
#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

typedef unsigned char BYTE;
typedef unsigned short WORD;
typedef std::uint32_t DWORD;
typedef unsigned int UINT;
typedef int INT;
typedef std::int32_t LONG;
typedef std::uint32_t ULONG;
typedef short SHORT;
typedef unsigned short USHORT;
typedef char CHAR;
typedef unsigned char UCHAR;
typedef float FLOAT;
typedef double DOUBLE;
typedef std::int64_t LONGLONG;
typedef std::uint64_t ULONGLONG;
typedef std::int64_t LONG64;
// A macro, not a typedef, so that "unsigned __int64" still compiles.
#define __int64 long long
typedef std::uint64_t DWORD64;
typedef DWORD* LPDWORD;
typedef BYTE* LPBYTE;
typedef const BYTE* LPCBYTE;
typedef BOOL* LPBOOL;
typedef LONG* PLONG;
typedef LONG* LPLONG;
typedef void* LPVOID;
typedef const void* LPCVOID;
typedef void VOID;
typedef std::int32_t INT32;
typedef std::uint32_t UINT32;
typedef std::int64_t INT64;
typedef std::uint64_t UINT64;

typedef std::intptr_t INT_PTR;
typedef std::uintptr_t UINT_PTR;
typedef std::intptr_t LONG_PTR;
typedef std::uintptr_t ULONG_PTR;
typedef ULONG_PTR DWORD_PTR;
typedef ULONG_PTR SIZE_T;
typedef LONG_PTR SSIZE_T;

// Pointer-sized, since messages carry addresses in them: controls.h casts an LPRECT or LPMSG to
// LPARAM, and a 32-bit type would cut it.
typedef UINT_PTR WPARAM;
typedef LONG_PTR LPARAM;
typedef LONG_PTR LRESULT;
typedef LONG HRESULT;
typedef WORD ATOM;
typedef DWORD LCID;
typedef DWORD LCTYPE;
typedef WORD LANGID;

// Text: the host is a wide ("Unicode") build, so TCHAR is wchar_t.
typedef wchar_t WCHAR;
typedef wchar_t TCHAR;
typedef wchar_t OLECHAR;
typedef WCHAR* LPWSTR;
typedef const WCHAR* LPCWSTR;
typedef TCHAR* LPTSTR;
typedef const TCHAR* LPCTSTR;
typedef CHAR* LPSTR;
typedef const CHAR* LPCSTR;
typedef OLECHAR* LPOLESTR;
typedef const OLECHAR* LPCOLESTR;
typedef WCHAR* PWSTR;
typedef const WCHAR* PCWSTR;

#ifndef _T
// Pastes L onto the argument before it is expanded, so x must be a literal: _T("a") is L"a", while
// _T(NAME) becomes the identifier LNAME.
#define _T(x) L##x
#endif
#ifndef TEXT
#define TEXT(x) L##x
#endif
#ifndef _TEXT
#define _TEXT(x) L##x
#endif
#define OLESTR(x) L##x

// Handles. The structs are only declared: a module that needs a handle to
// carry state defines the struct in its own sources.
#define VANTOR_DECLARE_HANDLE(name) \
  struct name##__;                  \
  typedef struct name##__* name
typedef void* HANDLE;
typedef HANDLE* PHANDLE;
typedef HANDLE* LPHANDLE;
// Each handle made this way is its own pointer type: passing an HFONT where an HWND is wanted does
// not compile, but both convert to HANDLE.
VANTOR_DECLARE_HANDLE(HWND);
VANTOR_DECLARE_HANDLE(HINSTANCE);
VANTOR_DECLARE_HANDLE(HKEY);
VANTOR_DECLARE_HANDLE(HMENU);
VANTOR_DECLARE_HANDLE(HBITMAP);
VANTOR_DECLARE_HANDLE(HFONT);
VANTOR_DECLARE_HANDLE(HBRUSH);
VANTOR_DECLARE_HANDLE(HPEN);
VANTOR_DECLARE_HANDLE(HDC);
VANTOR_DECLARE_HANDLE(HICON);
VANTOR_DECLARE_HANDLE(HRGN);
VANTOR_DECLARE_HANDLE(HPALETTE);
VANTOR_DECLARE_HANDLE(HRSRC);
VANTOR_DECLARE_HANDLE(HIMAGELIST);
typedef HICON HCURSOR;
typedef HANDLE HGDIOBJ;
typedef HANDLE HGLOBAL;
typedef HANDLE HLOCAL;
typedef HANDLE HTHEME;
typedef HINSTANCE HMODULE;
typedef HANDLE HDWP;
typedef HKEY* PHKEY;

#define INVALID_HANDLE_VALUE ((HANDLE)(LONG_PTR)-1)

typedef INT_PTR (*FARPROC)();

// Colours are 0x00BBGGRR.
typedef DWORD COLORREF;
typedef DWORD* LPCOLORREF;
#define RGB(r, g, b) \
  ((COLORREF)(((BYTE)(r) | ((WORD)((BYTE)(g)) << 8)) | (((DWORD)(BYTE)(b)) << 16)))
#define GetRValue(rgb) ((BYTE)(rgb))
#define GetGValue(rgb) ((BYTE)(((WORD)(rgb)) >> 8))
#define GetBValue(rgb) ((BYTE)((rgb) >> 16))

#define MAKEWORD(a, b) ((WORD)(((BYTE)(((DWORD_PTR)(a)) & 0xff)) | ((WORD)((BYTE)(((DWORD_PTR)(b)) & 0xff))) << 8))
// Masking each half keeps a negative low part out of the high one: MAKELONG(-1, 2) is 0x0002FFFF.
#define MAKELONG(a, b) ((LONG)(((WORD)(((DWORD_PTR)(a)) & 0xffff)) | ((DWORD)((WORD)(((DWORD_PTR)(b)) & 0xffff))) << 16))
#define LOWORD(l) ((WORD)(((DWORD_PTR)(l)) & 0xffff))
#define HIWORD(l) ((WORD)((((DWORD_PTR)(l)) >> 16) & 0xffff))
#define LOBYTE(w) ((BYTE)(((DWORD_PTR)(w)) & 0xff))
#define HIBYTE(w) ((BYTE)((((DWORD_PTR)(w)) >> 8) & 0xff))
// The DWORD step stops sign extension into the upper 32 bits: MAKEWPARAM(0, 0x8000) is 0x80000000,
// not 0xFFFFFFFF80000000.
#define MAKEWPARAM(l, h) ((WPARAM)(DWORD)MAKELONG(l, h))
#define MAKELPARAM(l, h) ((LPARAM)(DWORD)MAKELONG(l, h))
#define MAKELRESULT(l, h) ((LRESULT)(DWORD)MAKELONG(l, h))
// Through short, so coordinates left of or above the origin stay negative: a low word of 0xFFFE
// gives -2, where LOWORD gives 65534.
#define GET_X_LPARAM(lp) ((int)(short)LOWORD(lp))
#define GET_Y_LPARAM(lp) ((int)(short)HIWORD(lp))
#define MAKEINTRESOURCEW(i) ((LPWSTR)((ULONG_PTR)((WORD)(i))))
#define MAKEINTRESOURCE(i) MAKEINTRESOURCEW(i)
// True for null as well; a pointer that passes carries a number and must not be read as text.
#define IS_INTRESOURCE(r) ((((ULONG_PTR)(r)) >> 16) == 0)

struct POINT {
  LONG x;
  LONG y;
};
typedef POINT* LPPOINT;
typedef POINT* PPOINT;

struct SIZE {
  LONG cx;
  LONG cy;
};
typedef SIZE* LPSIZE;

struct RECT {
  LONG left;
  LONG top;
  LONG right;
  LONG bottom;
};
typedef RECT* LPRECT;
typedef const RECT* LPCRECT;

struct POINTS {
  SHORT x;
  SHORT y;
};

struct FILETIME {
  DWORD dwLowDateTime;
  DWORD dwHighDateTime;
};

// wDayOfWeek stands before wDay, so the third value of a brace initialiser is the weekday, not the
// day of the month.
struct SYSTEMTIME {
  WORD wYear;
  WORD wMonth;
  WORD wDayOfWeek;
  WORD wDay;
  WORD wHour;
  WORD wMinute;
  WORD wSecond;
  WORD wMilliseconds;
};

#define MAX_PATH 260
#define INFINITE 0xFFFFFFFF

#define WINAPI
#define CALLBACK
#define APIENTRY
#define STDAPI extern "C" HRESULT
#define STDMETHODCALLTYPE
#define __stdcall
#define __cdecl
#define FAR
#define NEAR
#define CONST const
#define IN
#define OUT
#define OPTIONAL
#define UNREFERENCED_PARAMETER(p) (void)(p)
#define AFX_EXT_CLASS
#define AFX_EXT_API
#define AFX_EXT_DATA
#define AFXAPI
#define AFX_CDECL
#define AFX_INLINE inline
#define AFX_DATA
#define __declspec(x)

// For true arrays: a pointer compiles too, but gives the pointer's size divided by the element's.
#define _countof(a) (sizeof(a) / sizeof((a)[0]))
#define ARRAYSIZE(a) _countof(a)
