// A stored 21.033 material string of 1,000 materials with ten surfaces each
// read into the tree grid, and the grid's tree written back to a string.

#include <benchmark/benchmark.h>

#include "acad/hostsession.h"
#include "super_grid_ctrl.h"
#include "volume_frame.h"

namespace {

CString StoredString()
{
    CString text;
    for (int m = 0; m < 1000; ++m) {
        CString part;
        part.Format(L"Material %d *t 0 *attr 0.%03d", m, m % 1000);
        text += part;
        for (int s = 0; s < 10; ++s) {
            part.Format(L"=Surface %d *t 2 *attr ", s);
            text += part;
        }
        text += L";";
    }
    return text;
}

struct Grid {
    Grid()
    {
        parent.CreateEx(0, L"#32770", L"host", WS_POPUP, CRect(0, 0, 400, 300), nullptr, 0);
        // As on a page being set up: the dialog is not shown yet.
        grid.Create(WS_CHILD, CRect(0, 0, 340, 200), &parent, 1001);
        grid.InitMaterialTree(kProcedure21033);
    }
    ~Grid()
    {
        grid.DestroyWindow();
        parent.DestroyWindow();
    }
    CWnd parent;
    CSuperGridCtrl grid;
};

void BM_ReadIntoGrid(benchmark::State& state)
{
    vantor::host::resetSession();
    const CString stored = StoredString();
    for (auto _ : state) {
        Grid g;
        g.grid.MaterialStringToTree(stored, kProcedure21033);
        benchmark::DoNotOptimize(g.grid.GetItemCount());
    }
}
BENCHMARK(BM_ReadIntoGrid)->Unit(benchmark::kMillisecond);

void BM_WriteFromGrid(benchmark::State& state)
{
    vantor::host::resetSession();
    Grid g;
    g.grid.MaterialStringToTree(StoredString(), kProcedure21033);
    for (auto _ : state) {
        CString text;
        benchmark::DoNotOptimize(g.grid.TreeToMaterialString(text, kProcedure21033));
    }
}
BENCHMARK(BM_WriteFromGrid)->Unit(benchmark::kMillisecond);

}  // namespace
