/*
 * Fills and reads dialog controls by id, passing over an id the dialog lacks, and takes a typed
 * text height only when TextHeightOf gives a finite number.
 */
#include "isybau_dialog.h"

#include "face_bitmap.h"
#include "help_path.h"
#include "isybau_messages.h"
#include "leading_number.h"

#include "acad/acedads.h"

#include <cmath>

namespace isybau {

void IsybauDialog::SetText(int controlId, int message)
{
    if (CWnd* control = GetDlgItem(controlId))
        control->SetWindowText(GetMsg(message));
}

CString IsybauDialog::ItemText(int controlId)
{
    CString text;
    if (CWnd* control = GetDlgItem(controlId))
        control->GetWindowText(text);
    return text;
}

void IsybauDialog::ShowImage(CBitmap& bitmap, const wchar_t* name, int controlId)
{
    // A CBitmap that holds a handle cannot load another, so a repeated call frees the old picture
    // first.
    bitmap.DeleteObject();
    if (!bitmap.LoadBitmap(name))
        return;
    ReplaceWhiteWithButtonFace(bitmap);
    CWnd* control = GetDlgItem(controlId);
    // GetDlgItem gives a plain CWnd for a control without an attached member; both casts then fail
    // and no picture is set. The control gets the handle, so bitmap must outlive its display.
    if (auto* button = dynamic_cast<CButton*>(control))
        button->SetBitmap(static_cast<HBITMAP>(bitmap));
    else if (auto* picture = dynamic_cast<CStatic*>(control))
        picture->SetBitmap(static_cast<HBITMAP>(bitmap));
}

void IsybauDialog::FillCombo(int id, const CStringArray& names, bool selectFirst)
{
    CComboBox* combo = Combo(id);
    if (!combo)
        return;
    // Names are appended to what the list holds, so filling it twice doubles them.
    for (INT_PTR i = 0; i < names.GetSize(); ++i)
        combo->AddString(names[i]);
    if (selectFirst && combo->GetCount() > 0)
        combo->SetCurSel(0);
}

void IsybauDialog::ShowHelp(int page)
{
    ACHAR found[1024] = {};
    if (acedFindFile(kHelpFileName, found, sizeof found / sizeof found[0]) != RTNORM)
        return;
    ShowHelpTopic(m_hWnd, HelpTopicPath(10, page));
}

bool IsybauDialog::TakeTextHeight(double& height)
{
    const CString typed = ItemText(219);
    // A refused text leaves NaN in height, which is usable only after true.
    height = TextHeightOf(typed);
    if (std::isfinite(height))
        return true;
    AfxMessageBox(FieldRefusal(ItemText(210), typed, GetMsg(2152)), MB_OK | MB_ICONERROR);
    if (CWnd* field = GetDlgItem(219))
        field->SetFocus();
    return false;
}

double TextHeightOf(const CString& text)
{
    return FieldNumber(text, {FieldFloor::AboveZero, kLargestTextHeight});
}

}  // namespace isybau
