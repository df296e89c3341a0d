#pragma once
// Empties a folder, its sub-folders first. A symbolic link (or junction) is
// removed as an entry and never entered, so nothing outside the tree goes.

#include <string>
#include <vector>

// Files and links of the folder itself named in keep (not folders) stay, and
// so do the files another living run is writing (it is named as the
// reason). Returns the first entry that could not be removed, its reason in
// *reason; empty when everything else went.
std::string DeleteFolderTree(const char* folder, const std::vector<std::string>& keep = {},
                             std::wstring* reason = nullptr);

// Removes a link itself, whatever it points to (or whether that exists).
bool RemoveLink(const std::string& path, unsigned long attributes);
