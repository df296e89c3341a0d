/*
 * Gives the report commands their resource scope, parent window and dialog loop. The same dialog
 * object is shown on every pass, so its loaded lists and choices survive between results.
 */
#include "report_frame.h"

#include "acad/acdocman.h"
#include "acad/acedads.h"
#include "acad/acutads.h"
#include "report_dialog.h"
#include "report_msg.h"
#include "report_resources.h"

ReportResourceScope::ReportResourceScope()
{
    // Paired with the pop in the destructor, so the handle is also removed on early returns.
    acDocManager->pushResourceHandle(ReportResourceHandle());
}

ReportResourceScope::~ReportResourceScope()
{
    acDocManager->popResourceHandle();
}

CWnd* ReportMainWindow()
{
    return CWnd::FromHandle(adsw_acadMainWnd());
}

void RunReportDialog(CReportDialog& dialog, const ReportResultHandler& handle)
{
    for (;;) {
        const INT_PTR result = dialog.DoModal();
        if (result == IDCANCEL)
            return;
        if (result == -1 || result == IDABORT) {
            acutPrintf(L"\n%s\n", static_cast<const wchar_t*>(GetMsg(kReportContext, ReportMsg::kDialogFailed)));
            return;
        }
        if (!handle(result))
            return;
    }
}
