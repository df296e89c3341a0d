#include "support_file.h"

#include "acad/acedads.h"

CString FindSupportFile(const wchar_t* name)
{
    wchar_t found[MAX_PATH * 4] = {};
    if (acedFindFile(name, found, sizeof found / sizeof found[0]) == RTNORM)
        return CString(found);
    return CString(name);
}
