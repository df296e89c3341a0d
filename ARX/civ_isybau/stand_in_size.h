#pragma once
// The size an import drew for a pipe or structure whose own size the catalog
// lacks (a stand-in), kept on it beside its record, so that an export writes
// the record's size back while it still has the stand-in's.

#include "civil/aecc_pipes.h"
#include "win/mfc.h"

namespace isybau {

// Keeps the pipe's present inner width (or diameter) and height as the
// stand-in for its record's size.
void KeepStandInSize(IAeccPipe* pipe);
// The same for a structure: inner width (or diameter) and length.
void KeepStandInSize(IAeccStructure* structure);

// Whether the pipe still has the stand-in size its import kept (within a
// tenth of a millimetre); false for a pipe without one, also one drawn before
// such sizes were kept.
bool HasStandInSize(IAeccPipe* pipe);
bool HasStandInSize(IAeccStructure* structure);

// The sump a structure kept for a record that gave none, kept the same way:
// the export leaves the field blank while the structure still has it.
void KeepStandInSump(IAeccStructure* structure);
bool HasStandInSump(IAeccStructure* structure);
// What the import drew of a field it does not read: a pipe's plan length,
// and the number of pipes at a structure in the file it was read from. The
// export writes the field back as filed while the drawing holds the same.
void KeepImportedLength(IAeccPipe* pipe);
bool HasImportedLength(IAeccPipe* pipe);
void KeepImportedPipeCount(IAeccStructure* structure, long count);
// The kept number, or -1 when none was kept.
long ImportedPipeCount(IAeccStructure* structure);

// The profile, size (millimetres) and material code a pipe's file gave it.
struct FiledPipe {
    int profile = 0;
    double height = 0.0;
    double width = 0.0;  // the height's for a record that left it 0
    CString material;
    CString ends[2];  // a lateral's start and end point names
};

// What the pipe's record of the other type says, for an export writing it
// into a record type it was not read with: a main pipe's "KH" record when
// mainRecord, else a lateral's "AL" record (always a circle). False when the
// pipe carries no such record.
bool FiledPipeOf(IAeccPipe* pipe, bool mainRecord, FiledPipe& filed);

}  // namespace isybau
