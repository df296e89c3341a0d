/*
 * Keeps what the volume commands share: two raw pointers to the Civil document and database, set
 * together by one setter, and the plug-in's resources, which a scope object pushes on the host's
 * stack when built and pops when destroyed. Small helpers for splitting text and choosing help
 * topics stand beside them.
 */
#include "volume_frame.h"

#include <cmath>
#include <string>
#include <string_view>

#include "acad/acdocman.h"
#include "acad/acedads.h"
#include "help_path.h"
#include "station_text.h"

// Generated from civ_volume.rc by the build.
std::string_view VolumeResourceScript();

namespace {

IAeccDocument* g_document = nullptr;
IAeccDatabase* g_database = nullptr;

}  // namespace

CString FormatStation(double station)
{
    return FormatChainage(station);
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
        // With ";" as separator "A;;B " gives "A", "" and "B": the cut at 1 leaves ";B", whose
        // separator at 0 makes the empty token.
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
    // Each push is matched by the destructor's pop, so nested scopes must end in reverse order.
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
    // No reference is counted here, so both objects must outlive their stay in these slots.
    g_document = document;
    g_database = database;
}
