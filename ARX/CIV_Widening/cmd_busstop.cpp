// The bus-stop command: a new bus bay, or one picked in the drawing, set up
// in the bus-stop dialog, placed, built (reversed against the base's
// direction), written and watched.

#include "acad/acedads.h"
#include "acad/dbopen.h"
#include "busstop_dlg.h"
#include "command_steps.h"
#include "not_built_report.h"
#include "outline_geometry.h"
#include "outline_writer.h"
#include "widening_commands.h"
#include "widening_frame.h"
#include "widening_msg.h"
#include "widening_outline.h"
#include "widening_reactor.h"

namespace {

CString Msg(unsigned int id) { return GetWideningMsg(kBusStopContext, id); }

// Builds the bay as a widening on the chosen base, writes it and then ties it to that base.
// handleText is the element being edited, null for a new bay. When the build fails, the return
// comes before anything is written.
void BuildAndWrite(const busstopDlg& dialog, CommandOutput& output, const wchar_t* handleText)
{
    twidening record;
    BusStopToWideningRecord(dialog.bus, record);
    AcGePoint3dArray outline;
    WideningFailure failure;
    // Only a whole outline is drawn; a part that did not fit is named.
    if (BuildWideningOutline(dialog.baseId, record, outline, 1, nullptr, nullptr, &failure) < 1) {
        ReportNotBuilt(kBusStopContext, failure, record.side, CString(), dialog.stationText);
        return;
    }
    if (dialog.bus.direction == 1)
        ReverseOutline(outline);
    toutputsettings& s = output.settings;
    // Without Civil these settings, drawAs among them, keep what the preparation and the edited
    // element left in them.
    if (g_wideningCivilAvailable) {
        s.alignmentLayer = dialog.alignmentLayer;
        s.alignmentLabelSet = dialog.alignmentLabelSet;
        s.alignmentStyle = dialog.alignmentStyle;
        s.siteName = dialog.siteName;
        s.drawAs = dialog.drawAs;
        s.featureLineLayer = dialog.featureLineLayer;
        s.featureLineStyle = dialog.featureLineStyle;
        s.objectName = dialog.drawAs == 2 ? dialog.featureLineName : dialog.alignmentName;
    }
    s.polylineLayer = dialog.polylineLayer;
    AcDbObjectId main;
    WriteWideningOutline(&main, outline, &s, handleText);
    // With no main element there is nothing to carry the bay's data, so the base gets no notifier
    // either.
    if (main.isNull())
        return;
    PrintHandleOf(dialog.baseId);
    WriteBusStopData(main, dialog.baseId, dialog.bus);
    AcDbObject* base = nullptr;
    // The bay is already written here; a base that cannot be opened for write only goes without
    // the notifier.
    if (acdbOpenObject(base, dialog.baseId, AcDb::kForWrite) == Acad::eOk) {
        AttachWideningNotifier(base);
        base->close();
    }
}

}  // namespace

// Runs one bay from dialog to drawing; a null handleText starts a new one. The dialog object
// outlives the rounds of the loop, so typed values and picks are still there when it is shown
// again. Only exit code 1 writes; a cancel ends the loop with nothing written.
void RunBusStop(const wchar_t* handleText)
{
    CommandOutput output;
    // Stays empty without Civil or after a failed connection and becomes "0" only when Civil
    // answered. The flag is tested after the preparation, which may clear it.
    output.settings.polylineLayer.Empty();
    if (!PrepareCommandOutput(output))
        AfxMessageBox(Msg(42252), MB_OK | MB_ICONERROR);
    else if (g_wideningCivilAvailable)
        output.settings.polylineLayer = L"0";

    tbusstop bus;
    bool editing = false;
    CString mainHandle;
    if (handleText != nullptr) {
        bus.vehicle = -1;
        const AcDbObjectId element = ObjectOfHandleText(handleText);
        if (element.isNull() || !ReadBusStopData(element, bus, &mainHandle)) {
            AfxMessageBox(PickRefusalText(Msg(42218), EditedName(element, handleText)), MB_OK | MB_ICONERROR);
            return;
        }
        // Set again after the read, so a row coming from the stored data is dropped and an edit
        // opens with row -1.
        bus.vehicle = -1;
        editing = true;
        FollowMainElement(element, output, Msg(42245));
    }

    WideningResourceScope resources;
    busstopDlg dialog(bus, output.settings, editing, WideningMainWindow());
    // The handle read from the element's data is used as the base's; if that object is erased,
    // baseId becomes null.
    if (editing && !mainHandle.IsEmpty())
        dialog.baseId = ObjectOfHandleText(mainHandle);
    dialog.vehicleRow = bus.vehicle;
    for (;;) {
        if (dialog.DoModal() != IDOK)
            break;
        // Made after the dialog has closed and ended with each round, so it spans the build, the
        // pick or the drag but not the dialog.
        ReactorsOffScope quiet;
        const int code = dialog.exitCode;
        if (code == 1) {
            BuildAndWrite(dialog, output, editing ? handleText : nullptr);
            break;
        }
        if (code == 2) {
            AcDbObjectId base;
            PickedCurveCheck refusal;
            const BasePick pick = PickBase(Msg(42250), base, nullptr, &refusal);
            if (pick == BasePick::Refused) {
                ShowBaseRefusal(refusal, Msg(42251), Msg(42291), Msg(42293));
            } else if (pick == BasePick::Picked)
                dialog.baseId = base;
        } else if (code == 3 || code == 4) {
            // The drag works on widening records, so the bay is converted for it. Only the dragged
            // value goes back into the bay: the station for code 3, the point for code 4.
            twidening record;
            BusStopToWideningRecord(dialog.bus, record);
            twidening placed;
            if (DragPlacement(dialog.baseId, record, code, placed)) {
                if (code == 3)
                    dialog.bus.station = placed.station0;
                else
                    dialog.bus.p0 = placed.p0;
            }
        }
    }
}

void EditBusStop()
{
    const CString handle = PickEntityHandle();
    if (!handle.IsEmpty())
        RunBusStop(handle);
}
