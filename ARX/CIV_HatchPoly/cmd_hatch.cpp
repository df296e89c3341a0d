// CIV_HATCHPOLY: the settings dialog, shown again after each pick, then the
// build; also the silent rebuild of the reactor.

#include "acad/acutads.h"
#include "hatch_commands.h"
#include "hatch_dlg.h"
#include "hatchpoly_frame.h"
#include "hatchpoly_msg.h"

namespace {
constexpr INT_PTR kPickUpper = 241;
constexpr INT_PTR kPickLower = 242;
constexpr INT_PTR kPickPoints = 243;
}  // namespace

int HatchCommand(int mode)
{
    CHatchPoly& hatch = TheHatch();
    hatch.m_mode = mode;
    hatch.copyFromDCT_LDD();
    if (mode == 2)
        return hatch.createHatchPoly();

    CMyDialog1 dialog(HatchMainWindow(), mode);
    HatchResourceScope resources;
    dialog.TakeFrom(hatch);
    int result = 0;
    for (;;) {
        const INT_PTR code = dialog.DoModal();
        if (code == kPickUpper || code == kPickLower) {
            dialog.PickEdges(int(code));
            continue;
        }
        if (code == kPickPoints) {
            dialog.PickPoints();
            continue;
        }
        if (code != IDOK) {
            // Cancel, and a dialog that could not be shown at all.
            result = -1;
            break;
        }
        dialog.GiveTo(hatch);
        result = hatch.createHatchPoly();
        if (result == 0)
            FlushAndRedraw();
        else
            acutPrintf(L"\n%s\n", GetMsg('D', result == 2 ? 10038 : 10037).GetString());
        break;
    }
    return result;
}

void HatchPolyCommand() { HatchCommand(0); }
