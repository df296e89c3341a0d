// CIV_VOLUMES1: prism volumes between two horizons of the drawing, chosen in
// the dialog or picked, then the run between surfaces.

#include "acad/acdocman.h"
#include "civil_connection.h"
#include "entity_pick.h"
#include "layer_names.h"
#include "library_template.h"
#include "plugin_resources.h"
#include "prism_surface_volumes.h"
#include "reb_app.h"
#include "volume_dlg1.h"

namespace civreb {

namespace {

// A picked TIN volume surface is taken too; message 156 names both kinds.
void PickSurface(VolumeDlg1& dialog, const SurfaceArray& surfaces)
{
    AcApDocument* document = acDocManager->curDocument();
    if (!document)
        return;
    // Nothing returns between here and unlockDocument, so the lock is given back whether or not
    // the pick succeeds.
    acDocManager->lockDocument(document, AcAp::kWrite);
    CString className;
    INT64 id = 0;
    // The picked entity is matched by id against the collected surfaces. A cancelled pick, or an
    // id not in the list, leaves both names in the dialog as they were.
    if (PickCivilEntity(155, 156, {L"AECC_TIN_SURFACE", L"AECC_TIN_VOLUME_SURFACE"}, className,
                        id))
        for (INT_PTR i = 0; i < surfaces.GetSize(); ++i)
            if (surfaces[i]->id == id)
                (dialog.action == VolumeDlg1::kPickUpper ? dialog.upperSurface
                                                         : dialog.lowerSurface) =
                    surfaces[i]->name;
    acDocManager->unlockDocument(document);
}

SurfacePrismRequest RequestOf(const VolumeDlg1& dialog)
{
    SurfacePrismRequest q;
    q.upperIsSurface = dialog.upperIsSurface != 0;
    q.lowerIsSurface = dialog.lowerIsSurface != 0;
    q.upperName = dialog.upperSurface;
    q.lowerName = dialog.lowerSurface;
    q.upperValue = dialog.upperValue;
    q.lowerValue = dialog.lowerValue;
    q.reportPath = dialog.outputFile;
    q.pointNaming = dialog.pointIdMode;
    q.drawZeroLine = dialog.drawZeroLine;
    q.zeroLineLayer = dialog.zeroLineLayer;
    // Two rows with three label kinds each: six sets of switch, layer and height are copied index
    // by index.
    for (int row = 0; row < 2; ++row)
        for (int kind = 0; kind < 3; ++kind) {
            q.labels[row].on[kind] = dialog.labelOn[row][kind];
            q.labels[row].layer[kind] = dialog.labelLayer[row][kind];
            q.labels[row].height[kind] = dialog.labelTextHeight[row][kind];
        }
    return q;
}

}  // namespace

void VolumesBetweenSurfaces()
{
    // Nothing has been collected yet, so a failed connection needs no cleanup.
    if (ConnectCivil() <= 0)
        return;
    SurfaceArray surfaces;
    CStringArray layers;
    CollectSurfaces(surfaces);
    CollectLayerNames(&layers);
    {
        PluginResourceScope resources;
        // The first surface is proposed as the upper one, and the lower one starts empty. A
        // drawing without surfaces starts with both empty.
        const CString upper = surfaces.GetSize() > 0 ? surfaces[0]->name : CString();
        if (DialogAvailable<VolumeDlg1>(&surfaces, upper, CString(), layers, MainWindow())) {
            // One dialog object serves all rounds of the loop, so the entries survive when it
            // closes for a pick and opens again.
            VolumeDlg1 dialog(&surfaces, upper, CString(), layers, MainWindow());
            while (dialog.action != VolumeDlg1::kCompute) {
                if (dialog.DoModal() != IDOK) {
                    // Cancel sets the action to kCompute only to end the loop; nothing is computed
                    // on this path.
                    dialog.action = VolumeDlg1::kCompute;
                } else if (dialog.action == VolumeDlg1::kCompute) {
                    SurfacePrismRequest request = RequestOf(dialog);
                    // The action is still kCompute here, so the loop ends after one run.
                    RunSurfacePrisms(request);
                } else {
                    PickSurface(dialog, surfaces);
                }
            }
        }
    }
    // The block above has ended, so the dialog, which holds a pointer to surfaces, is gone before
    // the records are deleted.
    ReleaseCivil();
    reb::DeleteRecords(surfaces);
}

}  // namespace civreb

void kelua_c3d_prismvol1() { civreb::VolumesBetweenSurfaces(); }
void kelua_c3d_prismvol2() { civreb::VolumesFromRebFiles(); }
