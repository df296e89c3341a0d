/*
 * Gives the commands one shared hatch object, the resource module and a redraw. HatchResourceScope
 * pushes the resource handle when it is built and pops it when it is destroyed, so scopes must
 * nest like a stack. A resource module that is no longer registered is registered again on
 * request.
 */
#include "hatchpoly_frame.h"

#include <string_view>

#include "acad/acdocman.h"
#include "acad/acedads.h"
#include "acad/actrans.h"

// Generated from CIV_HatchPoly.rc by the build.
std::string_view HatchResourceScript();

namespace {
constexpr const wchar_t* kResourceModuleName = L"CIV_HatchPoly_res";
}  // namespace

CHatchPoly& TheHatch()
{
    static CHatchPoly hatch(kHatchName);
    return hatch;
}

HINSTANCE HatchResourceHandle()
{
    // Looked up each time: the host (and tests) may have forgotten the
    // registered modules since.
    if (HINSTANCE module = vantor::win::ui::FindResourceModule(kResourceModuleName))
        return module;
    return vantor::win::ui::RegisterResourceModule(kResourceModuleName, HatchResourceScript());
}

HatchResourceScope::HatchResourceScope() { acDocManager->pushResourceHandle(HatchResourceHandle()); }

HatchResourceScope::~HatchResourceScope() { acDocManager->popResourceHandle(); }

CWnd* HatchMainWindow() { return CWnd::FromHandle(adsw_acadMainWnd()); }

void FlushAndRedraw()
{
    if (acDocManager != nullptr)
        if (AcApDocument* document = acDocManager->curDocument())
            if (AcTransactionManager* transactions = document->transactionManager())
                transactions->flushGraphics();
    // A null entity name redraws the whole viewport, even when there was no document to flush.
    acedRedraw(nullptr, 1);
}
