// The interactive part of the lane run: the lane dialog, shown again after
// each station pick, and what its OK writes back.

#include "acad/acdocman.h"
#include "acad/dbcurve.h"
#include "acad/dbopen.h"
#include "civil/aecc_object.h"
#include "lane_dlg.h"
#include "lane_run_data.h"
#include "lanes_frame.h"
#include "lanes_settings.h"
#include "stat_jig.h"
#include "win/atlcom.h"

namespace {

// Lets the user pick a station on a temporary polyline along the alignment
// and puts a widening record there.
void PickStation(LaneRunData& run, laneDlg& dialog)
{
    // Leaving here is harmless because nothing has been locked or drawn yet.
    AcApDocument* document = acDocManager->curDocument();
    if (document == nullptr)
        return;
    // The write lock covers the drawing, the jig and the deletion. No return stands between it and
    // the unlock at the end, so an exit added in between would have to unlock by itself.
    acDocManager->lockDocument(document, AcAp::kWrite);
    if (AcTransactionManager* transactions = document->transactionManager())
        transactions->flushGraphics();
    CComPtr<IAcadLWPolyline> temporary;
    if (SUCCEEDED(run.alignment->GetPolyline(&temporary)) && temporary) {
        // COM hands out the id in its old integer form, which has to be converted before ObjectARX
        // can open the polyline.
        LONG_PTR oldId = 0;
        temporary->get_ObjectID(&oldId);
        AcDbObjectId id;
        id.setFromOldId(oldId);
        AcDbCurve* curve = nullptr;
        if (acdbOpenObject(curve, id, AcDb::kForRead) == Acad::eOk) {
            StatJig jig(curve);
            if (jig.startJig() == AcEdJig::kNormal) {
                // The picked distance becomes a station counted from the start: with a start of
                // 1000, a distance of 25 and a direction of -1 the station is 975.
                const double station =
                    InsertPickedWidening(run, run.startStation + run.direction * jig.distance);
                // Marking the table as edited makes the dialog ask before a recalculation replaces
                // the picked record.
                dialog.currentStation = station;
                dialog.tableEdited = true;
            }
            // The read-open curve has to be closed before Delete, which needs the same entity for
            // writing.
            curve->close();
        }
        temporary->Delete();
    }
    acDocManager->unlockDocument(document);
}

void TakeAccepted(LaneRunData& run, laneDlg& dialog)
{
    run.hatchPresent = dialog.hatchLanes;
    if (dialog.hatchColor != run.colorIndex) {
        CString text;
        text.Format(L"%d", dialog.hatchColor);
        WriteSetting(L"RoadwayColor", text);
        run.colorIndex = dialog.hatchColor;
    }
    run.hatchLayer = dialog.hatchLayer;
    if (dialog.lanesAsAlignments) {
        run.laneSite = dialog.siteName;
        run.nameBase = dialog.laneAlignmentName;
        run.style = dialog.alignmentStyle;
        run.labelSet = dialog.labelStyle;
    } else {
        run.laneSite.Empty();
        run.nameBase.Empty();
        run.style.Empty();
        run.labelSet.Empty();
    }
    run.wideningsComputed = dialog.computedWidenings;
    // Values typed or picked count as edited only if they are also kept. A recalculated table
    // leaves the flag as it was.
    if (!run.wideningsComputed && dialog.tableEdited)
        run.wideningsEdited = true;
    const bool lanesChanged = dialog.lanesChanged || run.noStoredLanes;
    run.leftLayer = dialog.leftLaneLayer;
    run.rightLayer = dialog.rightLaneLayer;
    // The old sets are emptied before appending, or the lanes would double. With lanes disabled
    // they stay empty, which is how the run learns that there are none.
    if (lanesChanged) {
        for (int k = 0; k < 4; ++k) {
            run.leftLanes[k].RemoveAll();
            run.rightLanes[k].RemoveAll();
            if (dialog.lanesEnabled) {
                run.leftLanes[k].Append(dialog.leftLanes[k]);
                run.rightLanes[k].Append(dialog.rightLanes[k]);
            }
        }
    }
    run.drawWidenings = dialog.drawWidenings;
    run.vehicleType = dialog.vehicleSet;
    run.transitionLength = dialog.transitionLength;
    StoreAcceptedLaneOptions(run, lanesChanged);
}

}  // namespace

bool AskLaneDialog(LaneRunData& run, CPtrArray* sites)
{
    // Declared before the dialog, so the resources outlive it.
    LanesResourceScope resources;
    // Vehicle set and road class travel in one number: set 5 and class 2 give 517, which the
    // constructor splits again.
    laneDlg dialog(run.siteName, run.name, run.nameBase, static_cast<const SiteArray*>(sites), &run.elements,
                   &run.widenings, run.leftLanes, run.rightLanes, &run.layerNames, run.leftLayer,
                   run.rightLayer, &run.styleNames, &run.labelSetNames, run.defaultStyle, run.defaultLabelSet,
                   run.wideningsComputed, run.drawWidenings, run.vehicleType + 256 * run.roadClass,
                   run.transitionLength, run.designSpeed, run.startStation, run.direction,
                   run.laneAlignmentsPresent, run.hatchPresent, run.colorIndex, run.hatchLayer,
                   LanesMainWindow());
    bool accepted = false;
    // A station pick also closes the dialog with IDOK, so result tells the two apart. The same
    // object is shown again after a pick, with its members intact.
    while (dialog.result != laneDlg::kAccepted) {
        if (dialog.DoModal() != IDOK) {
            dialog.result = laneDlg::kAccepted;
            break;
        }
        if (dialog.result == laneDlg::kAccepted) {
            accepted = true;
            TakeAccepted(run, dialog);
        } else if (dialog.result == laneDlg::kPickStation) {
            PickStation(run, dialog);
        }
    }
    return accepted;
}
