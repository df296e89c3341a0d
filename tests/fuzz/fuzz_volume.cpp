// The readers of the volume procedures' record files (DA50, DA51, DA53,
// DA54, DA66, DA67, DA68, combined files) and the DA66 import's reader, each
// on the same input; what they read is computed as a run would.
#include "fuzz_input.h"

#include "acad/hostsession.h"
#include "combined_file.h"
#include "control_records.h"
#include "da66_records.h"
#include "section_records.h"
#include "volume_alignment_records.h"
#include "volume_masses.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    vantor::host::resetSession();
    vantor::host::newDrawing();
    return 0;
}

namespace {

void Compute(VolumeContext& c, VolumeAxis& axis, bool layers)
{
    if (layers)
        ComputeLayerAreas(c, axis);
    else
        ComputeMasses(c, axis);
    FreeVolumeData(c, axis);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::wstring path = vantor::fuzz::wide(vantor::fuzz::inputFile(data, size, ".reb"));
    for (int kind : {kSplit21003, kSplit21033, kSplit21013}) {
        VolumeContext c;
        VolumeAxis axis;
        SplitRebFile(path.c_str(), c, axis, kind);
        Compute(c, axis, kind == kSplit21033);
    }
    {
        VolumeContext c;
        VolumeAxis axis;
        ReadDA51(path.c_str(), c, 1);
        ReadDA54(path.c_str(), c);
        ReadDA50(path.c_str(), axis);
        ReadDA53(path.c_str(), c);
        Compute(c, axis, true);
    }
    {
        VolumeContext c;
        VolumeAxis axis;
        ReadDA66(path.c_str(), c);
        ReadDA50(path.c_str(), axis);
        ReadDA67(path.c_str(), c);
        ReadDA68(path.c_str(), c);
        Compute(c, axis, false);
    }
    civreb66::tsectionset set;
    civreb66::readReb66File(path.c_str(), &set);
    civreb66::DeleteStations(set);
    return 0;
}
