#pragma once
// Which catalog family stands for each material group and structure shape,
// its size lists in the drawing's parts lists, and the size that fits a
// record best.

#include "win/atlcom.h"
#include "win/mfc.h"

#include <vector>

#include "code_tables.h"

struct IAeccPartsLists;
struct IAeccPartsList;
struct IAeccSizeFilters;
struct IAeccPartSize;

namespace isybau {

class CatalogFamily {
public:
    // The number of parts lists that hold the family; one entry per list is
    // appended to sizeFilters either way.
    int FindInPartsLists(IAeccPartsLists* lists);
    int FindInPartsList(IAeccPartsList* list);

    CComBSTR familyGuid;  // null when no family was found
    CString description;
    std::vector<CComPtr<IAeccSizeFilters>> sizeFilters;  // null where a list lacks the family
};

class PipeCatalog {
public:
    // Negative: the record is served by a substitute family.
    int PipeFamilySlot(int profileKind, int materialIndex);
    int StructureFamilySlot(int shapeIndex, int materialIndex);

    CatalogFamily pipeFamilies[kPipeSlotCount];
    CatalogFamily structureFamilies[kStructureSlotCount];
    CString pipeCatalogPath;
    CString structureCatalogPath;
    CStringArray pipePartIds;
    CStringArray structurePartIds;
    CStringArray pipePartDescriptions;
    CStringArray structurePartDescriptions;
    // What the last slot choice's family stands for (reported to the user).
    int slotProfileOrShape = 0;
    int slotMaterial = 1;
    int pipeFallbackMask = 0;
    int structureFallbackMask = 0;
};

void ReadPipeCatalog(PipeCatalog& catalog);
void LoadFamilies(PipeCatalog& catalog, IAeccPartsLists* lists);
void ClearFamilies(PipeCatalog& catalog);
int FindFamiliesInPartsLists(PipeCatalog& catalog, IAeccPartsLists* lists);

// The smallest size not smaller than wanted (the largest when all are);
// wanted 0.0 takes the first size. Returns the chosen value, 0.0 for none.
double MatchPartSize(CatalogFamily& family, IAeccPartSize** size, const wchar_t* name, double wanted);
// Score 0 for an exact fit, the sum of excesses for a size nowhere smaller,
// negative for one smaller somewhere; 1e15 when there is no size. values
// come back as the chosen size's.
double MatchPartSizeMulti(CatalogFamily& family, IAeccPartSize** size, int count, const wchar_t* const* names,
                          double* values);

// The "PrtID" of a pipe or structure; whether it is not empty.
bool PartIdOf(CString& id, IUnknown* part);
CString MaterialCodeForFamily(const wchar_t* id);

}  // namespace isybau
