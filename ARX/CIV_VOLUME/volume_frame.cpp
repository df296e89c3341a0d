#include "volume_frame.h"

#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

#include "acad/acdocman.h"
#include "acad/acedads.h"
#include "help_path.h"

// Generated from civ_volume.rc by the build.
std::string_view VolumeResourceScript();

namespace {

IAeccDocument* g_document = nullptr;
IAeccDatabase* g_database = nullptr;

// "%.3f" in the C locale, whatever the user's locale says.
std::string Fixed3(double value)
{
    char text[400];
    const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 3);
    return std::string(text, end.ptr);
}

}  // namespace

CString FormatStation(double station)
{
    const std::string rounded = Fixed3(station);
    double v = 0.0;
    std::from_chars(rounded.data(), rounded.data() + rounded.size(), v);
    const long long k = static_cast<long long>(v / 1000.0);
    std::string metres = Fixed3(std::fabs(v - 1000.0 * static_cast<double>(k)));
    if (metres.size() < 7)
        metres.insert(0, 7 - metres.size(), '0');
    const std::string text = v >= 0 ? std::to_string(k) + "+" + metres
                                    : "-" + std::to_string(k < 0 ? -k : k) + "-" + metres;
    return CString(text.c_str());
}

void SplitTokens(CString text, CString separators, CStringArray& tokens)
{
    tokens.RemoveAll();
    text.Trim();
    int p = text.FindOneOf(separators);
    while (p >= 0) {
        CString token = text.Left(p);
        token.TrimRight();
        tokens.Add(token);
        text = text.Mid(p + 1);
        text.TrimLeft();
        p = text.FindOneOf(separators);
    }
    tokens.Add(text);
}

const wchar_t* ProcedureHelpTopic(int procedure)
{
    switch (procedure) {
    case kProcedure21013:
        return L"::/project-resources/C3D_006.html";
    case kProcedure21033:
        return L"::/project-resources/C3D_007.html";
    default:
        return L"::/project-resources/C3D_005.html";
    }
}

void ShowProcedureHelp(HWND owner, int procedure)
{
    ShowHelpTopic(owner, ProcedureHelpTopic(procedure));
}

HINSTANCE VolumeResourceHandle()
{
    constexpr const wchar_t* kModuleName = L"CIV_VOLUME_res";
    // Looked up each time: the host (and tests) may have forgotten the
    // registered modules since.
    if (HINSTANCE module = vantor::win::ui::FindResourceModule(kModuleName))
        return module;
    return vantor::win::ui::RegisterResourceModule(kModuleName, VolumeResourceScript());
}

VolumeResourceScope::VolumeResourceScope()
{
    acDocManager->pushResourceHandle(VolumeResourceHandle());
}

VolumeResourceScope::~VolumeResourceScope()
{
    acDocManager->popResourceHandle();
}

CWnd* VolumeMainWindow()
{
    return CWnd::FromHandle(adsw_acadMainWnd());
}

IAeccDocument* VolumeDocument()
{
    return g_document;
}

IAeccDatabase* VolumeDatabase()
{
    return g_database;
}

void SetVolumeDocument(IAeccDocument* document, IAeccDatabase* database)
{
    g_document = document;
    g_database = database;
}
