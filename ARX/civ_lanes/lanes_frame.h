#pragma once
// Module-wide state of civ_lanes: the reactors-enabled flag, the module's
// resources and the product information.

#include "win/mfc.h"
#include "win/ui.h"

constexpr const wchar_t* kLanesCommandGroup = L"C3D_";
constexpr const wchar_t* kProductName = L"AutoCAD Vantor 2011";
constexpr const wchar_t* kProductVersion = L"3.8.1.1";

// 1: the plug-in's persistent reactors react; 0: every notification returns
// at once. 1 from load to unload; not stored in the drawing.
int LanesReactorsEnabled();
void SetLanesReactorsEnabled(int value);

// Switches the flag for the life of the object and then restores what it
// was before, so that nested users (a reactor inside a command, a command
// after enableLanesReactor(0)) leave the caller's setting as they found it.
class ReactorsFlagScope {
public:
    explicit ReactorsFlagScope(int value);
    ~ReactorsFlagScope();
    ReactorsFlagScope(const ReactorsFlagScope&) = delete;
    ReactorsFlagScope& operator=(const ReactorsFlagScope&) = delete;

private:
    int m_previous;
};

// Makes the plug-in's resources current on the document manager for the
// life of the object.
class LanesResourceScope {
public:
    LanesResourceScope();
    ~LanesResourceScope();
    LanesResourceScope(const LanesResourceScope&) = delete;
    LanesResourceScope& operator=(const LanesResourceScope&) = delete;
};

// The host's main window as an MFC parent of the plug-in's dialogs.
CWnd* LanesMainWindow();
