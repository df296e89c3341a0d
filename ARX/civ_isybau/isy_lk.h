#pragma once
// ISYBAU type LK: house connections. Laterals (AL) between connection points
// (AP) or structures become pipes of one network; exported back with an AP
// record for every free end.

#include "isy_type.h"

#include "acad/dbid.h"

#include <string>
#include <unordered_map>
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
    int ExportPipe(int index) override { return ExportLateral(index); }

    int ImportLateral(int index);
    int ExportLateral(int index);

    IsyBlockArray ap;
    IsyBlockArray al;
    CComPtr<IAeccPipes> targetPipes;
    AcDbObjectId connectionBlock;

private:
    // Easting and northing of an AP key or a structure (kept in structure).
    bool ResolvePoint(const CString& name, double& x, double& y, CComPtr<IAeccStructure>& structure);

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
};

}  // namespace isybau
