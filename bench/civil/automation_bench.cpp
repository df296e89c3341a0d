/*
 * Times 100,000 station queries on one alignment through its COM interface. The alignment is built
 * from a list of element specs, looked up by id as an IDispatch and queried for IAeccAlignment.
 * Each query's easting and bearing go into a sum, which keeps the results in use.
 */
#include "civil/aecc_interfaces.h"
#include "civil/alignment_builder.h"
#include "civil/civil_layer.h"
#include "civil/object_view.h"

#include "acad/acdocman.h"
#include "acad/hostsession.h"
#include "win/atlcom.h"

#include <benchmark/benchmark.h>

using namespace vantor::civil;

namespace {

// PointLocation through the alignment's automation object: each call opens
// the alignment for read and closes it again.
void BM_PointLocationThroughAutomation(benchmark::State& state)
{
    vantor::host::resetSession();
    vantor::host::newDrawing();
    startCivilLayer();
    {
        // The inner block makes the COM pointers release their objects before the civil layer
        // stops.
        std::vector<ElementSpec> elements{lineSpec(150)};
        for (int bend = 0; bend < 12; ++bend) {
            // Radii alternate in sign and grow by 30: 250, -280, 310 and so on to -580.
            const double r = (bend % 2 == 0 ? 1.0 : -1.0) * (250 + 30 * bend);
            elements.insert(elements.end(), {spiralSpec(0, r, 80), arcSpec(r, 120), spiralSpec(r, 0, 80), lineSpec(100)});
        }
        elements.push_back(lineSpec(50));
        NewAlignment spec;
        spec.name = L"Bench";
        AcDbObjectId id;
        addAlignmentFromElements(acDocManager->curDocument()->database(), spec, {10000, 20000}, 0.4, elements, id);
        CComPtr<IDispatch> object;
        objectIdToObject(id, &object);
        CComPtr<IAeccAlignment> axis;
        object->QueryInterface(IID_IAeccAlignment, reinterpret_cast<void**>(&axis));
        double end = 0;
        axis->get_EndingStation(&end);
        constexpr int kStations = 100'000;
        for (auto _ : state) {
            double sum = 0.0;
            for (int i = 0; i < kStations; ++i) {
                double e = 0, n = 0, b = 0;
                // Dividing by kStations - 1 puts the last query on the ending station itself.
                axis->PointLocation(end * i / (kStations - 1), 2.5, 0.0, &e, &n, &b);
                sum += e + b;
            }
            benchmark::DoNotOptimize(sum);
        }
        state.counters["stations"] = kStations;
    }
    stopCivilLayer();
    vantor::host::resetSession();
}
BENCHMARK(BM_PointLocationThroughAutomation)->Unit(benchmark::kMillisecond);

} // namespace
