#include "support_file.h"

#include "acad/acedads.h"
#include "win/paths.h"

CString FindSupportFile(const wchar_t* name)
{
    wchar_t found[MAX_PATH * 4] = {};
    if (acedFindFile(name, found, sizeof found / sizeof found[0]) == RTNORM)
        return CString(found);
    return CString(name);
}

FILE* OpenFileW(const wchar_t* path, const char* mode)
{
    if (path == nullptr || *path == L'\0')
        return nullptr;
    return std::fopen(vantor::win::NativePath(path).c_str(), mode);
}
