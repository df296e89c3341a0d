/*
 * Empties a folder entry by entry and goes on after a failure, so that as much as possible is
 * removed while the first failure is the one reported. Sub-folders are emptied by recursion and
 * then removed; the folder given at the start stays.
 */
#include "delete_folder_tree.h"

#include <algorithm>
#include <cstring>

#include "last_error_text.h"
#include "win/files.h"
#include "win/replacing_file.h"

// A link to a folder is itself a folder entry and needs the folder call; other links go as files.
bool RemoveLink(const std::string& path, unsigned long attributes)
{
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? RemoveDirectoryA(path.c_str()) : DeleteFileA(path.c_str());
}

std::string DeleteFolderTree(const char* folder, const std::vector<std::string>& keep, std::wstring* reason)
{
    const std::string base(folder ? folder : "");
    const DWORD own = GetFileAttributesA(base.c_str());
    // A missing folder, a link or a plain file is left alone and counts as no failure.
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
        // Names must match exactly, case included. A real folder that bears a kept name is still
        // removed.
        const bool kept = (!(attributes & FILE_ATTRIBUTE_DIRECTORY) || (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) &&
                          std::find(keep.begin(), keep.end(), entry.cFileName) != keep.end();
        bool removed = true;
        // Another run updating the deployment stages its files here: they
        // are its own, and this run gives way, naming it.
        if (const int other = vantor::win::OtherLiveWriterOf(entry.cFileName)) {
            if (failed.empty()) {
                failed = path;
                if (reason)
                    *reason = L"another run of the set-up program (process " + std::to_wstring(other) +
                              L") is updating this deployment";
            }
            continue;
        }
        if (kept) {
            // replaced in the commit, a link as a link
        } else if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
            removed = RemoveLink(path, attributes);  // the link, not what it points to
        } else if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
            // The keep list is not handed down, so a setup.exe in a sub-folder goes. The reason is
            // handed down only while nothing has failed, so a later failure cannot overwrite the
            // first one's text.
            const std::string inside = DeleteFolderTree(path.c_str(), {}, failed.empty() ? reason : nullptr);
            if (!inside.empty() && failed.empty())
                failed = inside;
            // Fails when something is left inside; the entry named by the recursion then stays the
            // one reported.
            removed = RemoveDirectoryA(path.c_str());
        } else {
            removed = DeleteFileA(path.c_str());
        }
        // The reason is read right after the failed call, before another call can change the last
        // error.
        if (!removed && failed.empty()) {
            failed = path;
            if (reason)
                *reason = LastErrorText();
        }
    } while (FindNextFileA(find, &entry));
    FindClose(find);
    return failed;
}
