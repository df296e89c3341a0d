/*
 * Words the failures of record files and shows them, in a message box for reading and writing, or
 * through the host's command refusal when no work file name is left. ReaderErrorText only builds
 * the text, so it can be used without a box.
 */
#include "file_messages.h"

#include <string>

#include "acad/hostsession.h"
#include "checked_format.h"
#include "message_table.h"
#include "win/paths.h"
#include "win/ui.h"

namespace civreb {

CString ReaderErrorText(int result, const CString& path)
{
    CString text;
    if (result < 0)
        text.Format(CheckedFormat(GetMessageText(6), L"Syntax error in line %d (file %s)."), -result,
                    static_cast<const wchar_t*>(path));
    else
        text.Format(CheckedFormat(GetMessageText(5), L"Error opening file %s or no data in the file."),
                    static_cast<const wchar_t*>(path));
    return text;
}

void ShowReaderError(int result, const CString& path)
{
    AfxMessageBox(ReaderErrorText(result, path), MB_OK | MB_ICONERROR);
}

void ShowWriteError(const CString& path, const CString& reason)
{
    CString text = GetMessageText(157) + path;
    if (!reason.IsEmpty())
        text += L"\n" + reason;
    AfxMessageBox(text, MB_OK | MB_ICONERROR);
}

void FailForNoFreeName(const CString& basePath, const wchar_t* extension, int lastSuffix)
{
    const std::wstring base = vantor::win::PathToWide(vantor::win::NativePath(static_cast<const wchar_t*>(basePath)));
    const std::wstring ext(extension);
    // For base a, extension x and lastSuffix 9 the text names a.x and a_1.x to a_9.x.
    vantor::host::refuseCommand(L"No free name for a work file: " + base + L"." + ext + L" and " + base + L"_1." +
                                ext + L" to " + base + L"_" + std::to_wstring(lastSuffix) + L"." + ext +
                                L" are all taken.");
}

}  // namespace civreb
