#include "legend_resources.h"

#include <string_view>

#include "acad/acdocman.h"

// Generated from legend.rc by the build.
std::string_view LegendResourceScript();

namespace {

constexpr const wchar_t* kModuleName = L"legend_res";

}  // namespace

HINSTANCE LegendResourceHandle()
{
    // Looked up each time: the host (and tests) may have forgotten the
    // registered modules since.
    if (HINSTANCE module = vantor::win::ui::FindResourceModule(kModuleName))
        return module;
    return vantor::win::ui::RegisterResourceModule(kModuleName, LegendResourceScript());
}

LegendResourceScope::LegendResourceScope() { acDocManager->pushResourceHandle(LegendResourceHandle()); }

LegendResourceScope::~LegendResourceScope() { acDocManager->popResourceHandle(); }
