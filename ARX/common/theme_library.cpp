/*
 * Forwards visual-style calls to UxTheme.dll, whose handle is taken when the object is constructed
 * and given back when it is destroyed. Each call looks its function up by name through Find and
 * runs it when present. Otherwise it returns FALSE, a null theme or E_FAIL, according to its
 * return type.
 */
#include "theme_library.h"

// Other static objects should not call it from their constructors: the order of construction
// across source files is not fixed.
CThemeLibrary g_themeLibrary;

// A failed load leaves m_module null, which Find turns into a null function for each call.
CThemeLibrary::CThemeLibrary() : m_module(::LoadLibraryW(L"UxTheme.dll")) {}

CThemeLibrary::~CThemeLibrary()
{
    if (m_module != nullptr)
        ::FreeLibrary(m_module);
    m_module = nullptr;
}

BOOL CThemeLibrary::IsAppThemed()
{
    auto function = Find<PFN_IsAppThemed>("IsAppThemed");
    return function != nullptr ? function() : FALSE;
}

BOOL CThemeLibrary::IsThemeActive()
{
    auto function = Find<PFN_IsThemeActive>("IsThemeActive");
    return function != nullptr ? function() : FALSE;
}

HTHEME CThemeLibrary::OpenThemeData(HWND hwnd, LPCWSTR classList)
{
    auto function = Find<PFN_OpenThemeData>("OpenThemeData");
    return function != nullptr ? function(hwnd, classList) : nullptr;
}

HRESULT CThemeLibrary::CloseThemeData(HTHEME theme)
{
    auto function = Find<PFN_CloseThemeData>("CloseThemeData");
    return function != nullptr ? function(theme) : E_FAIL;
}

HRESULT CThemeLibrary::DrawThemeBackground(HTHEME theme, HDC dc, int partId, int stateId,
                                           const RECT* rect, const RECT* clipRect)
{
    auto function = Find<PFN_DrawThemeBackground>("DrawThemeBackground");
    return function != nullptr ? function(theme, dc, partId, stateId, rect, clipRect) : E_FAIL;
}

HRESULT CThemeLibrary::GetThemeBackgroundContentRect(HTHEME theme, HDC dc, int partId,
                                                     int stateId, const RECT* boundingRect,
                                                     RECT* contentRect)
{
    // On the fallback contentRect is not filled, so a caller must test the result before using the
    // rectangle.
    auto function = Find<PFN_GetThemeBackgroundContentRect>("GetThemeBackgroundContentRect");
    return function != nullptr ? function(theme, dc, partId, stateId, boundingRect, contentRect)
                               : E_FAIL;
}

HRESULT CThemeLibrary::DrawThemeParentBackground(HWND hwnd, HDC dc, const RECT* rect)
{
    auto function = Find<PFN_DrawThemeParentBackground>("DrawThemeParentBackground");
    return function != nullptr ? function(hwnd, dc, rect) : E_FAIL;
}
