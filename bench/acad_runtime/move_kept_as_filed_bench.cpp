// MOVE of entities kept as filed (splines, ellipses, 3D faces, leaders, each with
// a world position in its extended data), which move by their groups: a drawing
// of n such entities opened and all of them moved once. Two sizes 10x apart stand
// side by side: equal figures per entity mean linear growth.

#include <filesystem>
#include <fstream>
#include <string>

#include <benchmark/benchmark.h>

#include "acad/hostsession.h"

namespace host = vantor::host;

namespace {

// A drawing file of n entities of the kinds above; their handles as a pick line.
std::wstring writeDrawing(const std::filesystem::path& path, int n) {
  std::ofstream out(path, std::ios::binary);
  out << "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n  0\nENDSEC\n"
         "  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nAPPID\n  0\nAPPID\n  2\nKELUA\n 70\n0\n  0\nENDTAB\n"
         "  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n";
  std::wstring picks;
  for (int i = 0; i < n; ++i) {
    const std::string handle = std::to_string(0x100 + i);  // decimal digits read as hexadecimal
    const std::string x = std::to_string(3445000 + i % 1000), y = std::to_string(5541000 + i / 1000);
    out << "  0\n";
    switch (i % 4) {
      case 0:
        out << "SPLINE\n  5\n" << handle << "\n100\nAcDbEntity\n  8\n0\n100\nAcDbSpline\n 70\n8\n 71\n3\n 72\n8\n 73\n4\n";
        for (int k = 0; k < 8; ++k) out << " 40\n" << (k < 4 ? 0 : 1) << "\n";
        for (int k = 0; k < 4; ++k) out << " 10\n" << x << "." << k << "\n 20\n" << y << "\n 30\n0.0\n";
        break;
      case 1:
        out << "ELLIPSE\n  5\n" << handle << "\n100\nAcDbEntity\n  8\n0\n100\nAcDbEllipse\n 10\n" << x << "\n 20\n" << y
            << "\n 30\n0.0\n 11\n4.0\n 21\n1.0\n 31\n0.0\n 40\n0.5\n 41\n0.0\n 42\n6.283185307179586\n";
        break;
      case 2:
        out << "3DFACE\n  5\n" << handle << "\n100\nAcDbEntity\n  8\n0\n100\nAcDbFace\n";
        for (int k = 0; k < 4; ++k) out << " 1" << k << "\n" << x << "\n 2" << k << "\n" << y << "." << k << "\n 3" << k << "\n0.0\n";
        break;
      default:
        out << "LEADER\n  5\n" << handle << "\n100\nAcDbEntity\n  8\n0\n100\nAcDbLeader\n  3\nStandard\n 76\n2\n";
        for (int k = 0; k < 2; ++k) out << " 10\n" << x << "." << k << "\n 20\n" << y << "\n 30\n0.0\n";
        break;
    }
    out << "1001\nKELUA\n1011\n" << x << "\n1021\n" << y << "\n1031\n0.0\n";
    picks += (picks.empty() ? L"#" : L" #") + std::wstring(handle.begin(), handle.end());
  }
  out << "  0\nENDSEC\n  0\nEOF\n";
  return picks;
}

void BM_MoveKeptAsFiled(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::filesystem::path path = std::filesystem::temp_directory_path() / "vantor_bench_move_kept_as_filed.dxf";
  const std::wstring picks = writeDrawing(path, n);
  host::keepTranscript(false);
  host::setTranscriptEcho([](std::wstring_view) {});
  for (auto _ : state) {
    state.PauseTiming();
    host::resetSession();
    std::wstring error;
    if (!host::openDrawing(path, &error)) state.SkipWithError("the drawing did not open");
    state.ResumeTiming();
    if (!host::runScript({L"MOVE", picks, L"0,0", L"12.5,-7.25"}).ok) state.SkipWithError("the move failed");
  }
  state.SetItemsProcessed(state.iterations() * n);
  host::setTranscriptEcho({});
  host::keepTranscript(true);
  host::resetSession();
  std::filesystem::remove(path);
}
BENCHMARK(BM_MoveKeptAsFiled)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
