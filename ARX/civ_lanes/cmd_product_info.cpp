/*
 * Shows the product's name and version in a modal dialog.
 */
#include "lanes_commands.h"
#include "lanes_frame.h"
#include "pver_dlg.h"

void ProductInfoCommand()
{
    LanesResourceScope resources;
    pverDlg dialog(kProductName, kProductVersion, LanesMainWindow());
    dialog.DoModal();
}
