#pragma once
// The short line or arc the floating construction draws ahead of a leading
// spiral, which the host attaches only to an entity before it. It is not
// part of the axis: the export leaves it out.

#include "civil/aecc_interfaces.h"
#include "spiral_lead_in.h"

namespace civreb {

constexpr double kLeadIn = leadin::kLength;

// Records on the alignment which of its entities is the lead-in (0: none).
void MarkLeadIn(IAeccAlignment* alignment, long entity);

// The lead-in that starts the alignment: the entity its mark names, as
// long as it still starts the alignment and is 0.003 long. An alignment
// without the mark (drawn before the mark was kept, or not by the import)
// is taken to start with one when its first entity is a line or arc of
// 0.003 carrying a spiral alone, just as the import drew it; recognised
// so tells the caller. 0 when the alignment starts with an element of the
// axis.
struct LeadIn {
    double length = 0.0;
    bool byShape = false;
};
LeadIn LeadInOf(IAeccAlignment* alignment);

}  // namespace civreb
