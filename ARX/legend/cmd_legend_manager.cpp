/*
 * Runs the legend dialog on a definition file, then draws and saves after OK. The save does not
 * depend on the drawing's result, so a definition survives a cancelled point prompt.
 */
#include "acad/acedads.h"
#include "cb_list_dlg.h"
#include "legend_commands.h"
#include "legend_resources.h"

void RunLegendManager(const wchar_t* definitionFile)
{
    LegendResourceScope resources;
    CCbListDlg dialog(CWnd::FromHandle(adsw_acadMainWnd()));
    dialog.LoadLegendXml(definitionFile);
    if (dialog.DoModal() == IDOK) {
        dialog.CreateLegend();
        dialog.SaveLegendXml(definitionFile);
    }
}

void VqLegendManagerCommand() { RunLegendManager(kVqDefinitionFile); }

void C3dLegendManagerCommand()
{
    // Must come first: the dialog's constructor lists the symbol blocks already in the drawing.
    ImportLegendBlocks(kSymbolTemplate, kSymbolBlockPrefix);
    RunLegendManager(kC3dDefinitionFile);
}
