// Report_Que: the sections of a surface along the sample lines of a group.

#include "report_commands.h"
#include "report_frame.h"
#include "report_output.h"
#include "report_picks.h"
#include "report_writers.h"
#include "section_collection.h"
#include "section_report_dlg.h"
#include "win/atlcom.h"

// Runs the section dialog, where OK builds the section list in two steps, writes it in three
// formats and ends the command. An output folder that is not ready ends it as well, while the pick
// results return true to carry on with the dialog.
void ReportQueCommand()
{
    ReportResourceScope resources;
    CMyDialog1 dialog(ReportMainWindow());
    RunReportDialog(dialog, [&](INT_PTR result) {
        if (result == IDOK) {
            if (CheckOutputFolder(dialog.outputPath) != OutputFolder::kReady)
                return false;
            SectionList sections;
            CollectSections(CComPtr<IAeccDocument>(dialog.document), CComPtr<IAeccDatabase>(dialog.database),
                            dialog.chosenSite, dialog.chosenAlignment, dialog.chosenSampleLineGroup, sections);
            // Works on the list just collected, so it has to follow CollectSections and precede
            // the writers.
            CollectAllSectionPoints(CComPtr<IAeccDocument>(dialog.document), sections, dialog.chosenSurface);
            WriteReportOutputs(dialog, {[&](const CString& f, std::wstring* why) { return WriteQueText(f, sections, why); },
                                        [&](const CString& f, std::wstring* why) { return WriteQueExcel(f, sections, why); },
                                        [&](const CString& f, std::wstring* why) { return WriteQueHtml(f, sections, why); }});
            // The writers capture the list by reference, so it is freed only after they have run.
            FreeSectionList(sections);
            return false;
        }
        if (result == kPickAlignmentResult)
            PickReportAlignment(dialog);
        else if (result == kPickSecondResult)
            PickReportSurface(dialog);
        return true;
    });
}
