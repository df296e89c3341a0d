#include "lanes_resources.h"

#include <string_view>

// Generated from civ_lanes.rc by the build.
std::string_view LanesResourceScript();

namespace {

constexpr const wchar_t* kModuleName = L"civ_lanes_res";

}  // namespace

HINSTANCE LanesResourceHandle()
{
    // Looked up each time: the host (and tests) may have forgotten the
    // registered modules since.
    if (HINSTANCE module = vantor::win::ui::FindResourceModule(kModuleName))
        return module;
    return vantor::win::ui::RegisterResourceModule(kModuleName, LanesResourceScript());
}
