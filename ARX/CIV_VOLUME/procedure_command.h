#pragma once
// The REB procedure commands: the tab dialog, then a drawing run (sections
// from the drawing, record files and listing) or a REB-file run (records
// read back, listing only).

#include <functional>

#include "drawing_selection.h"
#include "win/mfc.h"
#include "win/ui.h"

// What the procedure's tab dialog hands the command after it has ended.
struct ProcedureChoices {
    int page = 0;  // 0 drawing page, 1 REB-file page
    // Drawing page.
    CString site;
    CString alignment;
    double kwx = 0, kwy = 0, kwz = 0, kwf = 0, koay = 0, koaz = 0, koel = 0;
    int kwrw = 0;
    CString materials;
    DrawingSelection selection;
    CString volName;
    CString combinedName;
    CString baseName;  // of the separate files
    // REB-file page: a combined file, or the four files (DA50, the control
    // records DA51/DA67, the positions DA53/DA68, the points DA54/DA66).
    CString rebCombined;
    CString rebDA50;
    CString rebControl;
    CString rebPositions;
    CString rebPoints;
    CString rebVolName;
};

// Runs the procedure's tab dialog modally over parent and fills the
// choices; IDOK when the user confirmed.
using ProcedureDialogRunner = std::function<INT_PTR(int procedure, CWnd* parent,
                                                    ProcedureChoices& choices)>;
// The tab dialogs install themselves here; without one a command shows
// nothing and runs nothing.
void SetProcedureDialogRunner(ProcedureDialogRunner runner);

// The whole command of procedure 3, 13 or 33.
void RunProcedureCommand(int procedure);

// The two runs after OK; each owns and frees its records.
void RunDrawingProcedure(int procedure, const ProcedureChoices& choices);
void RunRebFileProcedure(int procedure, const ProcedureChoices& choices);
