/*
 * Asks for the surface to export and for its output, three separate files or one combined file.
 * The path fields drive ApplyExclusion, which closes one way as soon as the other is in use. Two
 * methods end the dialog with IDOK: OnOK checks the input and sets m_action to 1, OnPick checks
 * nothing and sets it to 2, so the caller must look at m_action. Both first store the controls in
 * the members through ReadControls.
 */
#include "reb058w_dlg.h"

#include "checked_format.h"
#include "combo_width.h"
#include "reb/replacing_file.h"

#include <iterator>
#include <utility>

namespace civreb {

namespace {

// Message 270: the two fields and the file they both name.
CString SameFileText(const CString& format, const wchar_t* first, const wchar_t* second, const CString& path)
{
    CString text;
    // The pattern comes from the message table, so CheckedFormat also gets a built-in text with
    // the three placeholders the arguments need. The path is cast because Format takes variable
    // arguments.
    text.Format(CheckedFormat(format, L"%s and %s name the same file: %s"), first, second,
                static_cast<const wchar_t*>(path));
    return text;
}

}  // namespace

BEGIN_MESSAGE_MAP(reb058wDlg, ExchangeDialog)
    ON_BN_CLICKED(206, &reb058wDlg::OnPickCombined)
    ON_BN_CLICKED(200, &reb058wDlg::OnPickPoints)
    ON_BN_CLICKED(202, &reb058wDlg::OnPickTriangles)
    ON_BN_CLICKED(203, &reb058wDlg::OnPickBreaklines)
    ON_EN_CHANGE(214, &reb058wDlg::OnPathChange)
    ON_EN_CHANGE(201, &reb058wDlg::OnPathChange)
    ON_EN_CHANGE(213, &reb058wDlg::OnPathChange)
    ON_EN_CHANGE(207, &reb058wDlg::OnPathChange)
    ON_BN_CLICKED(216, &reb058wDlg::OnPick)
    ON_CBN_SELCHANGE(209, &reb058wDlg::OnSurfaceChange)
    ON_BN_CLICKED(220, &reb058wDlg::OnHelp)
END_MESSAGE_MAP()

reb058wDlg::reb058wDlg(const SurfaceArray* surfaces, const CString& surfaceName, CWnd* parent)
    : ExchangeDialog(IDD, parent), m_surfaceName(surfaceName), m_surfaces(surfaces)
{
}

BOOL reb058wDlg::OnInitDialog()
{
    ExchangeDialog::OnInitDialog();
    SetWindowText(MessageText(154));
    LoadBitmaps({L"IDB_KELUC3D_SAVE", L"IDB_KELUC3D_PICK", L"IDB_KELUC3D_SURFACE"});
    SetText(2, 7);
    for (int id : {206, 200, 202, 203})
        SetImage(id, 0);
    SetImage(216, 1);
    SetImage(239, 2);
    CreateTips({209});
    SetText(220, 130);
    const std::pair<int, int> texts[] = {{204, 121}, {227, 199}, {226, 200}, {232, 221},
                                         {208, 102}, {205, 147}};
    for (const auto& [id, message] : texts)
        SetText(id, message);
    SetDlgItemText(219, L"DA45:");
    SetDlgItemText(211, L"DA58:");
    SetDlgItemText(225, L"DA49:");
    // These calls can trigger OnPathChange, but here it only enables and disables controls and
    // writes no member, so the paths still to be shown are not lost.
    SetDlgItemText(201, m_fileDA45);
    SetDlgItemText(213, m_fileDA58);
    SetDlgItemText(207, m_fileDA49);
    SetDlgItemText(214, m_fileREB);
    CStringArray names;
    for (INT_PTR i = 0; m_surfaces && i < m_surfaces->GetSize(); ++i)
        names.Add((*m_surfaces)[i]->name);
    FillCombo(209, names, m_surfaceName);
    FitComboDropWidth(Combo(209));
    CComboBox* modes = Combo(231);
    modes->ResetContent();
    modes->InsertString(0, MessageText(222));
    modes->InsertString(1, MessageText(223));
    modes->SetCurSel(m_nameMode);
    FitComboDropWidth(modes);
    ApplyExclusion();
    return TRUE;
}

// A path in 201, 213 or 207 locks 206 and 214; a path in 214 alone locks the separate fields. With
// all empty both sides stay open, and in every case at least one side is enabled.
void reb058wDlg::ApplyExclusion()
{
    const bool separateEmpty =
        ItemText(201).IsEmpty() && ItemText(213).IsEmpty() && ItemText(207).IsEmpty();
    const bool combinedEmpty = ItemText(214).IsEmpty();
    for (int id : {200, 202, 203, 201, 213, 207})
        if (CWnd* control = GetDlgItem(id))
            control->EnableWindow(!separateEmpty || combinedEmpty);
    for (int id : {206, 214})
        if (CWnd* control = GetDlgItem(id))
            control->EnableWindow(separateEmpty);
}

void reb058wDlg::ReadControls()
{
    m_fileDA45 = ItemText(201);
    m_fileDA58 = ItemText(213);
    m_fileDA49 = ItemText(207);
    m_fileREB = ItemText(214);
    m_surfaceName = SelectedText(209);
    if (Combo(231)->GetCurSel() != CB_ERR)
        m_nameMode = Combo(231)->GetCurSel();
}

void reb058wDlg::OnPick()
{
    // The input is stored unchecked, so a half-filled dialog keeps its entries in the members when
    // it closes for the pick.
    ReadControls();
    m_action = 2;
    EndDialog(IDOK);
}

void reb058wDlg::OnOK()
{
    ReadControls();
    if (m_fileREB.IsEmpty()) {
        // DA49 may stay empty; the other two are required.
        if (m_fileDA45.IsEmpty() || m_fileDA58.IsEmpty())
            return ErrorBox(158);
        if (m_surfaceName.IsEmpty())
            return ErrorBox(150);
        // One file for two kinds of records would keep only the last written.
        const std::pair<const wchar_t*, const CString*> files[] = {
            {L"DA45", &m_fileDA45}, {L"DA58", &m_fileDA58}, {L"DA49", &m_fileDA49}};
        // The loops try the pairs DA45/DA58, DA45/DA49 and DA58/DA49. Only the second path is
        // tested for empty, as the first is DA45 or DA58, both known to be filled.
        for (size_t i = 0; i < std::size(files); ++i)
            for (size_t j = i + 1; j < std::size(files); ++j)
                if (!files[j].second->IsEmpty() &&
                    reb::ReplacingFileSet::SameFile(*files[i].second, *files[j].second)) {
                    return ErrorBox(SameFileText(MessageText(270), files[i].first, files[j].first,
                                                 *files[j].second));
                }
        // One refusal returns to the open dialog, and the next OK asks about each existing file
        // again.
        for (const CString* path : {&m_fileDA45, &m_fileDA58, &m_fileDA49})
            if (!path->IsEmpty() && FileReadable(*path) && !ConfirmOverwrite(*path))
                return;
    } else {
        if (m_surfaceName.IsEmpty())
            return ErrorBox(150);
        if (FileReadable(m_fileREB) && !ConfirmOverwrite(m_fileREB))
            return;
    }
    m_action = 1;
    EndDialog(IDOK);
}

BOOL reb058wDlg::DestroyWindow()
{
    DestroyTips();
    return ExchangeDialog::DestroyWindow();
}

}  // namespace civreb
