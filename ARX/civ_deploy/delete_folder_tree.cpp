#include "delete_folder_tree.h"

#include <cstring>
#include <string>

#include "win/files.h"

void DeleteFolderTree(const char* folder)
{
    const std::string base(folder ? folder : "");
    const DWORD own = GetFileAttributesA(base.c_str());
    if (own == INVALID_FILE_ATTRIBUTES || (own & FILE_ATTRIBUTE_REPARSE_POINT))
        return;
    WIN32_FIND_DATAA entry;
    HANDLE find = FindFirstFileA((base + "\\*.*").c_str(), &entry);
    if (find == INVALID_HANDLE_VALUE)
        return;
    do {
        if (std::strcmp(entry.cFileName, ".") == 0 || std::strcmp(entry.cFileName, "..") == 0)
            continue;
        const std::string path = base + "\\" + entry.cFileName;
        if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
            !(entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
            DeleteFolderTree(path.c_str());
            RemoveDirectoryA(path.c_str());
        } else if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            RemoveDirectoryA(path.c_str());  // the link, not what it points to
        } else {
            DeleteFileA(path.c_str());
        }
    } while (FindNextFileA(find, &entry));
    FindClose(find);
}
