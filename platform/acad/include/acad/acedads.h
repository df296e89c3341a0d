#pragma once
// Editor functions of the host: file search, alerts, scripted user input,
// selection sets, loaded applications, status-bar progress, LISP functions.
//
// Headless, every prompt takes its answer from the scripted input
// (vantor::host::setInput, or the lines of a vantor script): the prompt is
// printed on the command line, then the answer. Answers:
//   x,y or x,y,z        a point          12.5            a number
//   #1F                 the entity with handle 1F (entity picks and selections;
//                       "#1F x,y" also gives the pick point)
//   #1F #20 ...         a selection of several entities
//   a word              a keyword (abbreviations and any case), or text
//   (empty line)        Enter           *cancel*        Escape
// An answer that does not fit the prompt is recorded (inputErrors) and the
// prompt answers RTCAN; with no answer left, prompts answer RTCAN too.

#include <cstddef>

#include "acad/adesk.h"
#include "acad/adscodes.h"
#include "acad/errorstatus.h"
#include "acad/dbopen.h"
#include "acad/resbuf.h"
#include "win/types.h"

// ---- Files and messages
// Looks a file up: an absolute name, or a relative one with a folder part, as
// it stands; a bare name in the current drawing's folder, then in each folder
// of the support path (names compared without regard to case, as the host's
// file system does). Writes the full path into result (nBufLen characters
// including the terminator). RTNORM when found, RTERROR when not found or the
// buffer is too small.
int acedFindFile(const ACHAR* fname, ACHAR* result, size_t nBufLen = 260);

// Shows a modal alert; headless it is recorded and printed on the command line.
int acedAlert(const ACHAR* message);

// ---- Input control (acedInitGet bits; they apply to the next input call only)
constexpr int RSG_NONULL = 0x0001;  // Enter is not allowed
constexpr int RSG_NOZERO = 0x0002;
constexpr int RSG_NONEG = 0x0004;
constexpr int RSG_NOLIM = 0x0008;
constexpr int RSG_GETZ = 0x0010;
constexpr int RSG_DASH = 0x0020;
constexpr int RSG_2D = 0x0040;
constexpr int RSG_OTHER = 0x0080;  // any text is taken as a keyword (RTKWORD)
constexpr int RSG_DDISTFIRST = 0x0100;
constexpr int RSG_TRACKUCS = 0x0200;
constexpr int RSG_NOORTHOZ = 0x0400;
constexpr int RSG_NOOSNAP = 0x0800;
constexpr int RSG_NODDIST = 0x1000;

// Keywords separated by blanks; "local ... _ global ..." gives global names
// for the local ones. Capital letters of a keyword are its shortcut.
int acedInitGet(int val, const ACHAR* kwl);

// Points: RTNORM, RTNONE (Enter), RTCAN, RTKWORD (read it with acedGetInput).
int acedGetPoint(const ads_point pt, const ACHAR* prompt, ads_point result);
int acedGetCorner(const ads_point pt, const ACHAR* prompt, ads_point result);
// A number, or a point: the distance from pt (a base point is needed).
int acedGetDist(const ads_point pt, const ACHAR* prompt, ads_real* result);
// Degrees counter-clockwise from the x axis, answered in radians; or a
// point: the direction from pt.
int acedGetAngle(const ads_point pt, const ACHAR* prompt, ads_real* result);
int acedGetReal(const ACHAR* prompt, ads_real* result);
int acedGetInt(const ACHAR* prompt, int* result);
// cronly 0: the answer ends at its first blank, as a space ends it in the
// host; otherwise the whole line. result holds bufLen characters (default
// 133, the host's limit of 132 characters).
int acedGetString(int cronly, const ACHAR* prompt, ACHAR* result, size_t bufLen = 133);
// A keyword of the preceding acedInitGet, answered by its full (global) name;
// Enter gives RTNONE and an empty result unless RSG_NONULL.
int acedGetKword(const ACHAR* prompt, ACHAR* result, size_t bufLen = 133);
// The keyword or text of the latest RTKWORD answer.
int acedGetInput(ACHAR* str, size_t bufLen = 133);

// ---- Entities and selection sets
// RTNORM with the entity and the pick point; RTERROR when nothing was picked
// (Enter, a point that hits nothing, an unknown or erased handle); RTCAN.
int acedEntSel(const ACHAR* prompt, ads_name entres, ads_point ptres);
// str: null (select objects), "X" (whole drawing), "I" (the pick-first set),
// "L" (last entity), ":S" / "_:S" single selection, ":$" prompts in pt1 (two
// strings: select, remove), combinations such as "_:S:$". The filter list
// (group 0 entity types, 8 layers, 62 colours, -3 with 1001 extended-data
// applications, -4 logical groups "<OR" "OR>" "<AND" "AND>" "<NOT" "NOT>"
// "<XOR" "XOR>"; names with * and ? wild cards, comma lists) applies to all
// of them. RTNORM with a new set; RTERROR when nothing was selected (also
// Enter); RTCAN.
int acedSSGet(const ACHAR* str, const void* pt1, const void* pt2, const resbuf* filter, ads_name ss);
int acedSSFree(const ads_name sname);
int acedSSLength(const ads_name sname, Adesk::Int32* len);
int acedSSName(const ads_name ss, Adesk::Int32 i, ads_name entres);
// Adds ename to sname (a new set when sname is null; result names the set).
int acedSSAdd(const ads_name ename, const ads_name sname, ads_name result);
int acedSSDel(const ads_name ename, const ads_name ss);
// The pick-first set (a new selection set in pset, or RTNORM with a null
// name when it is empty); acedSSSetFirst makes a set the pick-first set.
int acedSSGetFirst(resbuf** gset, resbuf** pset);
int acedSSSetFirst(const ads_name pset, const ads_name unused);

// ---- Windows
// The host's main window, parent of plug-in dialogs. Headless it is the
// desktop window of the Windows layer (null), which dialogs accept as owner.
HWND adsw_acadMainWnd();
// The host's colour-index dialog: answered by the dialog driver ("[color 3]",
// "[color cancel]"); on OK nColor takes the chosen index and the result is
// true, on Cancel nColor stays.
Adesk::Boolean acedSetColorDialog(int& nColor, Adesk::Boolean bAllowMetaColor, int nCurLayerColor);

// ---- Applications
// A new chain of RTSTR items, one per loaded application (free with acutRelRb).
resbuf* acedArxLoaded();

// ---- Status bar and display
int acedSetStatusBarProgressMeter(const ACHAR* label, int minPos, int maxPos);
int acedSetStatusBarProgressMeterPos(int pos);
void acedRestoreStatusBar();
// Nothing is drawn headless: regenerations and redraws are recorded
// (vantor::host::displayEvents).
int ads_regen();
// ent null: the whole screen. RTERROR for a mode outside 1..4 or an entity name that
// names no entity.
int acedRedraw(const ads_name ent, int mode);
// Converts a point (disp 0) or a displacement (disp non-zero) between coordinate
// systems given as RTSHORT codes: 0 world, 1 user (the world here), 2 display of the
// current view. RTERROR for other systems.
int acedTrans(const ads_point pt, const resbuf* from, const resbuf* to, int disp, ads_point result);

// ---- LISP functions
// Defines a LISP function name with a function code for the module whose
// entry point is running; calls arrive as kInvkSubrMsg with acedGetFunCode,
// or go straight to a function given with acedRegFunc.
int acedDefun(const ACHAR* sname, int funcno);
int acedUndef(const ACHAR* sname, int funcno);
int acedRegFunc(int (*fhdl)(), int fcode);
int acedGetFunCode();
// The arguments of the current call (owned by the host).
resbuf* acedGetArgs();
int acedRetReal(ads_real value);
int acedRetInt(int value);
int acedRetStr(const ACHAR* s);
int acedRetNil();
int acedRetT();
int acedRetVoid();
int acedRetPoint(const ads_point pt);
int acedRetName(const ads_name aname, int type);
int acedRetList(const resbuf* rbuf);
