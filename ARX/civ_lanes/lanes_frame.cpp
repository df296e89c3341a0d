/*
 * Keeps the reactors flag in one file-local variable shared by the accessors and a restoring
 * scope, and pairs each resource push with a pop.
 */
#include "lanes_frame.h"

#include "acad/acdocman.h"
#include "acad/acedads.h"
#include "lanes_resources.h"

namespace {
int g_reactorsEnabled = 0;
}

int LanesReactorsEnabled() { return g_reactorsEnabled; }

void SetLanesReactorsEnabled(int value) { g_reactorsEnabled = value; }

// The old value is saved before the body overwrites it, so nested scopes unwind correctly.
ReactorsFlagScope::ReactorsFlagScope(int value) : m_previous(g_reactorsEnabled)
{
    g_reactorsEnabled = value;
}

ReactorsFlagScope::~ReactorsFlagScope() { g_reactorsEnabled = m_previous; }

LanesResourceScope::LanesResourceScope() { acDocManager->pushResourceHandle(LanesResourceHandle()); }

LanesResourceScope::~LanesResourceScope() { acDocManager->popResourceHandle(); }

CWnd* LanesMainWindow() { return CWnd::FromHandle(adsw_acadMainWnd()); }
