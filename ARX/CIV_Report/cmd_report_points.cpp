// Report_Points: COGO points of a group, or picked, with station and offset
// on an alignment. The dialog comes back after every report.

#include "point_collection.h"
#include "points_report_dlg.h"
#include "report_commands.h"
#include "report_frame.h"
#include "report_output.h"
#include "report_picks.h"
#include "report_writers.h"
#include "win/atlcom.h"

// Runs the points dialog, where OK collects the points, sorts them by station and hands the one
// list to three writers. Every branch but the point selection returns true, so a report or an
// unready output folder leads back to the dialog; the selection decides for itself.
void ReportPointsCommand()
{
    ReportResourceScope resources;
    CExportPointsDlg dialog(ReportMainWindow());
    // Declared outside the callback so that points picked in one pass are still there when OK
    // arrives in a later one.
    CArray<int, int> picked;
    RunReportDialog(dialog, [&](INT_PTR result) {
        if (result == IDOK) {
            if (CheckOutputFolder(dialog.outputPath) != OutputFolder::kReady)
                return true;
            PointList points;
            CollectPoints(CComPtr<IAeccDocument>(dialog.document), CComPtr<IAeccDatabase>(dialog.database),
                          dialog.chosenSite, dialog.chosenAlignment, dialog.chosenPointGroup, picked, points);
            SortPointsByStation(points);
            if (points.GetSize() > 0)
                WriteReportOutputs(dialog, {[&](const CString& f, std::wstring* why) { return WritePointsText(f, points, why); },
                                            [&](const CString& f, std::wstring* why) { return WritePointsExcel(f, points, why); },
                                            [&](const CString& f, std::wstring* why) { return WritePointsHtml(f, points, why); }});
            // Reached with an empty list too, when nothing is written.
            FreePointList(points);
            return true;
        }
        if (result == kPickAlignmentResult)
            PickReportAlignment(dialog);
        else if (result == kPickSecondResult)
            return SelectReportPoints(dialog, picked);
        return true;
    });
}
