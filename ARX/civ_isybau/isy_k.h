#pragma once
// ISYBAU type K: structures (KS) and pipes (KH) of a sewer network, imported
// into up to three networks by sewer kind and exported back.

#include "isy_type.h"

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace isybau {

// Writes the structure's easting, northing and rim into a KS record's first
// line; false when one cannot be read, unfit names the first that does not
// fit its columns.
bool PutStructurePosition(IsyBlock& record, IAeccStructure* structure, CString& unfit);

class IsyK : public IsyType {
public:
    IsyK();
    ~IsyK() override;

    int Import() override;
    int ImportStructure(int index) override;
    int ImportPipe(int index) override;
    int Export() override;
    int ExportStructure(int index) override;
    int ExportPipe(int index) override;
    // Leaves out every pipe whose record names a structure the file does not
    // hold (one of a network not exported with it); the number left out.
    int FinishExport() override;
    void PrepareStructures();

    CString mixedWaterNetwork;
    CString rainWaterNetwork;
    CString sewageNetwork;
    CString surfaceName;
    CString surfaceStyleName;
    CString surfaceLayerName;
    int importMode = 1;
    IsyBlockArray ks;
    IsyBlockArray kh;
    std::vector<int> categories;
    double minX = 0.0, maxX = 0.0, minY = 0.0, maxY = 0.0;
    bool firstPoint = false;
    CComPtr<IDispatch> referenceSurface;

private:
    // Parts by name across all networks, built at the start of an import so
    // that each record's lookups need not walk every part of the drawing.
    struct PartRef {
        std::wstring network;
        LONG_PTR id;
    };
    using PartIndex = std::unordered_map<std::wstring, PartRef>;
    void IndexParts();
    // The part of that name (its network made current), as the session's
    // FindStructure and FindPipe would give it.
    int FindStructure(const wchar_t* name, IAeccStructure** structure);
    int FindPipe(const wchar_t* name, IAeccPipe** pipe);
    template <class Item>
    int FindIndexed(PartIndex& index, const wchar_t* name, Item** item);
    void Remember(PartIndex& index, const CString& name, LONG_PTR id);
    int SelectCategoryNetwork(int category);
    // Whether the import mode takes any KS record: one new where new ones
    // are made, one there where existing ones are replaced.
    bool TakesAnyStructure();
    // A structure of that name (as a record holds it) is in the drawing.
    bool InDrawing(const CString& structure) const;

    PartIndex structureIndex_;
    PartIndex pipeIndex_;
    bool indexed_ = false;
    // Keys already written by this export, to refuse a second equal one.
    std::unordered_map<std::wstring, int> exportedKeys_[2];
    // Keys of the structures this export left out and wrote: no pipe may
    // name a key the file does not hold.
    std::unordered_set<std::wstring> leftOutStructures_;
    std::unordered_set<std::wstring> writtenStructures_;
};

}  // namespace isybau
