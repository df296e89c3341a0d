#include "lanes_resources.h"

#include <string_view>

#include "lanes_frame.h"

// Generated from civ_lanes.rc by the build.
std::string_view LanesResourceScript();

HINSTANCE LanesResourceHandle()
{
    // Checked each time: the host (and tests) may have forgotten the
    // resources of every module since.
    const HINSTANCE module = LanesInstance();
    if (module == nullptr) {
        // Linked into a program (the tests) rather than loaded as a module:
        // the resources get a module of their own.
        constexpr const wchar_t* kName = L"civ_lanes_res";
        if (HINSTANCE registered = vantor::win::ui::FindResourceModule(kName))
            return registered;
        return vantor::win::ui::RegisterResourceModule(kName, LanesResourceScript());
    }
    const auto* resources = vantor::win::ui::GetResourceSet(module);
    if (resources == nullptr || resources->Dialog(vantor::win::ui::ResourceId{214, L""}) == nullptr)
        vantor::win::ui::AddResources(module, LanesResourceScript());
    return module;
}
