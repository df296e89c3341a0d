#include "dtm_resources.h"

#include <string_view>

#include "acad/acdocman.h"

// Generated from DTMMeshTools.rc by the build.
std::string_view DtmResourceScript();

HINSTANCE DtmResourceHandle()
{
    // Looked up each time: the host (and tests) may have forgotten the
    // registered modules since.
    constexpr const wchar_t* kModuleName = L"DTMMeshTools_res";
    if (HINSTANCE module = vantor::win::ui::FindResourceModule(kModuleName))
        return module;
    return vantor::win::ui::RegisterResourceModule(kModuleName, DtmResourceScript());
}

DtmResourceScope::DtmResourceScope() { acDocManager->pushResourceHandle(DtmResourceHandle()); }

DtmResourceScope::~DtmResourceScope() { acDocManager->popResourceHandle(); }
