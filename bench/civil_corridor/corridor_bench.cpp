// A corridor of 10 km with a section every 10 m, walked as the cross-slope
// and section readers walk it through the automation: every section
// station's applied assembly, its shapes with their links and points, its
// links with their codes and points.
#include "civil/aecc_interfaces.h"
#include "civil/alignment_builder.h"
#include "civil/civil_fixtures.h"
#include "civil/civil_layer.h"
#include "civil/corridors_drawing.h"
#include "civil/object_view.h"

#include "acad/acdocman.h"
#include "acad/hostsession.h"
#include "win/atlcom.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace vantor::civil;

namespace {

// Two lanes with pavement, base and shoulders: 4 subassemblies, 16 points,
// 16 links, 4 shapes.
const char* const kDescription = R"(corridor Bench
assembly Regelquerschnitt
subassembly "Fahrstreifen links"
point A 0 0 : Crown
point B -3.5 -0.07 : ETW
point C -3.5 -0.57
point D 0 -0.5
link L1 A B : Top Pave
link L2 B C
link L3 C D : Datum
link L4 D A
shape Decke L1 L2 L3 L4 : Belag Pave
subassembly "Fahrstreifen rechts"
point A 0 0 : Crown
point B 3.5 -0.07 : ETW
point C 3.5 -0.57
point D 0 -0.5
link L1 A B : Top Pave
link L2 B C
link L3 C D : Datum
link L4 D A
shape Decke L1 L2 L3 L4 : Belag Pave
subassembly "Bankett links"
point A -3.5 -0.07
point B -5 -0.13 : Bankett
point C -5 -0.63
point D -3.5 -0.57
link L1 A B : Top
link L2 B C
link L3 C D : Datum
link L4 D A
shape Bankett L1 L2 L3 L4 : Bankett
subassembly "Bankett rechts"
point A 3.5 -0.07
point B 5 -0.13 : Bankett
point C 5 -0.63
point D 3.5 -0.57
link L1 A B : Top
link L2 B C
link L3 C D : Datum
link L4 D A
shape Bankett L1 L2 L3 L4 : Bankett
baseline Achse Gradiente
region Strecke 0 10000 10 Regelquerschnitt
)";

// n starts at zero, so a call that leaves it untouched makes the caller's loop run no times.
long countOf(IAeccCalculatedPoints* points)
{
    long n = 0;
    points->get_Count(&n);
    return n;
}

// Reads every point of a link: codes and station, offset, elevation.
double readLink(IAeccCalculatedLink* link)
{
    // The sum has no meaning as a quantity; it folds offsets, elevations and the code count into
    // one number so that the reads have a used result.
    double sum = 0.0;
    CComPtr<IAeccCorridorCodes> codes;
    link->get_CorridorCodes(&codes);
    long codeCount = 0;
    codes->get_Count(&codeCount);
    CComPtr<IAeccCalculatedPoints> points;
    link->get_CalculatedPoints(&points);
    const long n = countOf(points);
    for (long p = 0; p < n; ++p) {
        CComPtr<IAeccCalculatedPoint> point;
        points->Item(CComVariant(p), &point);
        CComPtr<IAeccCorridorCodes> pointCodes;
        point->get_CorridorCodes(&pointCodes);
        // The variant owns the array it receives and frees it at the end of each turn of the loop.
        CComVariant soe;
        point->GetStationOffsetElevationToBaseline(&soe);
        double* values = nullptr;
        // Locks the array and yields a plain pointer to its doubles. The matching unaccess must
        // come before the variant goes out of scope, because a locked array cannot be destroyed.
        SafeArrayAccessData(soe.parray, reinterpret_cast<void**>(&values));
        // The values are station, offset and elevation in that order; the station at index 0 is
        // left out of the sum.
        sum += values[1] + values[2];
        SafeArrayUnaccessData(soe.parray);
    }
    return sum + codeCount;
}

void BM_CorridorSectionQueries(benchmark::State& state)
{
    vantor::host::resetSession();
    vantor::host::newDrawing();
    startCivilLayer();
    {
        // The inner block releases the COM pointers declared in it before stopCivilLayer runs.
        AcDbDatabase* db = acDocManager->curDocument()->database();
        NewAlignment spec;
        spec.name = L"Achse";
        AcDbObjectId alignment;
        // The description refers to its baseline by the names Achse and Gradiente, so the
        // alignment and then its profile are added under these names before the corridor is.
        addAlignmentFromElements(db, spec, {10000, 20000}, 0.3, {lineSpec(10000)}, alignment);
        // Climbs from 100 to 130 over the 10,000 of the alignment, a grade of 0.3 percent.
        addProfile(alignment, L"Gradiente", {{0, 100}, {10000, 130}});
        const AcDbObjectId corridorId = addCorridor(db, parseCorridorDescription(kDescription, "bench.corridor"));
        CComPtr<IDispatch> object;
        objectIdToObject(corridorId, &object);
        CComPtr<IAeccCorridor> corridor;
        object->QueryInterface(&corridor);
        CComPtr<IAeccBaselines> baselines;
        corridor->get_Baselines(&baselines);
        CComPtr<IAeccBaseline> baseline;
        // Items count from zero. The suffix in 0L makes the variant hold a long, like the loop
        // indices further down.
        baselines->Item(CComVariant(0L), &baseline);

        // Declared outside the timing loop so the counter can report it afterwards, and set back
        // to zero on each pass so it holds the sections of one pass, not a running total.
        long sections = 0;
        for (auto _ : state) {
            double sum = 0.0;
            sections = 0;
            // The regions and stations are fetched again on each pass, so their cost is part of
            // the measured time, while finding the corridor and its baseline is not.
            CComPtr<IAeccBaselineRegions> regions;
            baseline->get_BaselineRegions(&regions);
            CComPtr<IAeccBaselineRegion> region;
            regions->Item(CComVariant(0L), &region);
            SAFEARRAY* stations = nullptr;
            region->GetStations(&stations);
            // The upper bound is the last valid index, hence the <= in the loop. Starting at -1
            // means that no section is read if the bound is not filled in.
            LONG upper = -1;
            SafeArrayGetUBound(stations, 1, &upper);
            for (LONG i = 0; i <= upper; ++i) {
                double station = 0;
                SafeArrayGetElement(stations, &i, &station);
                CComVariant at;
                // The station is passed as a double variant, with type tag and value set by hand.
                at.vt = VT_R8;
                at.dblVal = station;
                CComPtr<IAeccAppliedAssembly> applied;
                baseline->GetAppliedAssemblyAtStation(at, &applied);
                ++sections;
                CComPtr<IAeccCalculatedShapes> shapes;
                applied->get_CalculatedShapes(&shapes);
                long shapeCount = 0;
                shapes->get_Count(&shapeCount);
                // By the description, four shapes of four links give 16 link reads here, and each
                // link has two points.
                for (long s = 0; s < shapeCount; ++s) {
                    CComPtr<IAeccCalculatedShape> shape;
                    shapes->Item(CComVariant(s), &shape);
                    CComPtr<IAeccCalculatedLinks> links;
                    shape->get_CalculatedLinks(&links);
                    long linkCount = 0;
                    links->get_Count(&linkCount);
                    for (long l = 0; l < linkCount; ++l) {
                        CComPtr<IAeccCalculatedLink> link;
                        links->Item(CComVariant(l), &link);
                        sum += readLink(link);
                    }
                }
                // The assembly's own list brings the same 16 links again, so a section comes to 32
                // link reads and 64 point reads.
                CComPtr<IAeccCalculatedLinks> links;
                applied->get_CalculatedLinks(&links);
                long linkCount = 0;
                links->get_Count(&linkCount);
                for (long l = 0; l < linkCount; ++l) {
                    CComPtr<IAeccCalculatedLink> link;
                    links->Item(CComVariant(l), &link);
                    sum += readLink(link);
                }
            }
            // GetStations hands over a raw array that no wrapper frees, so each pass destroys its
            // own.
            SafeArrayDestroy(stations);
            benchmark::DoNotOptimize(sum);
        }
        state.counters["sections"] = static_cast<double>(sections);
    }
    stopCivilLayer();
    vantor::host::resetSession();
}
BENCHMARK(BM_CorridorSectionQueries)->Unit(benchmark::kMillisecond);

} // namespace
