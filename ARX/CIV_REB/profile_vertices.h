#pragma once
// A profile's points of intersection read for the grade-line export.

#include "civil/aecc_interfaces.h"
#include "reb/records.h"

namespace civreb {

// Fills vertices with the PVIs of the named profile in the host's order
// (first and last flagged -1, the curve radius as the host reports it);
// returns their number, 0 when the site, alignment or profile is not found.
// A site name that is empty or begins with "*" means no site.
int ReadProfileVerticals(const wchar_t* site, const wchar_t* alignment, const wchar_t* profile,
                         int& isDesign, reb::VertexArray& vertices);

// The alignment of that site and name: a new reference, or null.
IAeccAlignment* FindAlignment(const wchar_t* site, const wchar_t* alignment);

}  // namespace civreb
