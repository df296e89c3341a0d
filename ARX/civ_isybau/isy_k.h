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
// line (filed: over a stored line, see PutChangedNumber); false when one
// cannot be read, unfit names the first that does not fit its columns.
bool PutStructurePosition(IsyBlock& record, IAeccStructure* structure, CString& unfit, bool filed = false);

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
    // Makes the collected records one file: leaves out every pipe whose
    // record names a structure the file does not hold (one of a network not
    // exported with it), writes each structure's number of pipes in the
    // file, and orders the pipes so that an import of the file puts every
    // structure back into its network. The number of records left out.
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

    int DropPipesOfAbsentStructures();
    // The structures whose number does not fit their columns are left out;
    // their number.
    int WritePipeCounts();
    // A structure goes to the network of the first pipe of the file that
    // names it: that pipe is one of the structure's own network, where one
    // names it. A network's pipes keep their order.
    void OrderPipesForImport();
    // Pipes not connected at an end whose records name a structure there,
    // by its name: pipes of another network than the structure's.
    void CountUnconnectedEnds();

    PartIndex structureIndex_;
    PartIndex pipeIndex_;
    bool indexed_ = false;
    // Keys already written by this export, to refuse a second equal one.
    std::unordered_map<std::wstring, int> exportedKeys_[2];
    // Keys of the structures this export left out and wrote: no pipe may
    // name a key the file does not hold.
    std::unordered_set<std::wstring> leftOutStructures_;
    std::unordered_set<std::wstring> writtenStructures_;
    // Beside each record collected (KS and KH, in their arrays' order): the
    // network it was exported from; a structure's number of pipes is
    // written once the file is whole, unless it stays as filed.
    struct WrittenStructure {
        std::wstring network;
        bool countAsFiled = false;
        bool lineFiled = false;  // its second line is a stored one
    };
    std::vector<WrittenStructure> structuresWritten_;
    std::vector<std::wstring> pipeNetworks_;
    std::unordered_map<std::wstring, long> unconnectedAt_;
    bool unconnectedCounted_ = false;
    // The pipes of the file being imported that name each KS record.
    std::vector<long> pipesAt_;
};

}  // namespace isybau
