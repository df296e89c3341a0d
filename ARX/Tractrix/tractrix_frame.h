#pragma once
// Module-wide state of Tractrix: the reactors-enabled flag, the module's
// resources, the main window and the screen refresh after a rebuild.

#include "acad/actrans.h"
#include "win/mfc.h"
#include "win/ui.h"

constexpr const wchar_t* kTractrixCommandGroup = L"KELUA";

// 1: the notifier rebuilds roundings; 0: it ignores every notification.
// 1 from load to unload, 0 while the plug-in itself writes to edges and
// roundings.
int TractrixReactorsEnabled();
void SetTractrixReactorsEnabled(int value);

// Sets the flag for the life of the object and then puts back what it was,
// so a drawing nested in a rebuild does not re-arm the rebuild around it.
class TractrixReactorsScope {
public:
    explicit TractrixReactorsScope(int value);
    ~TractrixReactorsScope();
    TractrixReactorsScope(const TractrixReactorsScope&) = delete;
    TractrixReactorsScope& operator=(const TractrixReactorsScope&) = delete;

private:
    int m_previous;
};

// The plug-in's resources current on the document manager for the life of
// the object (also when a command body throws).
class TractrixResourceScope {
public:
    TractrixResourceScope();
    ~TractrixResourceScope();
    TractrixResourceScope(const TractrixResourceScope&) = delete;
    TractrixResourceScope& operator=(const TractrixResourceScope&) = delete;
};

HINSTANCE TractrixResourceHandle();

// The host's main window as parent of the settings sheet.
CWnd* TractrixMainWindow();

// The current document's transaction manager, or null without a document.
AcTransactionManager* GetCurDocTransactionManager();

// Draws the queued graphics and redraws the screen.
void RefreshScreen();
