// CIV_VOLUMES2: prism volumes from REB files after their dialog.

#include "acad/acdocman.h"
#include "civil_connection.h"
#include "com_walk.h"
#include "entity_pick.h"
#include "layer_names.h"
#include "library_template.h"
#include "plugin_resources.h"
#include "prism_reb_volumes.h"
#include "reb_app.h"
#include "volume_dlg2.h"

namespace civreb {

namespace {

// The getter is passed as a member pointer, so one function reads either setting; without settings
// the text is empty.
CString SettingText(IAeccDrawingSettings* settings, HRESULT (IAeccDrawingSettings::*getter)(BSTR*))
{
    return settings ? CString(comwalk::TextOf(settings, getter).c_str()) : CString();
}

// The drawing's surface style and layer, when it names them.
void ReadSurfaceSettings(RebPrismRequest& q)
{
    AcApDocument* document = acDocManager->curDocument();
    if (!document)
        return;
    acDocManager->lockDocument(document, AcAp::kWrite);
    // The connection is needed only for these two settings and is closed again before the dialog
    // opens. When it fails, the request keeps its defaults and the command goes on.
    if (ConnectCivil() > 0) {
        CComPtr<IAeccDrawingSettings> settings;
        if (IAeccDatabase* db = CivilDatabase())
            db->get_Settings(&settings);
        q.styleName = SettingText(settings, &IAeccDrawingSettings::get_SurfaceStyle);
        const CString layer = SettingText(settings, &IAeccDrawingSettings::get_SurfaceLayer);
        // An empty layer setting keeps the layer the request already has, whereas the style name
        // is taken over even when empty.
        if (!layer.IsEmpty())
            q.surfaceLayer = layer;
        // Released by hand, because the smart pointer would otherwise let go only at the end of
        // the block, after ReleaseCivil has closed the connection.
        settings.Release();
        ReleaseCivil();
    }
    acDocManager->unlockDocument(document);
}

}  // namespace

void VolumesFromRebFiles()
{
    RebPrismRequest q;
    ReadSurfaceSettings(q);
    CStringArray layers;
    CollectLayerNames(&layers);
    // Lives to the end of the function, so it also covers the run in RunRebPrisms.
    PluginResourceScope resources;
    if (!DialogAvailable<VolumeDlg2>(layers, MainWindow()))
        return;
    VolumeDlg2 dialog(layers, MainWindow());
    if (dialog.DoModal() != IDOK)
        return;
    q.reportPath = dialog.outputFile;
    q.rebPath = dialog.rebInputFile;
    q.da45Path = dialog.da45File;
    q.da58Path = dialog.da58File;
    q.da57Path = dialog.da57File;
    q.da59Path = dialog.da59File;
    q.drawZeroLine = dialog.drawZeroLine;
    q.zeroLineLayer = dialog.zeroLineLayer;
    // Index 0 is points, 1 triangles and 2 side lengths, the same for on, layer and height.
    q.labels.on[0] = dialog.labelPoints;
    q.labels.on[1] = dialog.labelTriangles;
    q.labels.on[2] = dialog.labelSides;
    q.labels.layer[0] = dialog.pointLayer;
    q.labels.layer[1] = dialog.triangleLayer;
    q.labels.layer[2] = dialog.sideLayer;
    q.labels.height[0] = dialog.pointTextHeight;
    q.labels.height[1] = dialog.triangleTextHeight;
    q.labels.height[2] = dialog.sideTextHeight;
    RunRebPrisms(q);
}

}  // namespace civreb
