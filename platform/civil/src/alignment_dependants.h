// What stands on an alignment goes with it: its profiles, profile views and
// sample-line groups (with their lines) are erased when it is, each named on
// the command line; UNDO brings them back with it.
#pragma once

class AcDbDatabase;

namespace vantor::civil::detail {

// Called for each drawing that holds an alignment (appended or read); once
// per drawing is enough.
void followAlignmentErasures(AcDbDatabase* db);

} // namespace vantor::civil::detail
