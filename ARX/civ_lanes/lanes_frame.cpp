#include "lanes_frame.h"

#include "acad/acdocman.h"
#include "acad/acedads.h"
#include "lanes_resources.h"
#include "win/modules.h"

namespace {
int g_reactorsEnabled = 0;
}

int LanesReactorsEnabled() { return g_reactorsEnabled; }

void SetLanesReactorsEnabled(int value) { g_reactorsEnabled = value; }

ReactorsFlagScope::ReactorsFlagScope(int value) : m_previous(g_reactorsEnabled)
{
    g_reactorsEnabled = value;
}

ReactorsFlagScope::~ReactorsFlagScope() { g_reactorsEnabled = m_previous; }

HINSTANCE LanesInstance()
{
    return reinterpret_cast<HINSTANCE>(vantor::win::ModuleFromAddress(reinterpret_cast<const void*>(&LanesInstance)));
}

LanesResourceScope::LanesResourceScope() { acDocManager->pushResourceHandle(LanesResourceHandle()); }

LanesResourceScope::~LanesResourceScope() { acDocManager->popResourceHandle(); }

CWnd* LanesMainWindow() { return CWnd::FromHandle(adsw_acadMainWnd()); }
