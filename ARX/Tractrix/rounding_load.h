#pragma once
// A rounding read back from the drawing, and the lists the settings sheet
// offers.

#include "acad/resbuf.h"
#include "rounding.h"
#include "win/mfc.h"

// Loads the rounding that the entity (its main element or any of its
// sub-entities) belongs to into a new object of its arc count (the caller
// deletes it): the arc count 1 to 3, or 0 when the entity is no loadable
// rounding (a message says why), or -1 when a stored value is none the
// rounding is built from (named on the command line with its key).
int LoadRounding(ads_name entity, keluaZaokrozitev** out);

// A new rounding of that many arcs (null for another count).
keluaZaokrozitev* NewRounding(int arcs, int asPolyline);

// Site tree, alignment style and label style set names of the drawing;
// nothing is touched without a civil connection.
void CollectAlignmentStyles(CPtrArray* sites, CStringArray* styles, CStringArray* labelStyles);
