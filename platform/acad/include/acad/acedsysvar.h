#pragma once
// System variables of the host: per-drawing ones kept in the working database's header
// (USERI1-5, USERR1-5, LIMMIN, LIMMAX, GRIDUNIT, SNAPANG, ANGBASE, TEXTSIZE, SORTENTS,
// TILEMODE) and those of its current view (VIEWDIR, TARGET, VIEWCTR, VIEWSIZE, VIEWTWIST,
// LENSLENGTH, FRONTZ, BACKZ, VIEWMODE: read-only, set by acedSetCurrentView; CVPORT).
#include "acad/resbuf.h"

// RTNORM with the value (RTSHORT, RTREAL, RTPOINT or RT3DPOINT); RTERROR for an unknown name or no drawing.
int acedGetVar(const ACHAR* sym, resbuf* result);
// RTNORM when set; RTERROR for an unknown name, a value of the wrong type, or no drawing.
int acedSetVar(const ACHAR* sym, const resbuf* value);
