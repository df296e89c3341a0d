/*
 * Moves one surface's annotation settings through the dialog: settings to members on opening,
 * members to controls and back by DoDataExchange, members to settings on OK. The members serve as
 * a buffer, so the caller's struct is untouched until the input has passed, and Cancel leaves it
 * unchanged.
 */
#include "dtm_triang_data_dlg.h"

#include "annotation_settings.h"
#include "leading_number.h"

CDTMTriangDataDlg::CDTMTriangDataDlg(CWnd* parent) : CAcUiDialog(IDD, parent) {}

void CDTMTriangDataDlg::DoDataExchange(CDataExchange* pDX)
{
    CAcUiDialog::DoDataExchange(pDX);
    DDX_Check(pDX, 100, triangleNumbers);
    DDX_Check(pDX, 101, cornerNumbers);
    DDX_Check(pDX, 102, cornerElevations);
    DDX_Check(pDX, 106, okstraNumbering);
    DDX_Check(pDX, 107, coloured);
    const FieldLimits heights = kTextHeightLimits;
    const CString reason = L"Bitte eine Zahl größer als 0 und höchstens 1000 eingeben.";
    DDX_FieldNumber(pDX, 103, triangleHeight, heights, L"Texthöhe Dreiecksnummer", reason);
    DDX_FieldNumber(pDX, 104, cornerHeight, heights, L"Texthöhe Eckentext", reason);
}

BOOL CDTMTriangDataDlg::OnInitDialog()
{
    CAcUiDialog::OnInitDialog();
    // Without settings the member defaults are shown.
    if (settings) {
        triangleHeight = settings->triangleHeight;
        cornerHeight = settings->cornerHeight;
        triangleNumbers = settings->triangleNumbers;
        cornerNumbers = settings->cornerNumbers;
        cornerElevations = settings->cornerElevations;
        okstraNumbering = settings->okstraNumbering;
        coloured = settings->coloured;
    }
    // The base OnInitDialog has already put the member defaults into the controls; this second
    // exchange shows the loaded values.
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
        // Settings read with another version number are marked as 2 from here on.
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
