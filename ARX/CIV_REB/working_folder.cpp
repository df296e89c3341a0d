#include "working_folder.h"

#include <algorithm>
#include <cerrno>

#include "file_name_part.h"
#include "win/files.h"
#include "win/stdio.h"

namespace civreb {

namespace {

// Whether the folder takes a new file. The probe is made exclusively, so a
// link or a file standing at its name (a received folder may hold one) is
// neither followed nor emptied; then the file system is asked instead.
bool FolderTakesNewFiles(const CString& folder, const CString& probeName)
{
    const CString probe = folder + probeName;
    if (FILE* file = _wfopen(probe, L"wbx")) {
        fclose(file);
        _wremove(probe);
        return true;
    }
    return errno == EEXIST && _waccess(folder.IsEmpty() ? CString(L".") : folder, 2) == 0;
}

}  // namespace

void ChooseWorkingFolder(const CString& da58Path, CString& folder, CString& baseName)
{
    wchar_t temp[2048] = L"";
    folder = GetTempPath(2048, temp) > 0 ? CString(temp) : CString(L"c:\\");
    baseName = L"KELUTemp";
    // A bare name lies in the current folder, and a name without an
    // extension is its own base.
    const int slash = std::max(da58Path.ReverseFind(L'\\'), da58Path.ReverseFind(L'/'));
    int dot = da58Path.ReverseFind(L'.');
    if (dot <= slash)
        dot = da58Path.GetLength();
    if (dot == slash + 1)
        return;
    baseName = da58Path.Mid(slash + 1, dot - slash - 1);
    const CString own = da58Path.Left(slash + 1);
    if (FolderTakesNewFiles(own, L"KELUC3D$" + baseName + L"$.$$$"))
        folder = own;
}

CString WorkFileBase(const CString& folder, const wchar_t* kind, const CString& baseName,
                     const CString& surfaceName)
{
    return folder + kind + baseName + L"SURF" + FileNamePart(surfaceName);
}

}  // namespace civreb
