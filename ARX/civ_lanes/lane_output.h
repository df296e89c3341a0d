#pragma once
// Lane boundaries of one alignment as drawing objects: polylines or lane
// alignments ("base - lane"), tagged, the outermost of each side watched by
// the lane-hatch reactor, and the roadway hatched.

#include "acad/dbid.h"
#include "alignment_elements.h"
#include "civil/aecc_alignments.h"
#include "widening_record.h"

// previous: one id per boundary (left lanes outward, then right lanes
// outward) to be updated in place; a boundary without one (null, or beyond
// the list) is drawn anew. nameBase null or empty draws
// polylines. Returns the number of boundaries handled (left + right lanes).
int DrawLanes(IAeccAlignment* base, const TaxelArray* elements, double startStation, double direction,
              const CStringArray* leftLanes, const CStringArray* rightLanes, const TrazArray* widenings,
              CString leftLayer, CString rightLayer, const AcDbObjectIdArray* previous, const wchar_t* siteName,
              const wchar_t* nameBase, const wchar_t* style, const wchar_t* labelSet, bool hatch,
              int hatchColor, const wchar_t* hatchLayer);

// The lane alignment's name for a lane: "base - lane".
CString LaneAlignmentName(const CString& nameBase, const CString& laneName);
