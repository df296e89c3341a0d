/*
 * Fills a form with one vehicle type, a category and eight dimensions, and on OK reads it back,
 * checks it and writes it to the vehicle file. The nine strings keep the same order throughout, so
 * one index picks a value, its caption and its edit field. A refused or failed OK leaves the
 * dialog open with the typed text.
 */
#include "add_dialog.h"

#include "leading_number.h"
#include "widening_msg.h"

namespace {

enum : int { kLabels = 123, kCategory = 194, kFirstEdit = 195, kGroup = 204 };
constexpr int kLabelIds[9] = {123, 124, 125, 126, 127, 139, 129, 130, 131};

CString Msg(unsigned int id) { return GetWideningMsg(kBusStopContext, id); }

}  // namespace

addDialog::addDialog(const VehicleType& values, int mode, CWnd* parent)
    : CAdUiBaseDialog(IDD, parent), values(values), mode(mode), m_opened(values)
{
}

BOOL addDialog::OnInitDialog()
{
    CAdUiBaseDialog::OnInitDialog();
    auto* categories = static_cast<CComboBox*>(GetDlgItem(kCategory));
    CStringArray names;
    ListVehicleCategories(names);
    for (INT_PTR i = 0; i < names.GetSize(); ++i)
        categories->AddString(names[i]);
    // A category that is not in the list gives -1, which leaves the combo box with nothing
    // selected.
    const int at = categories->FindStringExact(-1, values[0]);
    categories->SetCurSel(at);
    for (int k = 1; k <= 8; ++k)
        SetDlgItemText(kFirstEdit + k - 1, values[k]);
    SetWindowText(Msg(mode == kEdit ? 42220 : 42219));
    SetDlgItemText(kGroup, Msg(42221));
    for (int i = 0; i < 9; ++i)
        SetDlgItemText(kLabelIds[i], Msg(42205 + i) + L":");
    SetDlgItemText(IDCANCEL, Msg(42224));
    return TRUE;
}

void addDialog::OnOK()
{
    GetDlgItemText(kCategory, values[0]);
    for (int k = 1; k <= 8; ++k)
        GetDlgItemText(kFirstEdit + k - 1, values[k]);
    // No type is stored that would build from numbers it was not given.
    if (const int bad = BadVehicleDimension(values); bad != 0) {
        // bad runs from 1 to 8 and picks both caption and field: for 3 the caption is 42208 and
        // the field 195 + 3 - 1 = 197.
        AfxMessageBox(FieldRefusal(Msg(42205 + bad), values[bad], Msg(42270)), MB_OK | MB_ICONERROR);
        GotoDlgCtrl(GetDlgItem(kFirstEdit + bad - 1));
        return;
    }
    // An edit swaps the type in one save, so a failure leaves the old type.
    const bool stored = mode == kEdit ? ReplaceVehicleType(m_opened, values) : SaveVehicleType(values, 0);
    if (!stored) {
        AfxMessageBox(Msg(42222), MB_OK);
        return;
    }
    CAdUiBaseDialog::OnOK();
}
