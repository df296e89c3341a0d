/*
 * Times ComputeLaneWidening on one synthetic axis, once for each of three standards. The axis and
 * the lane columns of both sides are built before the loop, so only the calculation is timed. The
 * standard is not an argument: it goes into the global g_currentStandard before the run, and DEU
 * is put back afterwards.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "current_standard.h"
#include "lane_widening.h"

namespace {

// 200 elements: tangent, entering spiral, arc, leaving spiral, repeated, the
// curves turning left and right in turn.
std::vector<taxel> MakeElements()
{
    std::vector<taxel> elements(200);
    double direction = 0.5;
    for (int i = 0; i < 200; ++i) {
        taxel& e = elements[static_cast<size_t>(i)];
        const double radius = ((i / 4) % 2 == 0 ? 1.0 : -1.0) * (150.0 + 10.0 * (i % 7));
        e.type = i % 4 == 0 ? 0 : i % 4 == 1 ? 2 : i % 4 == 2 ? 1 : 3;
        e.length = e.type == 0 ? 120.0 : e.type == 1 ? 80.0 : 50.0;
        e.radius = e.type == 0 ? 0.0 : radius;
        // A spiral turns half as much as an arc of its length and radius: element 2 turns 80 / 170
        // = 0.47 rad, element 1 turns 50 / 320 = 0.16.
        const double turn = e.type == 1 ? e.length / radius : e.type == 0 ? 0.0 : e.length / (2.0 * radius);
        e.startDirection = direction;
        direction += turn;
        e.endDirection = direction;
    }
    return elements;
}

// One index is one lane across the four columns; the sign gives numbers -1 to -4 or 1 to 4.
void FillLanes(CStringArray* lanes, int sign)
{
    for (int k = 0; k < 4; ++k) {
        CString text;
        text.Format(L"%d", sign * (k + 1));
        lanes[kLaneNumber].Add(text);
        lanes[kLaneName].Add(L"Lane");
        lanes[kLaneWidth].Add(L"3.250000");
        lanes[kLaneFlag].Add(k < 2 ? L"1" : L"0");
    }
}

void BM_ComputeLaneWidening(benchmark::State& state, const wchar_t* standard)
{
    g_currentStandard = standard;
    std::vector<taxel> records = MakeElements();
    TaxelArray elements;
    // The array points into records, which must neither grow nor go while it is in use.
    for (taxel& e : records)
        elements.Add(&e);
    CStringArray left[4];
    CStringArray right[4];
    FillLanes(left, -1);
    FillLanes(right, 1);
    TrazArray widenings;
    for (auto _ : state) {
        ComputeLaneWidening(&elements, 1, 0x000001, -1.0, left, right, 0.0, 1.0, 80.0, &widenings);
        benchmark::DoNotOptimize(widenings.GetSize());
    }
    state.counters["records"] = static_cast<double>(widenings.GetSize());
    for (int i = 0; i < static_cast<int>(widenings.GetSize()); ++i)
        delete widenings.GetAt(i);
    g_currentStandard = L"DEU";
}

BENCHMARK_CAPTURE(BM_ComputeLaneWidening, DEU, L"DEU");
BENCHMARK_CAPTURE(BM_ComputeLaneWidening, CH, L"CH");
BENCHMARK_CAPTURE(BM_ComputeLaneWidening, A, L"A");

}  // namespace
