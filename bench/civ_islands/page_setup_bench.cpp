// Showing the island dialog on page 1 in a drawing with many layers and a
// pattern file with many patterns: the lists loaded, the layer and pattern
// combos filled and fitted. Layers n, patterns n / 2.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "acad/hostsession.h"
#include "dialog_islands.h"
#include "drawing_helpers.h"
#include "islands_frame.h"

namespace {

namespace fs = std::filesystem;

fs::path PatternFolder(int patterns)
{
    const fs::path folder = fs::temp_directory_path() / ("vantor_island_patterns_" + std::to_string(patterns));
    fs::create_directories(folder);
    std::ofstream out(folder / "Acad.pat");
    for (int i = 0; i < patterns; ++i)
        out << "*PATTERN_" << i << ", pattern number " << i << "\n45, 0,0, 0,.125\n";
    return folder;
}

void BM_IslandPageOneShown(benchmark::State& state)
{
    const int layers = static_cast<int>(state.range(0));
    vantor::host::resetSession();
    vantor::host::newDrawing();
    vantor::host::setSupportPath({PatternFolder(layers / 2)});
    for (int i = 0; i < layers; ++i)
        AddLayerIfMissing((L"Layer " + std::to_wstring(i)).c_str(), 7);
    SetIslandsCivilAvailable(0);
    SetIslandPagesEnabled(0, 0);
    int entries = 0;
    for (auto _ : state) {
        IslandsResourceScope resources;
        CDialogIslands dialog(nullptr, 0);
        vantor::win::ui::DialogDriver::Instance().QueueDialog(101, [&](vantor::win::ui::DialogUser& user) {
            entries = static_cast<CComboBox*>(user.Item(226))->GetCount()
                      + static_cast<CComboBox*>(user.Item(323))->GetCount();
            user.Cancel();
        });
        benchmark::DoNotOptimize(dialog.DoModal());
        vantor::win::ui::DialogDriver::Instance().Reset();
    }
    state.counters["entries"] = entries;
    vantor::host::resetSession();
}

BENCHMARK(BM_IslandPageOneShown)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace
