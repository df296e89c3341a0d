#include "delete_folder_tree.h"

#include <algorithm>
#include <cstring>

#include "win/files.h"

bool RemoveLink(const std::string& path, unsigned long attributes)
{
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? RemoveDirectoryA(path.c_str()) : DeleteFileA(path.c_str());
}

std::string DeleteFolderTree(const char* folder, const std::vector<std::string>& keep)
{
    const std::string base(folder ? folder : "");
    const DWORD own = GetFileAttributesA(base.c_str());
    if (own == INVALID_FILE_ATTRIBUTES || (own & FILE_ATTRIBUTE_REPARSE_POINT) || !(own & FILE_ATTRIBUTE_DIRECTORY))
        return {};
    WIN32_FIND_DATAA entry;
    HANDLE find = FindFirstFileA((base + "\\*.*").c_str(), &entry);
    if (find == INVALID_HANDLE_VALUE)
        return {};
    std::string failed;
    do {
        if (std::strcmp(entry.cFileName, ".") == 0 || std::strcmp(entry.cFileName, "..") == 0)
            continue;
        const std::string path = base + "\\" + entry.cFileName;
        const DWORD attributes = entry.dwFileAttributes;
        bool removed = true;
        if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
            removed = RemoveLink(path, attributes);  // the link, not what it points to
        } else if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
            const std::string inside = DeleteFolderTree(path.c_str());
            removed = RemoveDirectoryA(path.c_str());
            if (!inside.empty() && failed.empty())
                failed = inside;
        } else if (std::find(keep.begin(), keep.end(), entry.cFileName) == keep.end()) {
            removed = DeleteFileA(path.c_str());
        }
        if (!removed && failed.empty())
            failed = path;
    } while (FindNextFileA(find, &entry));
    FindClose(find);
    return failed;
}
