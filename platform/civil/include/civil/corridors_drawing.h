// The corridors of a drawing and making one from a description.
#pragma once

#include "civil/corridor_model.h"

#include "acad/dbid.h"

#include <filesystem>
#include <string>
#include <vector>

class AcDbDatabase;

namespace vantor::civil {

// In model-space order.
std::vector<AcDbObjectId> corridorsOf(AcDbDatabase* db);
bool corridorNameInUse(AcDbDatabase* db, const std::wstring& name, AcDbObjectId except = AcDbObjectId());

// A corridor as described, built (its section stations computed). Alignments
// are found by name, profiles by name among their alignment's. Throws
// CorridorFileError naming the description's file and line for a name in
// use or an alignment or profile the drawing does not have; nothing is added
// then.
AcDbObjectId addCorridor(AcDbDatabase* db, const CorridorDescription& description);
AcDbObjectId addCorridorFromFile(AcDbDatabase* db, const std::filesystem::path& path);

} // namespace vantor::civil
