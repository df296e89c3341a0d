#pragma once
// Module-wide state of CIV_Islands: whether civil objects can be reached,
// which pages the island dialog enables, and the module's resources around
// its dialog.

#include "win/mfc.h"
#include "win/ui.h"

constexpr const wchar_t* kIslandsCommandGroup = L"c3d_";

// 1 when civil objects can be reached (refreshed by every command), else 0.
int IslandsCivilAvailable();
void SetIslandsCivilAvailable(int value);

// Asks the civil connection and gives it back at once; the flag says what
// it found. Always true, so every command goes on.
bool CheckCivil3D();

// One flag per page (island types 1 to 4), set by the dialog loop before
// the dialog is built and read by the sheet when it starts.
bool IslandPageEnabled(int page);
void SetIslandPagesEnabled(int mode, int islandType);

// The plug-in's resource module, current on the document manager for the
// life of the object (also when the dialog code throws).
class IslandsResourceScope {
public:
    IslandsResourceScope();
    ~IslandsResourceScope();
    IslandsResourceScope(const IslandsResourceScope&) = delete;
    IslandsResourceScope& operator=(const IslandsResourceScope&) = delete;
};

HINSTANCE IslandsResourceHandle();

// The host's main window as parent of the island dialog.
CWnd* IslandsMainWindow();
