// What a batch script costs the host as it grows: a pick of many entities by
// their handles, the transcript of a LIST of every entity, and the undo steps
// of many MOVEs and of many LINEs under each UNDO Control. Two sizes 10x apart
// stand side by side: equal figures per unit mean linear growth. "held_bytes_per_*" is the
// heap the run still holds at its end (the transcript or the undo steps it
// keeps), "peak_bytes_per_*" the most the heap held while it ran.

#include <cstddef>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "acad/acedads.h"
#include "acad/dbdatabase.h"
#include "acad/dbline.h"
#include "acad/dbsymtb.h"
#include "acad/hostsession.h"
#include "acad/long_answer.h"
#include "heap_peak.h"

namespace host = vantor::host;

namespace {

size_t heapInUse() { return vantor_bench::HeapNow(); }
// What is held now beyond `before`; less than before gives a negative figure.
double heldSince(size_t before) {
  return static_cast<double>(static_cast<std::ptrdiff_t>(heapInUse() - before));
}

// Starts a peak; the most held since, beyond what was held at the start.
size_t startPeak() {
  vantor_bench::ResetHeapPeak();
  return vantor_bench::HeapNow();
}
size_t peakSince(size_t start) { return vantor_bench::HeapPeak() - start; }

// A new drawing with n lines; their handles as a pick line "#1F #20 ...".
std::wstring drawingWithLines(int n) {
  host::resetSession();
  host::newDrawing();
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  AcDbBlockTableRecord* space = nullptr;
  acdbOpenObject(space, db->modelSpaceId(), AcDb::kForWrite);
  std::wstring picks;
  for (int i = 0; i < n; ++i) {
    auto* line = new AcDbLine(AcGePoint3d(i, 0, 0), AcGePoint3d(i, 1, 0));
    AcDbObjectId id;
    space->appendAcDbEntity(id, line);
    ACHAR handle[17];
    id.handle().getIntoAsciiBuffer(handle, 17);
    picks += (picks.empty() ? L"#" : L" #") + std::wstring(handle);
    line->close();
  }
  space->close();
  return picks;
}

// The transcript streamed to nothing, as vantor streams it to its output.
void streamTranscript() {
  host::keepTranscript(false);
  host::setTranscriptEcho([](std::wstring_view) {});
}

void BM_PickByHandles(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::wstring picks = drawingWithLines(n);
  streamTranscript();
  size_t peak = 0;
  for (auto _ : state) {
    const size_t before = startPeak();
    host::setInput({picks});
    ads_name set;
    Adesk::Int32 length = 0;
    if (acedSSGet(nullptr, nullptr, nullptr, nullptr, set) != RTNORM || acedSSLength(set, &length) != RTNORM ||
        length != n)
      state.SkipWithError("not every handle was picked");
    peak = std::max(peak, peakSince(before));
    acedSSFree(set);
  }
  state.SetItemsProcessed(state.iterations() * n);
  state.counters["peak_bytes_per_handle"] = static_cast<double>(peak) / n;
  host::setTranscriptEcho({});
  host::resetSession();
}
BENCHMARK(BM_PickByHandles)->Arg(30'000)->Arg(300'000)->Unit(benchmark::kMillisecond)->Iterations(3);

// LIST of every entity, the transcript kept in memory (0) or streamed (1).
void BM_ListTranscript(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  drawingWithLines(n);
  streamTranscript();
  double held = 0;
  for (auto _ : state) {
    host::keepTranscript(false);  // gives back what the last round kept
    host::keepTranscript(state.range(1) == 0);
    const size_t before = heapInUse();
    if (!host::runScript({L"LIST"}).ok) state.SkipWithError("LIST failed");
    held = heldSince(before);
  }
  state.SetItemsProcessed(state.iterations() * n);
  state.counters["held_bytes_per_entity"] = held / n;
  host::setTranscriptEcho({});
  host::keepTranscript(true);
  host::resetSession();
}
BENCHMARK(BM_ListTranscript)
    ->ArgsProduct({{10'000, 100'000}, {0, 1}})
    ->ArgNames({"entities", "streamed"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// MOVEs of 100 lines each; UNDO Control All (0), None (1) or 10 steps (2).
void BM_UndoOfMoves(benchmark::State& state) {
  const int moves = static_cast<int>(state.range(0));
  const std::wstring picks = drawingWithLines(100);
  streamTranscript();
  const wchar_t* const control[] = {L"UNDO Control All", L"UNDO Control None", L"UNDO Control 10"};
  std::vector<std::wstring> script{control[state.range(1)]};
  for (int i = 0; i < moves; ++i) script.insert(script.end(), {L"MOVE", picks, L"0,0", L"1,0"});
  double held = 0;
  for (auto _ : state) {
    host::clearUndo();
    const size_t before = heapInUse();
    if (!host::runScript(script).ok) state.SkipWithError("the moves failed");
    held = heldSince(before);
  }
  state.SetItemsProcessed(state.iterations() * moves);
  state.counters["held_bytes_per_move"] = held / moves;
  host::setTranscriptEcho({});
  host::keepTranscript(true);
  host::resetSession();
}
BENCHMARK(BM_UndoOfMoves)
    ->ArgsProduct({{200, 2'000}, {0, 1, 2}})
    ->ArgNames({"moves", "control"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// n LINE commands into an empty drawing under UNDO Control All (0), 10 steps
// (1) or None (2): each appends to model space, whose entity list grows with
// the drawing. "held" is what the drawing and the undo steps hold at the end.
void BM_UndoOfLines(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  const wchar_t* const control[] = {L"UNDO Control All", L"UNDO Control 10", L"UNDO Control None"};
  std::vector<std::wstring> script{control[state.range(1)]};
  script.reserve(4 * static_cast<size_t>(lines) + 1);
  for (int i = 0; i < lines; ++i) {
    const std::wstring x = std::to_wstring(2'500'000 + i % 1000), y = std::to_wstring(5'600'000 + i / 1000);
    script.insert(script.end(), {L"LINE", x + L"," + y, x + L".5," + y + L".5", L""});
  }
  streamTranscript();
  double held = 0;
  size_t peak = 0;
  for (auto _ : state) {
    state.PauseTiming();
    host::resetSession();
    host::newDrawing();
    streamTranscript();
    state.ResumeTiming();
    const size_t before = startPeak();
    if (!host::runScript(script).ok) state.SkipWithError("the lines failed");
    held = heldSince(before);
    peak = std::max(peak, peakSince(before));
  }
  state.SetItemsProcessed(state.iterations() * lines);
  state.counters["held_bytes_per_line"] = held / lines;
  state.counters["peak_bytes_per_line"] = static_cast<double>(peak) / lines;
  host::setTranscriptEcho({});
  host::keepTranscript(true);
  host::resetSession();
}
BENCHMARK(BM_UndoOfLines)
    ->ArgsProduct({{10'000, 100'000}, {0, 1, 2}})
    ->ArgNames({"lines", "control"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// A script answer of n characters (a long road's stations) taken whole.
void BM_LongAnswer(benchmark::State& state) {
  const size_t n = static_cast<size_t>(state.range(0));
  std::wstring answer;
  for (int station = 0; answer.size() < n; station += 10) answer += std::to_wstring(station) + L" ";
  answer.resize(n);
  answer.back() = L'0';  // a trailing blank would be trimmed
  streamTranscript();
  size_t peak = 0;
  for (auto _ : state) {
    const size_t before = startPeak();
    host::setInput({answer});
    std::wstring taken;
    if (host::getLongString(L"Stations: ", taken) != RTNORM || taken.size() != n)
      state.SkipWithError("the answer was not taken whole");
    peak = std::max(peak, peakSince(before));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(n));
  state.counters["peak_bytes_per_char"] = static_cast<double>(peak) / static_cast<double>(n);
  host::setTranscriptEcho({});
  host::keepTranscript(true);
  host::resetSession();
}
BENCHMARK(BM_LongAnswer)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
