#include "report_resources.h"

#include <string_view>

// Generated from CIV_Report.rc by the build.
std::string_view ReportResourceScript();

namespace {

constexpr const wchar_t* kModuleName = L"CIV_Report_res";

}  // namespace

HINSTANCE ReportResourceHandle()
{
    // Looked up each time: the host (and tests) may have forgotten the
    // registered modules since.
    if (HINSTANCE module = vantor::win::ui::FindResourceModule(kModuleName))
        return module;
    return vantor::win::ui::RegisterResourceModule(kModuleName, ReportResourceScript());
}
