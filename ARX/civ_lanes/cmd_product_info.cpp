#include "lanes_commands.h"
#include "lanes_frame.h"

#if __has_include("pverDlg.h")
#include "pverDlg.h"

void ProductInfoCommand()
{
    CStringList info;
    info.AddTail(kProductName);
    info.AddTail(kProductVersion);
    LanesResourceScope resources;
    pverDlg dialog(&info, LanesMainWindow());
    dialog.DoModal();
}
#else
#include "acad/acutads.h"

void ProductInfoCommand() { acutPrintf(L"\n%ls %ls", kProductName, kProductVersion); }
#endif
