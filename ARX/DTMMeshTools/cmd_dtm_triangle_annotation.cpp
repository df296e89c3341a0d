/*
 * Lets the user edit the annotation settings of a chosen TIN surface and writes them back only
 * when the dialog ends with OK.
 */
#include "acad/acutads.h"
#include "annotation_settings.h"
#include "dtm_commands.h"
#include "dtm_resources.h"
#include "dtm_triang_data_dlg.h"

void CmdDtmTriangleAnnotation()
{
    // Declared before the dialog, so the plug-in's resources stay current until the dialog is
    // destroyed, whichever return is taken.
    DtmResourceScope resources;
    CDTMTriangDataDlg dialog;
    const AcDbObjectId surface = ChooseTinSurface(kSelectSurfacePrompt, kRemoveSurfacePrompt);
    if (surface.isNull())
        return;
    TriangleAnnotationSettings settings;
    ReadAnnotationSettings(settings, surface, kAnnotationSettingsKey);
    dialog.settings = &settings;
    if (dialog.DoModal() != IDOK)
        return;
    const int written = WriteAnnotationSettings(settings, surface, kAnnotationSettingsKey);
    if (written != 1)
        acutPrintf(L"\nDie Einstellungen konnten nicht gespeichert werden (Fehler %d).", -written);
}
