/*
 * Runs the export dialog: it lists the drawing's networks and the groups among them, then exports
 * the chosen entry through an IsyK or IsyLk object. Each list entry carries a number as item data,
 * 0 for a single network or the group's number counted from 1, and OnOK decides by it.
 * OnInitDialog has to fill networkNames before GroupNetworks runs, as groupOfNetwork is indexed by
 * the same positions.
 */
#include "c3d2isy_dlg.h"

#include "isy_k.h"
#include "isy_lk.h"
#include "isybau_messages.h"

namespace isybau {

BEGIN_MESSAGE_MAP(C3d2IsyDlg, IsybauFileDialog)
    ON_BN_CLICKED(202, &C3d2IsyDlg::OnBrowse)
    ON_BN_CLICKED(3, &C3d2IsyDlg::OnHelp)
END_MESSAGE_MAP()

CString NetworkGroupName(const CString& network)
{
    const int open = network.Find(L'(');
    const int close = network.Find(L')');
    // Find gives -1 for a missing bracket, and a "(" at position 0 leaves no text to group by.
    // "AB(1)" has its brackets at 2 and 4 and gives "AB"; "A)(1)" has its first ")" at 1, before
    // the "(", and gives no group.
    if (open < 1 || close <= open)
        return CString();
    // The whole text before "(": cutting one character more would join
    // "AB(1)" and "AC(2)" in one group.
    CString group = network.Left(open);
    group.TrimRight(L' ');
    return group;
}

C3d2IsyDlg::C3d2IsyDlg(int type, CWnd* parent) : IsybauFileDialog(IDD, parent), type_(type)
{
    // For other types typeObject stays null, and OnBrowse and OnOK then return at once.
    if (type == 1)
        typeObject = std::make_unique<IsyK>();
    else if (type == 2)
        typeObject = std::make_unique<IsyLk>();
}

C3d2IsyDlg::~C3d2IsyDlg() = default;

void C3d2IsyDlg::GroupNetworks()
{
    groupNames.RemoveAll();
    // 0 marks a network without a group, which is why group numbers start at 1.
    groupOfNetwork.assign(static_cast<size_t>(networkNames.GetSize()), 0);
    membersOfGroup.clear();
    for (INT_PTR n = 0; n < networkNames.GetSize(); ++n) {
        const CString group = NetworkGroupName(networkNames[n]);
        if (group.IsEmpty())
            continue;
        INT_PTR g = 0;
        // Case is ignored, so "ab(2)" joins the group of "AB(1)"; the spelling met first becomes
        // the group's name.
        while (g < groupNames.GetSize() && groupNames[g].CompareNoCase(group) != 0)
            ++g;
        if (g == groupNames.GetSize()) {
            groupNames.Add(group);
            membersOfGroup.push_back(0);
        }
        groupOfNetwork[static_cast<size_t>(n)] = static_cast<int>(g) + 1;
        ++membersOfGroup[static_cast<size_t>(g)];
    }
    // The suffix waits until the grouping is done, because the search above compares bare names.
    for (INT_PTR g = 0; g < groupNames.GetSize(); ++g)
        groupNames[g] += L" (Alle)";
}

BOOL C3d2IsyDlg::OnInitDialog()
{
    IsybauFileDialog::OnInitDialog();
    CivilSession session;
    if (!SessionReady(session))
        return TRUE;
    networkNames.RemoveAll();
    if (session.ListNetworkNames(networkNames) == 0) {
        AfxMessageBox(GetMsg(1004), MB_OK);
        EndDialog(IDCANCEL);
        return TRUE;
    }
    const CString typeName = kFormatTypeNames[type_ >= 0 && type_ < kFormatTypeCount ? type_ : 0];
    SetFileFrame(1001, typeName, 1002, L"IDB_KELUA_SAVE");
    SetText(203, 1003);
    CComboBox* list = Combo(204);
    // AddString returns where the entry landed, so the number sticks to the right one even if the
    // list sorts.
    for (INT_PTR n = 0; n < networkNames.GetSize(); ++n)
        list->SetItemData(list->AddString(networkNames[n]), 0);
    GroupNetworks();
    // A group of one would only repeat its network and is left out, but it keeps its number: with
    // "C(1)", "AB(1)" and "AB(2)" only "AB (Alle)" is added, carrying 2.
    for (INT_PTR g = 0; g < groupNames.GetSize(); ++g)
        if (membersOfGroup[static_cast<size_t>(g)] > 1)
            list->SetItemData(list->AddString(groupNames[g]), static_cast<DWORD_PTR>(g + 1));
    list->SetCurSel(0);
    return TRUE;
}

void C3d2IsyDlg::OnBrowse()
{
    if (!typeObject)
        return;
    // No range check is needed here: the constructor makes a typeObject for types 1 and 2 only.
    const CString typeName = kFormatTypeNames[type_];
    CString name;
    BrowseTypeFile(false, typeName, ItemText(204), typeObject->fileFilter, name);
}

void C3d2IsyDlg::OnOK()
{
    if (!typeObject)
        return;
    const CString file = ItemText(201);
    CComboBox* list = Combo(204);
    const int selected = list->GetCurSel();
    if (selected == CB_ERR)
        return;
    typeObject->OpenLog(file);
    int result = 0;
    const int group = static_cast<int>(list->GetItemData(selected));
    if (group > 0) {
        for (INT_PTR n = 0; n < networkNames.GetSize(); ++n)
            if (groupOfNetwork[static_cast<size_t>(n)] == group) {
                // Export takes no argument, so the name must be set before each call; the results
                // of a group's networks add up.
                typeObject->networkName = networkNames[n];
                result += typeObject->Export();
            }
    } else {
        list->GetLBText(selected, typeObject->networkName);
        result = typeObject->Export();
    }
    // What FinishExport returns is taken off the sum: 10 and 5 from two networks and 1 from here
    // leave 14 for WriteExport.
    result -= typeObject->FinishExport();
    // Closes the log too, once it is known whether the file was written.
    typeObject->WriteExport(file, result);
    EndDialog(IDOK);
}

void C3d2IsyDlg::OnHelp()
{
    if (type_ == 1)
        ShowHelp(4);
    else if (type_ == 2)
        ShowHelp(5);
}

}  // namespace isybau
