#pragma once
// Plug-in-wide state of the widenings and the small drawing helpers that
// the widening and bus-stop code shares.

#include "acad/dbid.h"
#include "acad/gearrays.h"
#include "win/mfc.h"
#include "win/ui.h"

constexpr const wchar_t* kWideningCommandGroup = L"KELUA_";
constexpr const wchar_t* kVehicleFileName = L"c3d_busbay.xml";

// 1 when the last command start could reach the civil layer.
extern int g_wideningCivilAvailable;
// 0 while the plug-in writes widenings itself, so no rebuild follows.
extern int g_wideningReactorsEnabled;

// The availability test every command runs first; returns the new flag.
int RefreshCivilAvailable();
// Sets the flag when the civil layer can be reached now; never clears it.
void RefreshCivilAvailableQuietly();

// New open polyline in model space through the points (z = bulge). A colour
// index of 255 or more keeps the default colour. Null id on failure.
AcDbObjectId CreateModelSpacePolyline(const AcGePoint3dArray& points, const wchar_t* layer, int colorIndex);

// The id part of the first "KELUA_AK_<id>" dictionary whose NAME is the
// axis name; empty when none.
CString FindAxisDictionary(const CString& axisName);

// Clears the reactors-enabled flag for the life of the object and sets it to
// 1 afterwards, also when the work in between throws.
class ReactorsOffScope {
public:
    ReactorsOffScope() { g_wideningReactorsEnabled = 0; }
    ~ReactorsOffScope() { g_wideningReactorsEnabled = 1; }
    ReactorsOffScope(const ReactorsOffScope&) = delete;
    ReactorsOffScope& operator=(const ReactorsOffScope&) = delete;
};

// Full path of "c3d_busbay.xml" where its name stands first on the support
// path (support_file.h: whatever stands there), else the bare name.
CString GetVehicleFilePath();

// Appends the layer names of the current drawing (table order, erased ones
// skipped); their count, 0 when the table cannot be opened.
int ListLayers(CStringArray& names);

// The plug-in's resources current on the document manager for the life of
// the object (also when the dialog code throws).
class WideningResourceScope {
public:
    WideningResourceScope();
    ~WideningResourceScope();
    WideningResourceScope(const WideningResourceScope&) = delete;
    WideningResourceScope& operator=(const WideningResourceScope&) = delete;
};

HINSTANCE WideningResourceHandle();

// The host's main window as parent of the dialogs.
CWnd* WideningMainWindow();
