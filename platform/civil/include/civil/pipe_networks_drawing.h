// The pipe networks of a drawing and what they draw on: making networks,
// pipes and structures (each followed in model space by its label, as the
// host adds it), connecting and resizing them, parts lists, styles and the
// pipe settings. Used by the automation, by tests and by benchmarks.
#pragma once

#include "civil/pipe_catalog.h"

#include "acad/dbid.h"
#include "acad/gepnt3d.h"

#include <filesystem>
#include <string>
#include <vector>

class AcDbDatabase;

namespace vantor::civil {

inline constexpr const wchar_t* kPipeNetworksDictionaryKey = L"AECC_PIPE_NETWORKS";
inline constexpr const wchar_t* kPipeSettingsKey = L"AECC_PIPE_SETTINGS";

enum class PartStyleKind { Pipe, Structure, PipeLabel, StructureLabel };

// The styles of a kind in order of creation; a drawing gets "Standard" of
// each kind when first asked.
std::vector<AcDbObjectId> partStylesOf(AcDbDatabase* db, PartStyleKind kind);
// eInvalidInput for an empty name, eDuplicateRecordName for one in use (exact).
Acad::ErrorStatus addPartStyle(AcDbDatabase* db, PartStyleKind kind, const std::wstring& name, AcDbObjectId& id);
AcDbObjectId partStyleNamed(AcDbDatabase* db, PartStyleKind kind, const std::wstring& name);

// The pipe settings; made when first asked, with the parts list "Standard"
// holding every family of the catalog files the current profile names
// (a catalog that cannot be read is reported and left out).
AcDbObjectId pipeSettingsOf(AcDbDatabase* db);
// A parts list with every family of the files. Throws CatalogFileError for
// a file that cannot be read (nothing is added then); eDuplicateRecordName
// for a name in use.
Acad::ErrorStatus addPartsList(AcDbDatabase* db, const std::wstring& name,
                               const std::vector<std::filesystem::path>& catalogFiles);

std::vector<AcDbObjectId> pipeNetworksOf(AcDbDatabase* db);
// eInvalidInput for an empty name, eDuplicateRecordName for one in use (exact).
Acad::ErrorStatus addPipeNetwork(AcDbDatabase* db, const std::wstring& name, AcDbObjectId& id);
// The live pipes and structures of a network, in order of creation.
std::vector<AcDbObjectId> pipesOf(AcDbObjectId network);
std::vector<AcDbObjectId> structuresOf(AcDbObjectId network);
// Pipe and structure names are unique in their network, compared exactly.
bool partNameInUse(AcDbObjectId network, const std::wstring& name, AcDbObjectId except = AcDbObjectId());

// A pipe of a size of a family in the drawing's parts lists, named
// "Pipe - (n)", with the style "Standard", followed by its label.
// eInvalidInput for a family or size the parts lists do not hold or a point
// that is not finite.
Acad::ErrorStatus addPipe(AcDbObjectId network, const std::wstring& family, const std::wstring& size,
                          const AcGePoint3d& start, const AcGePoint3d& end, AcDbObjectId& pipe);
// A structure at a position (its rim; the sump lies the size's depth below,
// 2 m when the size gives none), named "Structure - (n)", with its label.
Acad::ErrorStatus addStructure(AcDbObjectId network, const std::wstring& family, const std::wstring& size,
                               const AcGePoint3d& position, double rotation, AcDbObjectId& structure);

// The pipe's end (0 start, 1 end) is connected to the structure, and no
// longer to the one it was connected to. eInvalidInput for a structure of
// another network.
Acad::ErrorStatus connectPipeEnd(AcDbObjectId pipe, int end, AcDbObjectId structure);

// The size of the family whose inner width or diameter ("PIW", else "PID")
// lies nearest to millimetres (the larger of two equally near). eInvalidInput
// for a family the parts lists do not hold or that has no such size.
Acad::ErrorStatus resizePipe(AcDbObjectId pipe, const std::wstring& family, double millimetres);

} // namespace vantor::civil
