/*
 * Ties a page's file field to the system: the picker writes the path chosen in the file dialog
 * into the field, and the viewer reads the field's text back and hands it to Notepad, so the field
 * is all they share.
 */
#include "file_picker.h"

#include "win/shell.h"
#include "win/ui/commdlg.h"
#include "volume_msg.h"

CString RebFileFilter(const wchar_t* first, const wchar_t* second)
{
    const CString files = GetMsg(3);
    CString filter;
    // Each entry is a label and its patterns split by a bar; the doubled bar at the end closes the
    // list for the dialog.
    filter.Format(L"%s %s (*.%s); %s %s (*.%s)|*.%s; *.%s|%s %s (*.*)|*.*||", first,
                  files.GetString(), first, second, files.GetString(), second, first, second,
                  GetMsg(4).GetString(), files.GetString());
    return filter;
}

bool PickFileIntoField(CWnd& page, int fieldId, const wchar_t* first, const wchar_t* second,
                       bool save, CString* path)
{
    const DWORD flags = save ? OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT : OFN_HIDEREADONLY;
    CFileDialog dialog(save ? FALSE : TRUE, first, nullptr, flags, RebFileFilter(first, second),
                       nullptr, 0, TRUE);
    if (dialog.DoModal() != IDOK)
        return false;
    const CString chosen = dialog.GetPathName();
    page.SetDlgItemText(fieldId, chosen);
    if (path)
        *path = chosen;
    return true;
}

void ViewFieldInNotepad(CWnd& page, int fieldId)
{
    CString text;
    page.GetDlgItemText(fieldId, text);
    if (text.IsEmpty())
        return;
    // Notepad takes its whole parameter line as one name, blanks included.
    ShellExecute(page.m_hWnd, L"open", L"notepad.exe", text, L"C:\\", SW_SHOWNORMAL);
}
