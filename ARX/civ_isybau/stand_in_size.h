#pragma once
// The size an import drew for a pipe whose own size the catalog lacks (a
// stand-in), kept on the pipe beside its record, so that an export writes
// the record's size back while the pipe still has the stand-in's.

#include "civil/aecc_pipes.h"

namespace isybau {

// Keeps the pipe's present inner width (or diameter) and height as the
// stand-in for its record's size.
void KeepStandInSize(IAeccPipe* pipe);

// Whether the pipe still has the stand-in size its import kept (within a
// tenth of a millimetre); false for a pipe without one, also one drawn before
// such sizes were kept.
bool HasStandInSize(IAeccPipe* pipe);

}  // namespace isybau
