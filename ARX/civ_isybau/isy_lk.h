#pragma once
// ISYBAU type LK: house connections. Laterals (AL) between connection points
// (AP) or structures become pipes of one network; exported back with an AP
// record for every free end.

#include "isy_type.h"

#include "acad/dbid.h"

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace isybau {

class IsyLk : public IsyType {
public:
    IsyLk();
    ~IsyLk() override;

    // Refuses a run without a network name before any record is imported.
    int Import() override;
    int CountStructures() override { return 0; }
    int ImportPipe(int index) override { return ImportLateral(index); }
    // A connection point no lateral names is named in the log and counts as
    // not imported: no pipe carries it, so it would be lost unsaid.
    int ImportStructure(int index) override;
    int ExportPipe(int index) override { return ExportLateral(index); }

    int ImportLateral(int index);
    int ExportLateral(int index);

    IsyBlockArray ap;
    IsyBlockArray al;
    CComPtr<IAeccPipes> targetPipes;
    AcDbObjectId connectionBlock;

protected:
    // Connection points and laterals, counted as such.
    int CountLabel(int array, bool exporting) const override
    {
        return exporting ? (array == 0 ? 2013 : 2014) : (array == 0 ? 1013 : 1014);
    }

private:
    // Easting and northing of an AP key or a structure (kept in structure).
    bool ResolvePoint(const CString& name, double& x, double& y, CComPtr<IAeccStructure>& structure);
    // The structure of that name in any network, also under the name padded
    // to ten columns and "."; the session's current network stays.
    bool FindNamedStructure(const CString& name, CComPtr<IAeccStructure>& structure);
    // Calls visit(n) with each network n made current in turn; the current
    // network, pipes and structures are the same again afterwards.
    template <class Visit>
    void ForEachNetwork(Visit visit);
    // Whether the lateral's end at (x, y) stands where the structure its
    // record named stands, as a record writes places.
    bool AtFiledStructure(const CString& name, double x, double y);

    // The pipes of all networks in plan cells, so that a lateral's end asks
    // only the pipes near it which one it lies in; the first in network and
    // collection order wins, as a walk of every network would find it.
    struct PipeRef {
        int network;
        long order;
        LONG_PTR id;
    };
    void IndexPipes();
    void IndexPipe(const PipeRef& ref, IAeccPipe* pipe);
    bool FindPipeAtPoint(const double point[3], CComPtr<IAeccPipe>& found);
    std::unordered_map<long long, std::vector<PipeRef>> cells_;
    // Pipes too long or too wide for the cells: asked at every lookup.
    std::vector<PipeRef> longPipes_;
    bool indexed_ = false;
    // Connection points this export wrote: name -> its columns 39-61, so that
    // a point is written once and a name never stands for two places.
    std::unordered_map<std::wstring, std::wstring> writtenPoints_;
    int targetNetwork_ = -1;
    long targetCount_ = 0;
    // Every structure of the drawing by name, made at the export's first
    // lateral whose record names one it is not connected to.
    std::unordered_map<std::wstring, LONG_PTR> structureIds_;
    bool structuresIndexed_ = false;
    // The point names the file's laterals give (trimmed), made at the first
    // connection point imported.
    std::unordered_set<std::wstring> namedPoints_;
    bool pointsNamed_ = false;
};

}  // namespace isybau
