// The widening command: a new widening, or one picked in the drawing, set
// up in the widening dialog, placed, built, written and watched.

#include <memory>

#include "acad/acedads.h"
#include "acad/dbopen.h"
#include "command_steps.h"
#include "not_built_report.h"
#include "outline_writer.h"
#include "widening_commands.h"
#include "widening_dlg.h"
#include "widening_frame.h"
#include "widening_msg.h"
#include "widening_outline.h"
#include "widening_reactor.h"

namespace {

CString Msg(unsigned int id) { return GetWideningMsg(kWideningContext, id); }

// Builds the dialog's widening on its base and writes it; the loop ends
// whether anything was written or not.
void BuildAndWrite(const CWideningDlg& dialog, CommandOutput& output, const wchar_t* handleText)
{
    // The dialog is const here, so the build gets a copy; that same copy is stored with the
    // element further down.
    twidening record = dialog.record;
    AcGePoint3dArray outline;
    WideningFailure failure;
    // Only a whole outline is drawn; a part that did not fit is named.
    if (BuildWideningOutline(dialog.baseId, record, outline, 1, nullptr, nullptr, &failure) < 1) {
        ReportNotBuilt(kWideningContext, failure, record.side, CString(), dialog.station0Text, dialog.station1Text);
        return;
    }
    // Unlike the bus-stop command, this one takes drawAs from the dialog without Civil as well.
    toutputsettings& s = output.settings;
    s.drawAs = dialog.drawAs;
    s.polylineLayer = dialog.polylineLayer;
    if (g_wideningCivilAvailable) {
        s.siteName = dialog.siteName;
        s.alignmentStyle = dialog.alignmentStyle;
        s.alignmentLabelSet = dialog.alignmentLabelSet;
        s.featureLineStyle = dialog.featureLineStyle;
        s.alignmentLayer = dialog.alignmentLayer;
        s.featureLineLayer = dialog.featureLineLayer;
        // One name field serves both Civil kinds: 2 takes the feature line's name, any other value
        // the alignment's.
        s.objectName = dialog.drawAs == 2 ? dialog.featureLineName : dialog.alignmentName;
    }
    AcDbObjectId main;
    WriteWideningOutline(&main, outline, &s, handleText);
    // A null id means no main element was written, so neither data nor notifier is attached.
    if (main.isNull())
        return;
    PrintHandleOf(dialog.baseId);
    WriteWideningData(main, dialog.baseId, record);
    AcDbObject* base = nullptr;
    if (acdbOpenObject(base, dialog.baseId, AcDb::kForWrite) == Acad::eOk) {
        AttachWideningNotifier(base);
        base->close();
    }
}

}  // namespace

// Runs one widening from dialog to drawing; a null handleText starts a new one, otherwise the
// element's stored record is loaded first. Codes other than 1 change the dialog's record or base
// and show it again, which works because the same dialog object is kept through the loop.
void RunWidening(const wchar_t* handleText)
{
    CommandOutput output;
    output.settings.polylineLayer = L"0";
    if (!PrepareCommandOutput(output))
        AfxMessageBox(Msg(42052), MB_OK | MB_ICONERROR);

    twidening record;
    bool editing = false;
    CString mainHandle;
    if (handleText != nullptr) {
        const AcDbObjectId element = ObjectOfHandleText(handleText);
        if (element.isNull() || !ReadWideningData(element, record, &mainHandle)) {
            AfxMessageBox(PickRefusalText(Msg(42043), EditedName(element, handleText)), MB_OK | MB_ICONERROR);
            return;
        }
        editing = true;
        // Has to come after the preparation, whose defaults it overwrites with the element's own
        // layer, style and name.
        FollowMainElement(element, output, Msg(42051));
    }

    WideningResourceScope resources;
    CWideningDlg dialog(record, output.settings, editing, WideningMainWindow());
    // The handle stored with the element leads back to its base; an erased base leaves a null id.
    if (editing && !mainHandle.IsEmpty())
        dialog.baseId = ObjectOfHandleText(mainHandle);
    for (;;) {
        if (dialog.DoModal() != IDOK)
            break;
        // Lives for the rest of this round only, so it is gone again before the next DoModal.
        ReactorsOffScope quiet;
        const int code = dialog.exitCode;
        if (code == 1) {
            BuildAndWrite(dialog, output, editing ? handleText : nullptr);
            break;
        }
        if (code == 2) {
            // Stands for "no speed found": PickBase writes it only when it reaches an alignment,
            // and a negative value leaves the record's speed alone.
            double speed = -1.0;
            AcDbObjectId base;
            PickedCurveCheck refusal;
            const BasePick pick = PickBase(Msg(42041), base, &speed, &refusal);
            if (pick == BasePick::Refused) {
                ShowBaseRefusal(refusal, Msg(42042), Msg(42081), Msg(42082));
            } else if (pick == BasePick::Picked) {
                if (speed >= 0.0) {
                    dialog.record.speed = speed;
                    // Clears the lowest bit together with the new speed and leaves the others: 3
                    // becomes 2, 2 stays 2.
                    dialog.record.definition &= ~1;
                }
                dialog.baseId = base;
            }
        } else if (code == 3 || code == 4 || code == 5 || code == 8) {
            // The jig's result is kept apart, and only the value belonging to the code is copied:
            // 3 and 8 the stations, 4 and 5 the points. A cancelled drag changes nothing.
            twidening placed;
            if (DragPlacement(dialog.baseId, dialog.record, code, placed)) {
                if (code == 3)
                    dialog.record.station0 = placed.station0;
                else if (code == 4)
                    dialog.record.p0 = placed.p0;
                else if (code == 5)
                    dialog.record.p1 = placed.p1;
                else
                    dialog.record.station1 = placed.station1;
            }
        }
    }
}

// Picks first and then takes the same way as a new widening; an empty pick ends without a message.
void EditWidening()
{
    const CString handle = PickEntityHandle();
    if (!handle.IsEmpty())
        RunWidening(handle);
}
