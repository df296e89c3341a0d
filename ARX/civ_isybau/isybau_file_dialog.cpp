/*
 * Checks for a session, labels the dialog and lets the user pick a file, whose path goes into
 * field 201.
 */
#include "isybau_file_dialog.h"

#include "isy_type.h"
#include "isybau_messages.h"

#include "win/ui/commdlg.h"

namespace isybau {

bool IsybauFileDialog::SessionReady(const CivilSession& session)
{
    if (session.IsReady())
        return true;
    AfxMessageBox(GetMsg(900), MB_OK);
    // EndDialog only marks the dialog to close, so the caller must stop its own work on false.
    EndDialog(IDCANCEL);
    return false;
}

void IsybauFileDialog::SetFileFrame(int captionMessage, const wchar_t* typeName, int groupMessage,
                                    const wchar_t* browsePicture)
{
    SetWindowText(FormatMsg(captionMessage, L"%s", typeName));
    SetText(200, groupMessage);
    // 201 and 202 are message numbers here, but control ids in ShowImage and BrowseTypeFile.
    SetText(2, 201);
    SetText(3, 202);
    ShowImage(browseBitmap_, browsePicture, 202);
}

bool IsybauFileDialog::BrowseTypeFile(bool open, const wchar_t* defaultExtension,
                                      const wchar_t* initialName, const CString& filter,
                                      CString& fileName)
{
    const DWORD flags = open ? OFN_HIDEREADONLY : OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
    CFileDialog picker(open ? TRUE : FALSE, defaultExtension, initialName, flags, filter, this);
    if (picker.DoModal() != IDOK)
        return false;
    // A cancelled picker has already returned, leaving the field and fileName as they were.
    SetDlgItemText(201, picker.GetPathName());
    fileName = picker.GetFileName();
    return true;
}

}  // namespace isybau
