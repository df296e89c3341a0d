#pragma once
// Civil styles and sites chosen by name for the objects the plug-in makes.

#include "civil/aecc_interfaces.h"

namespace civreb {

// The position of the style named name, else of the one named "Standard",
// else 0.
long ChooseStyle(IAeccStyles* styles, const wchar_t* name);
// The style object at that position as a VARIANT (VT_DISPATCH), empty when
// there is none; the caller clears it.
VARIANT StyleObject(IAeccStyles* styles, long position);
// A point as the automation takes it: three doubles (x, y, z).
VARIANT PointVariant(double x, double y, double z = 0.0);

// The alignment collection of the named site (added when the drawing lacks
// it), or of the siteless alignments for "" and "*...": a new reference.
IAeccAlignments* TargetAlignments(const wchar_t* site);

// A new alignment in the target collection with its style and label set
// chosen by name and its start station set; null when refused.
IAeccAlignment* AddAlignment(const wchar_t* site, const wchar_t* name, const wchar_t* style,
                             const wchar_t* labelSet, double startStation, const wchar_t* layer);

}  // namespace civreb
