#include "dtm_triang_data_dlg.h"

CDTMTriangDataDlg::CDTMTriangDataDlg(CWnd* parent) : CAcUiDialog(IDD, parent) {}

void CDTMTriangDataDlg::DoDataExchange(CDataExchange* pDX)
{
    CAcUiDialog::DoDataExchange(pDX);
    DDX_Check(pDX, 100, triangleNumbers);
    DDX_Check(pDX, 101, cornerNumbers);
    DDX_Check(pDX, 102, cornerElevations);
    DDX_Check(pDX, 106, okstraNumbering);
    DDX_Check(pDX, 107, coloured);
    DDX_Text(pDX, 103, triangleHeight);
    DDV_MinMaxDouble(pDX, triangleHeight, 0, 1000);
    DDX_Text(pDX, 104, cornerHeight);
    DDV_MinMaxDouble(pDX, cornerHeight, 0, 1000);
}

BOOL CDTMTriangDataDlg::OnInitDialog()
{
    CAcUiDialog::OnInitDialog();
    if (settings) {
        triangleHeight = settings->triangleHeight;
        cornerHeight = settings->cornerHeight;
        triangleNumbers = settings->triangleNumbers;
        cornerNumbers = settings->cornerNumbers;
        cornerElevations = settings->cornerElevations;
        okstraNumbering = settings->okstraNumbering;
        coloured = settings->coloured;
    }
    UpdateData(FALSE);
    return TRUE;
}

void CDTMTriangDataDlg::OnOK()
{
    // A height out of range is reported by the data exchange; the dialog
    // stays open and the settings keep what they had.
    if (!UpdateData(TRUE))
        return;
    if (settings) {
        settings->version = 2;
        settings->triangleHeight = triangleHeight;
        settings->cornerHeight = cornerHeight;
        settings->triangleNumbers = triangleNumbers;
        settings->cornerNumbers = cornerNumbers;
        settings->cornerElevations = cornerElevations;
        settings->okstraNumbering = okstraNumbering;
        settings->coloured = coloured;
    }
    CAcUiDialog::OnOK();
}
