// Saving and loading a drawing of 100,000 lightweight polylines of 10 vertices each.
// Reported: bytes per second of the DXF text, and the process's peak memory per vertex.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <filesystem>
#include <memory>
#include <string>

#include "acad/arx.h"

namespace {

constexpr int kPolylines = 100000;
constexpr int kVertices = 10;

std::string benchFile() { return (std::filesystem::temp_directory_path() / "vantor_bench_dxf.dxf").string(); }
std::wstring wide(const std::string& s) { return std::wstring(s.begin(), s.end()); }

std::unique_ptr<AcDbDatabase> buildDrawing() {
  auto db = std::make_unique<AcDbDatabase>();
  AcDbBlockTableRecord* ms = nullptr;
  acdbOpenObject(ms, db->modelSpaceId(), AcDb::kForWrite);
  for (int i = 0; i < kPolylines; ++i) {
    auto* pl = new AcDbPolyline(kVertices);
    for (int v = 0; v < kVertices; ++v)
      pl->addVertexAt(unsigned(v), AcGePoint2d(i * 12.5 + v * 1.0625, v * 0.3 + i * 0.001), v % 3 ? 0.0 : 0.125);
    ms->appendAcDbEntity(pl);
    pl->close();
  }
  ms->close();
  return db;
}

void reportMemory(benchmark::State& state) {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_bytes_per_vertex"] = double(usage.ru_maxrss) * 1024.0 / (double(kPolylines) * kVertices);
}

void BM_DxfWrite(benchmark::State& state) {
  auto db = buildDrawing();
  const std::string path = benchFile();
  for (auto _ : state)
    if (db->dxfOut(wide(path).c_str()) != Acad::eOk) state.SkipWithError("dxfOut failed");
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(std::filesystem::file_size(path)));
  reportMemory(state);
}
BENCHMARK(BM_DxfWrite)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DxfRead(benchmark::State& state) {
  const std::string path = benchFile();
  {
    auto db = buildDrawing();
    db->dxfOut(wide(path).c_str());
  }
  for (auto _ : state) {
    auto db = std::make_unique<AcDbDatabase>(false);
    if (db->dxfIn(wide(path).c_str()) != Acad::eOk) state.SkipWithError("dxfIn failed");
    state.PauseTiming();  // freeing the drawing is not part of reading
    db.reset();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(std::filesystem::file_size(path)));
  reportMemory(state);
}
BENCHMARK(BM_DxfRead)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
