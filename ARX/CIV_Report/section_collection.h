#pragma once
// The sample lines of a sample-line group with their stations and vertices,
// and a surface sampled along them with signed offsets.

#include "civil/aecc_interfaces.h"
#include "report_records.h"
#include "win/atlcom.h"

using SectionList = CTypedPtrArray<CPtrArray, tsl*>;

// Empties list and fills it with the group's sample lines in station order
// (of two lines at one station the first read stays). The site follows
// IsSitelessName. Returns 0; nothing found leaves the list empty.
int CollectSections(CComPtr<IAeccDocument> document, CComPtr<IAeccDatabase> database, CString site,
                    CString alignment, CString group, SectionList& list);

// The section of the named surface along one sample line: 1, or 0 with the
// lists untouched when the drawing has no such surface.
int CollectSectionPoints(CComPtr<IAeccDocument> document, CString surface, tsl& line);

void CollectAllSectionPoints(CComPtr<IAeccDocument> document, SectionList& list, CString surface);
