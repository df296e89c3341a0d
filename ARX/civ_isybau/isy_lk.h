#pragma once
// ISYBAU type LK: house connections. Laterals (AL) between connection points
// (AP) or structures become pipes of one network; exported back with an AP
// record for every free end.

#include "isy_type.h"

#include "acad/dbid.h"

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
};

}  // namespace isybau
