// Saving and loading a drawing of 100,000 lightweight polylines of 10 vertices each.
// Reported: bytes per second of the DXF text, and the process's peak memory per vertex.
// Opening drawings of 10,000 and 100,000 block definitions, each inserted once:
// time and the memory the drawing holds grow with the number of blocks, not with
// its square.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <malloc.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "acad/arx.h"
#include "acad/dbblockref.h"
#include "acad/dbcircle.h"
#include "acad/dbline.h"
#include "acad/dbsymtb.h"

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

// A drawing of `blocks` block definitions of a line and an attribute-free circle,
// each inserted once into model space, at national-grid coordinates.
std::string blocksFile(int blocks) {
  const std::string path =
      (std::filesystem::temp_directory_path() / ("vantor_bench_blocks_" + std::to_string(blocks) + ".dxf")).string();
  AcDbDatabase db;
  AcDbBlockTable* table = nullptr;
  db.getBlockTable(table, AcDb::kForWrite);
  AcDbBlockTableRecord* ms = nullptr;
  acdbOpenObject(ms, db.modelSpaceId(), AcDb::kForWrite);
  for (int i = 0; i < blocks; ++i) {
    auto* block = new AcDbBlockTableRecord();
    block->setName((L"SCHACHT_" + std::to_wstring(i)).c_str());
    AcDbObjectId id;
    table->add(id, block);
    auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0.5, 0));
    block->appendAcDbEntity(line);
    line->close();
    auto* circle = new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 0.5);
    block->appendAcDbEntity(circle);
    circle->close();
    block->close();
    auto* ref = new AcDbBlockReference(AcGePoint3d(2500000.0 + i * 3.0, 5600000.0 + i % 100, 0), id);
    ms->appendAcDbEntity(ref);
    ref->close();
  }
  ms->close();
  table->close();
  db.dxfOut(wide(path).c_str());
  return path;
}

// Bytes the heap has handed out and not taken back.
double heldBytes() {
  const struct mallinfo2 info = mallinfo2();
  return double(info.uordblks) + double(info.hblkhd);
}

// Reported: the time to open, and the memory the opened drawing holds (heap bytes
// in use after the open less before it).
void BM_DxfReadBlocks(benchmark::State& state) {
  const int blocks = int(state.range(0));
  const std::string path = blocksFile(blocks);
  double held = 0.0;
  for (auto _ : state) {
    const double before = heldBytes();
    auto db = std::make_unique<AcDbDatabase>(false);
    if (db->dxfIn(wide(path).c_str()) != Acad::eOk) state.SkipWithError("dxfIn failed");
    state.PauseTiming();
    held = std::max(held, heldBytes() - before);
    db.reset();
    state.ResumeTiming();
  }
  state.counters["held_MB"] = held / 1e6;
  state.counters["bytes_per_block"] = held / blocks;
}
BENCHMARK(BM_DxfReadBlocks)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
