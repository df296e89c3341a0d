// Point files, triangulated as the surface command does.
#include "fuzz_input.h"

#include "civil/surface_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace vantor::civil;
    std::vector<Point3> points;
    try {
        // The format name is fixed, so the input varies only the file's content.
        points = readPointFile(vantor::fuzz::inputFile(data, size, ".txt"), L"PENZ (space delimited)");
    } catch (const SurfaceFileError&) {
        return 0;
    }
    const TinSurface surface = surfaceFromPoints(points);
    (void)surface.statistics();
    // Queries fall on the very points the surface was built from, not between them.
    for (const Point3& p : points)
        (void)surface.elevationAt(p.x, p.y);
    return 0;
}
