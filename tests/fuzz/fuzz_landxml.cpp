// LandXML surfaces, imported as the surface command imports them and queried.
#include "fuzz_input.h"

#include "civil/surface_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace vantor::civil;
    // Declared outside the try so that the surfaces outlive it and the queries below run uncaught:
    // an exception thrown there ends the run as a finding.
    std::vector<LandXmlSurface> read;
    try {
        read = readLandXml(vantor::fuzz::inputFile(data, size, ".xml"));
    } catch (const SurfaceFileError&) {
        // Refusing the file with SurfaceFileError is a valid outcome.
        return 0;
    }
    for (LandXmlSurface& s : read) {
        TinSurface surface = TinSurface::fromMesh(s.mesh);
        for (Polyline& line : s.breaklines)
            surface.addBreakline(line);
        (void)surface.statistics();
        for (const Point3& p : s.mesh.vertices)
            (void)surface.elevationAt(p.x, p.y);
        // front() and back() need at least one vertex. With exactly one, both ends coincide and
        // the segment has no length.
        if (!s.mesh.vertices.empty())
            (void)surface.sampleSegment(s.mesh.vertices.front().x, s.mesh.vertices.front().y,
                                        s.mesh.vertices.back().x, s.mesh.vertices.back().y);
    }
    return 0;
}
