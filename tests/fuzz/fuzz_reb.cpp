// The REB record readers, each on the same input.
#include "fuzz_input.h"

#include "acad/hostsession.h"
#include "reb/alignment_records.h"
#include "reb/grade_records.h"
#include "reb/prism_records.h"
#include "reb/surface_records.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    vantor::host::resetSession();
    vantor::host::newDrawing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace reb;
    const std::wstring path = vantor::fuzz::wide(vantor::fuzz::inputFile(data, size, ".reb"));
    RebSurfaceData surface;
    ReadDA45(path.c_str(), surface.points);
    QuietNotes quiet;
    ReadDA58(path.c_str(), surface, &quiet);
    ReadDA49(path.c_str(), surface, &quiet);
    DeleteRecords(surface.points);
    DeleteRecords(surface.triangles);
    DeleteRecords(surface.breaklines);
    AxisArray axes;
    ReadKA40(path.c_str(), axes);
    ReadDA50Elements(path.c_str(), axes);
    DeleteAxes(axes);
    VertexArray vertices;
    ReadKA21(path.c_str(), vertices);
    DeleteRecords(vertices);
    double kobh = 0, kwyx = 0, kwz = 0;
    ReadDA57(path.c_str(), kobh, kwyx, kwz);
    PositionArray positions;
    ReadDA59(path.c_str(), positions);
    DeleteRecords(positions);
    return 0;
}
