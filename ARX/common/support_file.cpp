/*
 * Looks a name up on the host's support path; one lookup falls back to the name as given, the
 * other to an empty string.
 */
#include "support_file.h"

#include "acad/acedads.h"
#include "acad/support_file_target.h"
#include "win/paths.h"

CString FindSupportFile(const wchar_t* name)
{
    wchar_t found[MAX_PATH * 4] = {};
    // The capacity is passed in wide characters, not bytes.
    if (acedFindFile(name, found, sizeof found / sizeof found[0]) == RTNORM)
        return CString(found);
    return CString(name);
}

CString StandingSupportFile(const wchar_t* name)
{
    if (name == nullptr)
        return CString();
    const auto at = vantor::host::findFileStanding(vantor::win::WideToPath(name));
    return at ? CString(vantor::win::PathToWide(*at).c_str()) : CString();
}
