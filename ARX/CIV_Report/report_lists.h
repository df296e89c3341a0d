#pragma once
// The alignment and point-group lists of the report dialogs. Document and
// database are counted references taken by value: the callee gives them back.

#include "civil/aecc_interfaces.h"
#include "report_records.h"
#include "win/atlcom.h"

// Siteless alignments first, then each site's, each with its sample-line
// groups. Returns 0.
int ListAlignments(CComPtr<IAeccDocument> document, CComPtr<IAeccDatabase> database,
                   CTypedPtrArray<CPtrArray, talignment2*>& list);

// The drawing's point groups with their point counts, then the entry of the
// picked points (message 226, count 0). Returns 1.
int ListPointGroups(CComPtr<IAeccDocument> document, CComPtr<IAeccDatabase> database,
                    CTypedPtrArray<CPtrArray, tptgroup*>& list);
