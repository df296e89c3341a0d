#pragma once
// Puts a stand-in visual-styles library (or none) under the name the binder
// loads and loads the plug-in's binder again, as unloading and loading the
// plug-in would.

#include <strings.h>

#include <new>
#include <string>
#include <vector>

#include "standin_theme.h"
#include "theme_library.h"
#include "win/paths.h"

namespace theme_test {

inline std::string& LibraryFile()
{
    static std::string file;
    return file;
}

inline void UseThemeLibrary(const std::string& file)
{
    static const bool registered = [] {
        vantor::win::AddLibraryResolver([](LPCWSTR name) -> HMODULE {
            if (LibraryFile().empty() || wcscasecmp(name, L"UxTheme.dll") != 0)
                return nullptr;
            return ::LoadLibraryW(vantor::win::PathToWide(LibraryFile()).c_str());
        });
        return true;
    }();
    (void)registered;
    LibraryFile() = file;
    g_themeLibrary.~CThemeLibrary();
    new (&g_themeLibrary) CThemeLibrary();
}

// The stand-in's own functions, on the library the binder holds.
template <typename Function>
Function StandInFunction(const char* name)
{
    HMODULE module = ::LoadLibraryW(vantor::win::PathToWide(LibraryFile()).c_str());
    auto function = reinterpret_cast<Function>(reinterpret_cast<void (*)()>(::GetProcAddress(module, name)));
    ::FreeLibrary(module);  // the binder still holds it
    return function;
}

inline void ResetStandIn(const StandInThemeSettings& settings)
{
    if (auto reset = StandInFunction<PFN_StandInThemeReset>("StandInThemeReset"))
        reset(&settings);
}

inline std::vector<StandInThemeCall> StandInCalls()
{
    auto calls = StandInFunction<PFN_StandInThemeCalls>("StandInThemeCalls");
    if (calls == nullptr)
        return {};
    int count = 0;
    const StandInThemeCall* first = calls(&count);
    return std::vector<StandInThemeCall>(first, first + count);
}

}  // namespace theme_test
