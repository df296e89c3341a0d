#pragma once
// The national standards the lanes know: each has its curve-widening rule,
// and all but "CZ" their vehicles and a reference sheet. The one list that
// the settings check and the reference sheet take.

#include "win/mfc.h"

struct LaneStandard {
    const wchar_t* code;
    bool sheet;  // a reference sheet IDB_KELUC3D_<code> is shipped
};

extern const LaneStandard kLaneStandards[11];

// True when code is one of kLaneStandards, compared case-sensitively.
bool IsLaneStandard(const CString& code);

// The codes of kLaneStandards as a list for a message: "A, DEU, ...".
CString LaneStandardList();
