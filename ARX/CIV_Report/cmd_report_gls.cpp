// Report_GLS: the GLS table of an alignment, its profile and corridors.

#include "corridor_codes.h"
#include "gls_collection.h"
#include "gls_report_dlg.h"
#include "report_commands.h"
#include "report_frame.h"
#include "report_output.h"
#include "report_picks.h"
#include "report_writers.h"
#include "win/atlcom.h"

// Runs the GLS dialog and answers each of its results. OK collects the table into the dialog's own
// data and hands it to the text, Excel and HTML writers; a pick result lets the user choose an
// alignment or profile and returns true to carry on with the dialog. Returning false ends the
// command, both after a report and when the output folder is not ready.
void ReportGlsCommand()
{
    ReportResourceScope resources;
    {
        // The inner block destroys the dialog, and the table it holds, before the shared roadway
        // references are released below.
        CMyDialog3 dialog(ReportMainWindow());
        RunReportDialog(dialog, [&](INT_PTR result) {
            if (result == IDOK) {
                if (CheckOutputFolder(dialog.outputPath) != OutputFolder::kReady)
                    return false;
                CollectGlsData(CComPtr<IAeccDocument>(dialog.document), CComPtr<IAeccDatabase>(dialog.database),
                               dialog.chosenSite, dialog.chosenAlignment, dialog.chosenSampleLineGroup,
                               dialog.chosenProfile, dialog.glsData);
                const GlsData& data = dialog.glsData;
                WriteReportOutputs(dialog, {[&](const CString& f, std::wstring* why) { return WriteGlsText(f, data, why); },
                                            [&](const CString& f, std::wstring* why) { return WriteGlsExcel(f, data, why); },
                                            [&](const CString& f, std::wstring* why) { return WriteGlsHtml(f, data, why); }});
                return false;
            }
            if (result == kPickAlignmentResult)
                PickReportAlignment(dialog);
            else if (result == kPickProfileResult)
                PickReportProfile(dialog);
            return true;
        });
    }
    ReleaseRoadwayDocument();
}
