// Types of the visual-styles library "UxTheme.dll". Plug-ins do not link
// against it: they load it at run time and look its functions up by name,
// so only the handle type and the function shapes live here. This machine
// has no such library; tests stand one in (a shared object of that name).
#pragma once

#include "win/types.h"

typedef HANDLE HTHEME;

typedef BOOL(WINAPI* PFN_IsAppThemed)();
typedef BOOL(WINAPI* PFN_IsThemeActive)();
typedef HTHEME(WINAPI* PFN_OpenThemeData)(HWND hwnd, LPCWSTR classList);
typedef HRESULT(WINAPI* PFN_CloseThemeData)(HTHEME theme);
typedef HRESULT(WINAPI* PFN_DrawThemeBackground)(HTHEME theme, HDC dc, int partId, int stateId,
                                                 const RECT* rect, const RECT* clipRect);
typedef HRESULT(WINAPI* PFN_GetThemeBackgroundContentRect)(HTHEME theme, HDC dc, int partId,
                                                           int stateId, const RECT* boundingRect,
                                                           RECT* contentRect);
typedef HRESULT(WINAPI* PFN_DrawThemeParentBackground)(HWND hwnd, HDC dc, const RECT* rect);
