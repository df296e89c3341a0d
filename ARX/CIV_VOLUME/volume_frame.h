#pragma once
// Module-wide pieces of CIV_VOLUME: the command group, the station text of
// the drawing pages, the token splitter of the material string, the help
// topics, the plug-in's resources and the slots of the Civil document and
// database that a procedure command fills for its time.

#include "civil/aecc_interfaces.h"
#include "win/mfc.h"
#include "win/ui.h"

constexpr const wchar_t* kVolumeCommandGroup = L"KELUA_";

// Procedure codes.
constexpr int kProcedure21003 = 3;
constexpr int kProcedure21013 = 13;
constexpr int kProcedure21033 = 33;

// "k+mmm.mmm" of the station to three decimals; "-k-mmm.mmm" below 0.
CString FormatStation(double station);

// Splits at any of the separator characters: tokens trimmed of blanks, the
// rest after the last separator always a token, even when empty.
void SplitTokens(CString text, CString separators, CStringArray& tokens);

// The help topic of a procedure (3, 13, 33) and its Help button.
const wchar_t* ProcedureHelpTopic(int procedure);
void ShowProcedureHelp(HWND owner, int procedure);

// The plug-in's resource module (civ_volume.rc), registered on first use.
HINSTANCE VolumeResourceHandle();

// Makes the plug-in's resources current for the life of the object.
class VolumeResourceScope {
public:
    VolumeResourceScope();
    ~VolumeResourceScope();
    VolumeResourceScope(const VolumeResourceScope&) = delete;
    VolumeResourceScope& operator=(const VolumeResourceScope&) = delete;
};

// The host's main window as parent of the plug-in's dialogs.
CWnd* VolumeMainWindow();

// Borrowed for the time of a command: nobody releases through them.
IAeccDocument* VolumeDocument();
IAeccDatabase* VolumeDatabase();
void SetVolumeDocument(IAeccDocument* document, IAeccDatabase* database);
