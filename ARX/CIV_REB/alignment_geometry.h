#pragma once
// An alignment's entities read in station order as axis elements.

#include "civil/aecc_interfaces.h"
#include "reb/records.h"

namespace civreb {

// Fills elements from the named alignment (site "" or "*...": no site) and
// sets station to its starting station. Returns the number of entities taken
// in order, 0 when the alignment is missing or empty, or -(i+1) when element
// i is a spiral without a usable arc radius or turn.
int readAlignmentGeometry(const wchar_t* site, const wchar_t* alignment, double* station,
                          reb::ElementArray& elements);

// Readers of one line, arc or spiral; 1 when an element was appended, 0 when
// it was too short to keep.
int readTangentElement(IAeccAlignmentSubEntity* entity, reb::ElementArray& elements);
int readArcElement(IAeccAlignmentSubEntity* entity, reb::ElementArray& elements);
int readSpiralElement(IAeccAlignmentSubEntity* entity, reb::ElementArray& elements);
int readEnteringSpiral(IAeccAlignmentSubEntity* entity, reb::ElementArray& elements);
int readLeavingSpiral(IAeccAlignmentSubEntity* entity, reb::ElementArray& elements);

}  // namespace civreb
