/*
 * Builds filter texts for file dialogs, puts a picked path into a dialog's field, and tests or
 * shows the file a field names. Both filter builders end with the same all-files entry, so their
 * results go to the picker as they are. The open tests close the file at once, so their answer
 * holds only for that moment.
 */
#include "reb_file_fields.h"

#include <cerrno>

#include "win/shell.h"
#include "win/stdio.h"
#include "win/ui/commdlg.h"

namespace {

// Starts with the bar that parts it from the entry before and ends with the double bar that closes
// an MFC filter, so it must come last.
CString AllFilesEntry(MessageLookup messages, const CString& files)
{
    CString entry;
    entry.Format(L"|%s %s (*.*)|*.*||", messages(4).GetString(), files.GetString());
    return entry;
}

}  // namespace

CString PairFileFilter(MessageLookup messages, const wchar_t* first, const wchar_t* second)
{
    const CString files = messages(3);
    CString filter;
    filter.Format(L"%s %s (*.%s); %s %s (*.%s)|*.%s; *.%s", first, files.GetString(), first,
                  second, files.GetString(), second, first, second);
    return filter + AllFilesEntry(messages, files);
}

CString GroupFileFilter(MessageLookup messages, std::initializer_list<const wchar_t*> extensions)
{
    const CString files = messages(3);
    CString names, listed, patterns;
    for (const wchar_t* extension : extensions) {
        // Empty names mark the first round, which takes no separator: L"a" and L"b" give "a,b",
        // "*.a,*.b" and the pattern "*.a; *.b".
        const bool first = names.IsEmpty();
        names += (first ? L"" : L",") + CString(extension);
        listed += (first ? L"*." : L",*.") + CString(extension);
        patterns += (first ? L"*." : L"; *.") + CString(extension);
    }
    CString filter;
    filter.Format(L"%s %s (%s)|%s", names.GetString(), files.GetString(), listed.GetString(),
                  patterns.GetString());
    return filter + AllFilesEntry(messages, files);
}

bool PickFileIntoField(CWnd& dialog, int fieldId, const CString& filter,
                       const wchar_t* defaultExtension, bool save, CWnd* owner, CString* path)
{
    const DWORD flags = save ? OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT : OFN_HIDEREADONLY;
    CFileDialog picker(save ? FALSE : TRUE, defaultExtension, nullptr, flags, filter, owner);
    // Cancelling leaves both the field and path as they were.
    if (picker.DoModal() != IDOK)
        return false;
    const CString chosen = picker.GetPathName();
    dialog.SetDlgItemText(fieldId, chosen);
    if (path)
        *path = chosen;
    return true;
}

bool PickPairFileIntoField(CWnd& dialog, int fieldId, MessageLookup messages, const wchar_t* first,
                           const wchar_t* second, bool save, CWnd* owner, CString* path)
{
    return PickFileIntoField(dialog, fieldId, PairFileFilter(messages, first, second), first, save,
                             owner, path);
}

CString FileOpenProblem(const CString& path)
{
    // Cleared so that an error left by an earlier call is not reported; an empty path, never
    // opened, then falls to ENOENT below.
    errno = 0;
    FILE* file = path.IsEmpty() ? nullptr : _wfopen(path, L"rb");
    if (file) {
        fclose(file);
        return CString();
    }
    return CString(vantor::win::OpenErrorText(errno ? errno : ENOENT).c_str());
}

bool FileOpensForReading(const CString& path)
{
    if (path.IsEmpty())
        return false;
    FILE* file = _wfopen(path, L"rb");
    if (!file)
        return false;
    fclose(file);
    return true;
}

void ViewFieldInNotepad(CWnd& dialog, int fieldId, NotepadOn when)
{
    CString text;
    dialog.GetDlgItemText(fieldId, text);
    // Under ReadableFile an unreadable file is passed over silently; otherwise Notepad gets any
    // name that is not empty.
    if (text.IsEmpty() || (when == NotepadOn::ReadableFile && !FileOpensForReading(text)))
        return;
    // Notepad takes its whole parameter line as one name, blanks included.
    ShellExecute(dialog.m_hWnd, L"open", L"notepad.exe", text, L"C:\\", SW_SHOWNORMAL);
}
