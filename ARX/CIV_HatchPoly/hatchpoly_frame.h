#pragma once
// Module-wide state of CIV_HatchPoly: the one hatch object that every
// command, the settings dialog and the reactor share, the module's resources
// and the parent window of its dialogs.

#include "hatch_poly.h"
#include "win/mfc.h"
#include "win/ui.h"

constexpr const wchar_t* kHatchCommandGroup = L"C3D";
// Name of the hatch object and prefix of its records in the drawing.
constexpr const wchar_t* kHatchName = L"CIV_HATCHPOLY";

// Lives from the module's load to its unload; fields carry over from one
// command to the next.
CHatchPoly& TheHatch();

// The plug-in's resources current on the document manager for the life of
// the object.
class HatchResourceScope {
public:
    HatchResourceScope();
    ~HatchResourceScope();
    HatchResourceScope(const HatchResourceScope&) = delete;
    HatchResourceScope& operator=(const HatchResourceScope&) = delete;
};

HINSTANCE HatchResourceHandle();

// The host's main window as parent of the settings dialog.
CWnd* HatchMainWindow();

// Queued graphics drawn and the screen redrawn, after a build.
void FlushAndRedraw();
