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

}  // namespace vantor_bench
