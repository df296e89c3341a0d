// A visual-styles library standing in for the host's: built twice, once
// complete and once without GetThemeBackgroundContentRect
// (STANDIN_WITHOUT_CONTENT_RECT), each as "UxTheme.so" in a folder of its own.

#include <cstring>
#include <cwchar>
#include <vector>

#include "standin_theme.h"
#include "win/hresult.h"
#include "win/ui/uxtheme.h"

namespace {

// Until the first StandInThemeReset these values apply: themed, active, a button theme present and
// a content inset of 3.
StandInThemeSettings g_settings{TRUE, TRUE, true, 3};
std::vector<StandInThemeCall> g_calls;
// Only the address of this variable matters: it gives one non-null handle to compare with, and the
// value is never read.
int g_themeToken;
HTHEME const kButtonTheme = &g_themeToken;

void Record(const char* function, int part = 0, int state = 0, const RECT* rect = nullptr,
            bool clipGiven = false)
{
    StandInThemeCall call{};
    // Copies at most 39 characters. The struct starts zeroed, so the 40th stays the terminator
    // even for a longer name.
    std::strncpy(call.function, function, sizeof call.function - 1);
    call.part = part;
    call.state = state;
    if (rect != nullptr)
        call.rect = *rect;
    call.clipGiven = clipGiven;
    g_calls.push_back(call);
}

}  // namespace

extern "C" {

void StandInThemeReset(const StandInThemeSettings* settings)
{
    g_settings = *settings;
    g_calls.clear();
}

const StandInThemeCall* StandInThemeCalls(int* count)
{
    *count = static_cast<int>(g_calls.size());
    // Points into the log itself, so it holds only until the next recorded call or reset. Callers
    // copy the entries before going on.
    return g_calls.data();
}

BOOL IsAppThemed()
{
    Record("IsAppThemed");
    return g_settings.appThemed;
}

BOOL IsThemeActive()
{
    Record("IsThemeActive");
    return g_settings.themeActive;
}

HTHEME OpenThemeData(HWND, LPCWSTR classList)
{
    Record("OpenThemeData");
    // The comparison respects case, and any other class or a null list gives no theme.
    const bool button = classList != nullptr && std::wcscmp(classList, L"BUTTON") == 0;
    return button && g_settings.hasButtonTheme ? kButtonTheme : nullptr;
}

HRESULT CloseThemeData(HTHEME theme)
{
    Record("CloseThemeData");
    return theme == kButtonTheme ? S_OK : E_HANDLE;
}

HRESULT DrawThemeBackground(HTHEME theme, HDC, int partId, int stateId, const RECT* rect,
                            const RECT* clipRect)
{
    Record("DrawThemeBackground", partId, stateId, rect, clipRect != nullptr);
    return theme == kButtonTheme ? S_OK : E_HANDLE;
}

#ifndef STANDIN_WITHOUT_CONTENT_RECT
HRESULT GetThemeBackgroundContentRect(HTHEME theme, HDC, int partId, int stateId,
                                      const RECT* boundingRect, RECT* contentRect)
{
    // Logged before the handle is checked, so a call refused with E_HANDLE shows up as well.
    Record("GetThemeBackgroundContentRect", partId, stateId, boundingRect);
    if (theme != kButtonTheme)
        return E_HANDLE;
    // With an inset of 3 a rectangle 0, 0, 100, 20 becomes 3, 3, 97, 17.
    const int inset = g_settings.contentInset;
    *contentRect = RECT{boundingRect->left + inset, boundingRect->top + inset,
                        boundingRect->right - inset, boundingRect->bottom - inset};
    return S_OK;
}
#endif

HRESULT DrawThemeParentBackground(HWND, HDC, const RECT* rect)
{
    Record("DrawThemeParentBackground", 0, 0, rect);
    return S_OK;
}

}  // extern "C"
