#pragma once
// Empties a folder, its sub-folders first. A symbolic link (or junction) is
// removed as an entry and never entered, so nothing outside the tree goes.

void DeleteFolderTree(const char* folder);
