/*
 * Holds the reactor flag and gives access to the plug-in's resources, main window and current
 * transaction manager. The two scope classes change shared state in the constructor and undo it in
 * the destructor, so they must end in reverse order of creation.
 */
#include "tractrix_frame.h"

#include <string_view>

#include "acad/acdocman.h"
#include "acad/acedads.h"

// Generated from Tractrix.rc by the build.
std::string_view TractrixResourceScript();

namespace {

int g_reactorsEnabled = 0;
constexpr const wchar_t* kResourceModule = L"Tractrix_res";

}  // namespace

int TractrixReactorsEnabled() { return g_reactorsEnabled; }

void SetTractrixReactorsEnabled(int value) { g_reactorsEnabled = value; }

// The old value is saved before the body overwrites it. From 1, an outer scope of 0 saves 1 and an
// inner one saves 0, so the flag returns to 0, then to 1.
TractrixReactorsScope::TractrixReactorsScope(int value) : m_previous(g_reactorsEnabled)
{
    g_reactorsEnabled = value;
}

TractrixReactorsScope::~TractrixReactorsScope() { g_reactorsEnabled = m_previous; }

HINSTANCE TractrixResourceHandle()
{
    // Looked up each time: the host may have forgotten its modules since.
    if (HINSTANCE module = vantor::win::ui::FindResourceModule(kResourceModule))
        return module;
    return vantor::win::ui::RegisterResourceModule(kResourceModule, TractrixResourceScript());
}

TractrixResourceScope::TractrixResourceScope() { acDocManager->pushResourceHandle(TractrixResourceHandle()); }

TractrixResourceScope::~TractrixResourceScope() { acDocManager->popResourceHandle(); }

CWnd* TractrixMainWindow() { return CWnd::FromHandle(adsw_acadMainWnd()); }

AcTransactionManager* GetCurDocTransactionManager()
{
    if (acDocManager == nullptr)
        return nullptr;
    AcApDocument* document = acDocManager->curDocument();
    return document != nullptr ? document->transactionManager() : nullptr;
}

void RefreshScreen()
{
    // Without a document there is nothing to flush, but the redraw still runs.
    if (AcTransactionManager* transactions = GetCurDocTransactionManager())
        transactions->flushGraphics();
    acedRedraw(nullptr, 1);
}
