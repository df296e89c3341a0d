#pragma once
// The visual-styles library, loaded at run time so that a plug-in loads and
// its dialogs work also where the library is missing: every call then
// returns a fixed fallback and leaves its out-parameters alone.

#include "win/hresult.h"
#include "win/modules.h"
#include "win/ui.h"
#include "win/ui/uxtheme.h"

class CThemeLibrary {
public:
    CThemeLibrary();
    ~CThemeLibrary();
    CThemeLibrary(const CThemeLibrary&) = delete;
    CThemeLibrary& operator=(const CThemeLibrary&) = delete;

    BOOL IsAppThemed();
    BOOL IsThemeActive();
    HTHEME OpenThemeData(HWND hwnd, LPCWSTR classList);
    HRESULT CloseThemeData(HTHEME theme);
    HRESULT DrawThemeBackground(HTHEME theme, HDC dc, int partId, int stateId, const RECT* rect,
                                const RECT* clipRect);
    HRESULT GetThemeBackgroundContentRect(HTHEME theme, HDC dc, int partId, int stateId,
                                          const RECT* boundingRect, RECT* contentRect);
    HRESULT DrawThemeParentBackground(HWND hwnd, HDC dc, const RECT* rect);

private:
    // Looked up on every call: the library is the host's to update.
    template <typename Function>
    Function Find(const char* name) const
    {
        if (m_module == nullptr)
            return nullptr;
        // Through void(*)(): the library's functions have their own shapes.
        return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(::GetProcAddress(m_module, name)));
    }

    HMODULE m_module;
};

// One per plug-in module, loaded with the plug-in and released with it.
extern CThemeLibrary g_themeLibrary;
