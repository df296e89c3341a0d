// The sizes a command's cost is measured at in a large drawing: alone, and
// beside 300,000 and 1,000,000 unrelated entities, ten times apart in
// effect and judged against the opening of such a drawing.
#pragma once

#include <benchmark/benchmark.h>

namespace vantor_bench {

inline void BesideUnrelated(benchmark::internal::Benchmark* b)
{
    b->Arg(0)->Arg(300'000)->Arg(1'000'000)->ArgName("unrelated");
}

// The same sizes of the ten kinds of a survey drawing (kinds 1) and of
// 3DFACEs alone (kinds 2), as UnrelatedKinds numbers them.
inline void BesideUnrelatedKinds(benchmark::internal::Benchmark* b)
{
    b->ArgsProduct({{0, 300'000, 1'000'000}, {1, 2}})->ArgNames({"unrelated", "kinds"});
}

}  // namespace vantor_bench
