#pragma once
// A rounding read back from the drawing, and the lists the settings sheet
// offers.

#include "acad/resbuf.h"
#include "rounding.h"
#include "stored_handle.h"
#include "win/mfc.h"

// Loads the rounding that the entity (its main element or any of its
// sub-entities) belongs to into a new object of its arc count (the caller
// deletes it): the arc count 1 to 3, or 0 when the entity is no loadable
// rounding (a message says why), or -1 when a stored value is none the
// rounding is built from (named on the command line with its key).
int LoadRounding(ads_name entity, keluaZaokrozitev** out);

// What a rounding expects of an entity its main element lists in SUB_ELEM:
// the mark MAIN_ELEM naming it, or for a corner hatch drawn before the hatch
// carried one, a hatch of the rounding's hatch layer without extended data.
HandleExpectation RoundingSubEntity(const AcDbHandle& main, const CString& hatchLayer);

// The first edge key of the rounding of main whose handle text is no edge it
// follows (missing, an edge without the roundings' notifier, another kind,
// the rounding itself, the other edge): "<KEY> \"<value>\": <reason>" or
// "<KEY>: fehlt"; empty when both are edges, or one of them was erased since
// the drawing was opened (the rebuild names the rounding left on it).
CString StoredEdgeFault(AcDbObjectId main, const CString& input, const CString& output);

// A new rounding of that many arcs (null for another count).
keluaZaokrozitev* NewRounding(int arcs, int asPolyline);

// Site tree, alignment style and label style set names of the drawing;
// nothing is touched without a civil connection.
void CollectAlignmentStyles(CPtrArray* sites, CStringArray* styles, CStringArray* labelStyles);
