/*
 * Holds the module's civil flag and page switches behind plain functions, and supplies the
 * resources and parent window for the dialog. Both states are file-wide, so a value stays until
 * the next call that sets it.
 */
#include "islands_frame.h"

#include <string_view>

#include "acad/acdocman.h"
#include "acad/acedads.h"
#include "civ_lib.h"

// Generated from CIV_Islands.rc by the build.
std::string_view IslandsResourceScript();

namespace {

int g_civilAvailable = 0;
bool g_pagesEnabled[4] = {true, true, true, true};
constexpr const wchar_t* kResourceModule = L"CIV_Islands_res";

}  // namespace

int IslandsCivilAvailable() { return g_civilAvailable; }

void SetIslandsCivilAvailable(int value) { g_civilAvailable = value; }

bool CheckCivil3D()
{
    // Only a result of 1 or more is paired with a release.
    if (kelua_c3d_getAeccObject(nullptr, nullptr) >= 1) {
        g_civilAvailable = 1;
        kelua_c3d_releaseAeccObject();
    } else {
        g_civilAvailable = 0;
    }
    return true;
}

bool IslandPageEnabled(int page) { return page >= 0 && page < 4 && g_pagesEnabled[page]; }

// Mode 0 enables all pages. Otherwise types 0 and 1 share pages 0 and 1, while type 2 leaves page
// 2 alone; a type outside 0 to 3 leaves none.
void SetIslandPagesEnabled(int mode, int islandType)
{
    for (int page = 0; page < 4; ++page) {
        if (mode == 0)
            g_pagesEnabled[page] = true;
        else if (islandType == 0 || islandType == 1)
            g_pagesEnabled[page] = page == 0 || page == 1;
        else
            g_pagesEnabled[page] = page == islandType;
    }
}

HINSTANCE IslandsResourceHandle()
{
    // Looked up each time: the host may have forgotten its modules since.
    if (HINSTANCE module = vantor::win::ui::FindResourceModule(kResourceModule))
        return module;
    // Reached only when the lookup finds no module.
    return vantor::win::ui::RegisterResourceModule(kResourceModule, IslandsResourceScript());
}

IslandsResourceScope::IslandsResourceScope() { acDocManager->pushResourceHandle(IslandsResourceHandle()); }

IslandsResourceScope::~IslandsResourceScope() { acDocManager->popResourceHandle(); }

CWnd* IslandsMainWindow() { return CWnd::FromHandle(adsw_acadMainWnd()); }
