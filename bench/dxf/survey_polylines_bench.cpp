// Opening a survey drawing of 3D polylines (breaklines, contours) as GDAL's
// DXF driver writes them: each a POLYLINE, its eight VERTEX records and a
// SEQEND, group codes right-aligned in three columns, handles from 20000,
// coordinates at national-grid eastings with three decimals. 10,000 and
// 100,000 polylines (12 and 120 MB).
// Reported: processor time to read the drawing and free it again, as a run
// of `vantor --open` spends it. The file stays in the temporary folder
// (vantor_bench_survey_<n>.dxf) so that `vantor --open` and `ogrinfo -so -al`
// can be timed on it by hand.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "acad/arx.h"

namespace {

constexpr int kVertices = 8;

// One group as GDAL files it: the code right-aligned in three columns.
void group(std::FILE* f, int code, const char* value) { std::fprintf(f, "%3d\n%s\n", code, value); }

void handleGroup(std::FILE* f, unsigned& next) {
  char text[20];
  std::snprintf(text, sizeof text, "%X", next++);
  group(f, 5, text);
}

void coordinate(std::FILE* f, int code, double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.15g", value);
  group(f, code, text);
}

std::string surveyFile(int polylines) {
  const auto path =
      std::filesystem::temp_directory_path() / ("vantor_bench_survey_" + std::to_string(polylines) + ".dxf");
  const std::string part = path.string() + ".part";
  std::FILE* f = std::fopen(part.c_str(), "wb");
  if (!f) return {};
  unsigned next = 0x20000;
  group(f, 0, "SECTION");
  group(f, 2, "HEADER");
  group(f, 9, "$ACADVER");
  group(f, 1, "AC1018");
  group(f, 9, "$DWGCODEPAGE");
  group(f, 3, "ANSI_1252");
  group(f, 9, "$HANDSEED");
  group(f, 5, "0002001E");  // GDAL files its template's seed, below its entities' handles
  group(f, 0, "ENDSEC");
  group(f, 0, "SECTION");
  group(f, 2, "ENTITIES");
  std::mt19937 random(1);
  std::uniform_real_distribution<double> spread(0.0, 5000.0), step(0.0, 1.0), rise(-1.0, 1.0);
  for (int i = 0; i < polylines; ++i) {
    group(f, 0, "POLYLINE");
    handleGroup(f, next);
    group(f, 100, "AcDbEntity");
    group(f, 8, "0");
    group(f, 100, "AcDb3dPolyline");
    group(f, 10, "0");
    group(f, 20, "0");
    group(f, 30, "0");
    group(f, 70, "8");
    group(f, 66, "1");
    const double x = 32500000.0 + spread(random), y = 5600000.0 + spread(random), z = 200.0 + spread(random) / 100.0;
    for (int v = 0; v < kVertices; ++v) {
      group(f, 0, "VERTEX");
      handleGroup(f, next);
      group(f, 100, "AcDbEntity");
      group(f, 8, "0");
      group(f, 100, "AcDbVertex");
      group(f, 100, "AcDb3dPolylineVertex");
      // Survey coordinates of millimetres, as a double holds them.
      coordinate(f, 10, std::round((x + v * 2.5 + step(random)) * 1000.0) / 1000.0);
      coordinate(f, 20, std::round((y + v * 1.5 + step(random)) * 1000.0) / 1000.0);
      coordinate(f, 30, std::round((z + rise(random)) * 1000.0) / 1000.0);
      group(f, 70, "32");
    }
    group(f, 0, "SEQEND");
    handleGroup(f, next);
    group(f, 100, "AcDbEntity");
    group(f, 8, "0");
  }
  group(f, 0, "ENDSEC");
  group(f, 0, "EOF");
  const bool written = std::fclose(f) == 0;
  if (!written) return {};
  std::error_code ec;
  std::filesystem::rename(part, path, ec);
  return ec ? std::string() : path.string();
}

void BM_DxfReadSurveyPolylines(benchmark::State& state) {
  const std::string path = surveyFile(int(state.range(0)));
  if (path.empty()) {
    state.SkipWithError("cannot write the drawing");
    return;
  }
  const std::wstring wide(path.begin(), path.end());
  for (auto _ : state) {
    auto db = std::make_unique<AcDbDatabase>(false);
    if (db->dxfIn(wide.c_str()) != Acad::eOk) state.SkipWithError("dxfIn failed");
    db.reset();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(std::filesystem::file_size(path)));
  state.SetLabel(path);
}
BENCHMARK(BM_DxfReadSurveyPolylines)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
