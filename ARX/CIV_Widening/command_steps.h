#pragma once
// Steps the widening and the bus-stop command share: the output settings
// with the drawing's lists, the output of an existing main element, the
// base pick and the placement drag.

#include "acad/dbid.h"
#include "picked_curve.h"
#include "widening_records.h"
#include "win/mfc.h"

// The output settings of one command run with the arrays they point at;
// frees the site tree at its end.
struct CommandOutput {
    CommandOutput();
    ~CommandOutput();
    CommandOutput(const CommandOutput&) = delete;
    CommandOutput& operator=(const CommandOutput&) = delete;

    toutputsettings settings;
    CPtrArray sites;
    CStringArray layers, alignmentStyles, alignmentLabelSets, featureLineStyles;
    bool sitesLoaded = false;
};

// Fills the layer list and, with the civil layer, the style lists, the
// drawing's defaults and the site tree. False when the civil connection was
// expected and failed (the flag is then cleared).
bool PrepareCommandOutput(CommandOutput& output);

// The output of an existing main element: a polyline's layer; an
// alignment's name, site (noSite when it has none), style and layer; a
// feature line's name and style.
void FollowMainElement(AcDbObjectId element, CommandOutput& output, const CString& noSite);

// The object of a hexadecimal handle text of the working drawing; null when
// none or erased.
AcDbObjectId ObjectOfHandleText(const wchar_t* handleText);

enum class BasePick { Picked, Nothing, Refused };

// One pick of a base with the document locked for write (and unlocked on
// every way out). speed, when given, receives the first design speed of the
// base's alignment rounded, or stays as it was. A curve the widening cannot
// be drawn on (its kind, not in plan, no path) is refused at once, refusal
// receiving what and why.
BasePick PickBase(const CString& prompt, AcDbObjectId& base, double* speed, PickedCurveCheck* refusal);

// The refusal's box: the command's format for a kind it does not take, a
// curve not in plan or one without path, each naming the curve (its "%s").
void ShowBaseRefusal(const PickedCurveCheck& refusal, const CString& wrongKind, const CString& notInPlan,
                     const CString& noPath);

// Runs the placement jig on base with a copy of record in the mode; true
// with the jig's record in placed when a point was accepted.
bool DragPlacement(AcDbObjectId base, const twidening& record, int mode, twidening& placed);

// Lets the user pick an entity; its handle text, empty when nothing.
CString PickEntityHandle();
// The entity picked for an edit as a refusal names it ("TEXT 2A"); the
// handle as given when it is none of the drawing's.
CString EditedName(AcDbObjectId element, const wchar_t* handleText);

// Stores nothing; prints the base's handle as the host prints handles.
void PrintHandleOf(AcDbObjectId id);
