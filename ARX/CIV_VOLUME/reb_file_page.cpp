/*
 * Lets the user name the record files to read back and the VOL listing to write. Browse buttons
 * put a picked file into an edit field, and view buttons open the file named in it. The fields
 * hold the current state until PageOk copies them into the members, which the procedure dialog
 * reads after its windows are gone.
 */
#include "reb_file_page.h"

#include "reb_file_fields.h"
#include "volume_msg.h"

namespace {

constexpr int kBrowseButtons[] = {100, 103, 106, 108, 114};
constexpr int kViewButtons[] = {102, 104, 107, 109, 116};
constexpr int kSaveButton = 112;
constexpr int kVolEdit = 113;

// Does nothing for an id that the page's template lacks.
void SetImage(CWnd& page, int id, CBitmap& bitmap)
{
    if (auto* button = static_cast<CButton*>(page.GetDlgItem(id)))
        button->SetBitmap(static_cast<HBITMAP>(bitmap.GetSafeHandle()));
}

}  // namespace

RebFilePage::RebFilePage(int procedure, UINT templateId)
    : CDialog(templateId, nullptr), m_procedure(procedure)
{
}

BEGIN_MESSAGE_MAP(RebFilePage, CDialog)
    ON_BN_CLICKED(100, &RebFilePage::OnBrowseFirst)
    ON_BN_CLICKED(103, &RebFilePage::OnBrowseSecond)
    ON_BN_CLICKED(106, &RebFilePage::OnBrowseThird)
    ON_BN_CLICKED(108, &RebFilePage::OnBrowseFourth)
    ON_BN_CLICKED(114, &RebFilePage::OnBrowseCombined)
    ON_BN_CLICKED(112, &RebFilePage::OnSaveVol)
    ON_BN_CLICKED(102, &RebFilePage::OnViewFirst)
    ON_BN_CLICKED(104, &RebFilePage::OnViewSecond)
    ON_BN_CLICKED(107, &RebFilePage::OnViewThird)
    ON_BN_CLICKED(109, &RebFilePage::OnViewFourth)
    ON_BN_CLICKED(116, &RebFilePage::OnViewCombined)
END_MESSAGE_MAP()

BOOL RebFilePage::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The buttons only refer to these bitmaps, so they are members and live as long as the page.
    m_open.LoadBitmap(106);
    m_view.LoadBitmap(108);
    m_save.LoadBitmap(110);
    for (int id : kBrowseButtons)
        SetImage(*this, id, m_open);
    for (int id : kViewButtons)
        SetImage(*this, id, m_view);
    SetImage(*this, kSaveButton, m_save);
    SetDlgItemText(149, GetMsg(101));
    SetDlgItemText(150, GetMsg(121));
    return TRUE;
}

// Must run while the page's window still exists, since it reads the edit fields. With an empty
// listing name the path members keep their old values.
void RebFilePage::PageOk()
{
    GetDlgItemText(kVolEdit, m_volName);
    if (m_volName.IsEmpty()) {
        AfxMessageBox(GetMsg(111) + L"DA66", MB_ICONERROR);
        return;
    }
    GetDlgItemText(101, m_first);
    GetDlgItemText(105, m_second);
    GetDlgItemText(110, m_third);
    GetDlgItemText(111, m_fourth);
    GetDlgItemText(117, m_combined);
}

void RebFilePage::OnBrowseFirst()
{
    PickPairFileIntoField(*this, 101, GetMsg, L"050", L"D50", false, nullptr);
}

void RebFilePage::OnBrowseSecond()
{
    // In procedure 13 this row takes the points (066), elsewhere the control records (051).
    // RunProcedureDialog assigns m_second by the same split, so change both together.
    if (m_procedure == 13)
        PickPairFileIntoField(*this, 105, GetMsg, L"066", L"D66", false, nullptr);
    else
        PickPairFileIntoField(*this, 105, GetMsg, L"051", L"D51", false, nullptr);
}

void RebFilePage::OnBrowseThird()
{
    if (m_procedure == 13)
        PickPairFileIntoField(*this, 110, GetMsg, L"067", L"D67", false, nullptr);
    else
        PickPairFileIntoField(*this, 110, GetMsg, L"053", L"D53", false, nullptr);
}

void RebFilePage::OnBrowseFourth()
{
    if (m_procedure == 13)
        PickPairFileIntoField(*this, 111, GetMsg, L"068", L"D68", false, nullptr);
    else
        PickPairFileIntoField(*this, 111, GetMsg, L"054", L"D54", false, nullptr);
}

void RebFilePage::OnBrowseCombined()
{
    // The combined file's extension depends on the procedure: 6D for 13, 7D for 33, 13D otherwise.
    const wchar_t* extension = m_procedure == 13 ? L"6D" : m_procedure == 33 ? L"7D" : L"13D";
    // PageOk reads field 117 again, so a path typed over the picked one wins.
    PickPairFileIntoField(*this, 117, GetMsg, extension, extension, false, nullptr, &m_combined);
}

void RebFilePage::OnSaveVol()
{
    // The listing is written, not read: this call alone passes true where the record files pass
    // false.
    PickPairFileIntoField(*this, kVolEdit, GetMsg, L"VOL", L"VOL", true, nullptr, &m_volName);
}

void RebFilePage::OnViewFirst()
{
    // The viewer gets the field's id because m_first is not filled before PageOk.
    ViewFieldInNotepad(*this, 101, NotepadOn::AnyName);
}

void RebFilePage::OnViewSecond()
{
    ViewFieldInNotepad(*this, 105, NotepadOn::AnyName);
}

void RebFilePage::OnViewThird()
{
    ViewFieldInNotepad(*this, 110, NotepadOn::AnyName);
}

void RebFilePage::OnViewFourth()
{
    ViewFieldInNotepad(*this, 111, NotepadOn::AnyName);
}

void RebFilePage::OnViewCombined()
{
    ViewFieldInNotepad(*this, 117, NotepadOn::AnyName);
}
