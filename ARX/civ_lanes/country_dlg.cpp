/*
 * Fills a combo box with the given names, preselects one and hands back the chosen text in
 * selectedName. The caller reads that member after DoModal returned IDOK; a cancel leaves it
 * unchanged.
 */
#include "country_dlg.h"

#include "help_path.h"
#include "lanes_msg.h"

namespace {
constexpr int kCountryList = 217;
constexpr int kCountryLabel = 216;
constexpr int kHelpButton = 224;
}  // namespace

countryDlg::countryDlg(const CStringArray& names, const CString& selectedName, CWnd* parent)
    : CDialog(IDD, parent), selectedName(selectedName)
{
    // The parameter hides the member of the same name, hence the explicit this.
    this->names.Copy(names);
}

BEGIN_MESSAGE_MAP(countryDlg, CDialog)
    ON_BN_CLICKED(224, &countryDlg::OnHelp)
END_MESSAGE_MAP()

BOOL countryDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetWindowText(GetMsg('D', 10127));
    SetDlgItemText(kCountryLabel, GetMsg('D', 10128));
    SetDlgItemText(kHelpButton, GetMsg('D', 9004));
    SetDlgItemText(IDCANCEL, GetMsg('D', 9005));
    auto* list = static_cast<CComboBox*>(GetDlgItem(kCountryList));
    // Without a match the first entry is preselected.
    int chosen = 0;
    for (int i = 0; i < names.GetSize(); ++i) {
        list->AddString(names[i]);
        if (names[i] == selectedName)
            chosen = i;
    }
    list->SetCurSel(chosen);
    return TRUE;
}

void countryDlg::OnOK()
{
    // The text is read before the base class ends the dialog.
    GetDlgItemText(kCountryList, selectedName);
    CDialog::OnOK();
}

void countryDlg::OnHelp()
{
    ShowHelpTopic(m_hWnd, L"::/project-resources/C3D_011_001.html");
}
