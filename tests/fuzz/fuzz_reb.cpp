// The REB record readers, each on the same input; the surface import's
// compact readers must read what the records read.
#include "fuzz_input.h"

#include <cstdlib>

#include "acad/hostsession.h"
#include "reb/alignment_records.h"
#include "reb/grade_records.h"
#include "reb/prism_records.h"
#include "reb/surface_records.h"

// Runs once per process; the inputs that follow share this session and drawing.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    vantor::host::resetSession();
    vantor::host::newDrawing();
    return 0;
}

// Reads the file into pointer records and again into the compact containers, then compares return
// values, sizes and contents in that order, aborting at the first difference. The readers after
// that have no counterpart to compare with, so their results are dropped.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace reb;
    const std::wstring path = vantor::fuzz::wide(vantor::fuzz::inputFile(data, size, ".reb"));
    RebSurfaceData surface;
    // Points come first because the DA58 and DA49 readers are handed the surface that holds them.
    const int points = ReadDA45(path.c_str(), surface.points);
    QuietNotes quiet;
    const int triangles = ReadDA58(path.c_str(), surface, &quiet);
    const int breaklines = ReadDA49(path.c_str(), surface, &quiet);

    CompactPoints compactPoints;
    CompactTriangles compactTriangles;
    BreaklineArray compactBreaklines;
    // The operands run left to right, so compactPoints is filled before the DA58 and DA49 calls
    // take it; keep this order. The sizes compared here also let the loops below use one index for
    // both sides.
    if (ReadDA45(path.c_str(), compactPoints) != points ||
        ReadDA58(path.c_str(), compactPoints, compactTriangles, &quiet) != triangles ||
        ReadDA49(path.c_str(), compactPoints, compactBreaklines, &quiet) != breaklines ||
        compactPoints.size() != static_cast<size_t>(surface.points.GetSize()) ||
        compactTriangles.triangles.size() != static_cast<size_t>(surface.triangles.GetSize()) ||
        compactBreaklines.GetSize() != surface.breaklines.GetSize())
        std::abort();
    for (INT_PTR i = 0; i < surface.points.GetSize(); ++i) {
        const tpoint& p = *surface.points[i];
        const size_t c = static_cast<size_t>(i);
        if (compactPoints.Name(c) != std::wstring_view(p.name.GetString(), p.name.GetLength()))
            std::abort();
    }
    for (INT_PTR i = 0; i < surface.triangles.GetSize(); ++i) {
        const ttriangle& t = *surface.triangles[i];
        const CompactTriangles::Triangle& c = compactTriangles.triangles[static_cast<size_t>(i)];
        // A compact triangle keeps an index into codes instead of the code, so the comparison
        // looks it up there.
        if (c.corners[0] != t.point1 || c.corners[1] != t.point2 || c.corners[2] != t.point3 ||
            compactTriangles.codes[static_cast<size_t>(c.code)] != t.code)
            std::abort();
    }
    for (INT_PTR i = 0; i < surface.breaklines.GetSize(); ++i) {
        const CUIntArray& a = surface.breaklines[i]->points;
        const CUIntArray& b = compactBreaklines[i]->points;
        // Equal lengths must be settled first, as the loop below indexes b with a's range.
        if (a.GetSize() != b.GetSize())
            std::abort();
        for (INT_PTR j = 0; j < a.GetSize(); ++j)
            if (a[j] != b[j])
                std::abort();
    }
    // These arrays hold pointers, so the records are freed for each input, and only after the
    // loops that dereference them.
    DeleteRecords(compactBreaklines);
    DeleteRecords(surface.points);
    DeleteRecords(surface.triangles);
    DeleteRecords(surface.breaklines);
    // Both readers work on the same axes: DA50 elements are read into what KA40 left there.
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
