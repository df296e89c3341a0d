// A long legend from end to end: the definition file read, the grid filled
// and read back on OK, the legend measured and drawn, the drawing saved.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "acad/acdocman.h"
#include "acad/dbdatabase.h"
#include "acad/dbpolyline.h"
#include "acad/dbsymtb.h"
#include "acad/hostsession.h"
#include "cb_list_dlg.h"
#include "legend_resources.h"
#include "win/ui.h"

namespace {

// Holds both the definition file and the saved drawing; it is also put on the support path, which
// lets the dialog load the definition by its bare name.
const std::filesystem::path kScratch = std::filesystem::path(VANTOR_BINARY_DIR) / "bench_output" / "legend";
// These must match the names in WriteDefinition, whose rows refer to the blocks by name.
const wchar_t* const kSymbols[] = {L"RE85 Baum", L"RE85 Schacht", L"RE85 Hydrant"};

// The rows take the three symbols in turn: row 4 gets names[1], "RE85 Schacht", with the
// description "Symbol 4|zweite Zeile". The stream closes on return, so the file is complete before
// it is read.
void WriteDefinition(int rows)
{
    std::filesystem::create_directories(kScratch);
    std::ofstream out(kScratch / "vq_legend.xml", std::ios::binary);
    out << "\r\n<Legend>\r\n\t<Table textstyle=\"Standard\" >";
    const char* names[] = {"RE85 Baum", "RE85 Schacht", "RE85 Hydrant"};
    for (int i = 0; i < rows; ++i)
        out << "\r\n\t\t<Block layer=\"0\" desc=\"Symbol " << i << "|zweite Zeile\" spacing=\"0.5\" >" << names[i % 3]
            << "</Block>";
    out << "\r\n\t</Table>\r\n</Legend>";
}

void NewDrawingWithSymbols()
{
    vantor::host::resetSession();
    vantor::host::newDrawing();
    AcDbBlockTable* table = nullptr;
    acdbHostApplicationServices()->workingDatabase()->getBlockTable(table, AcDb::kForWrite);
    // Each symbol is half a unit larger than the one before: 1.0, 1.5 and 2.0, so the legend has
    // to deal with differing extents.
    double size = 1.0;
    for (const wchar_t* name : kSymbols) {
        auto* block = new AcDbBlockTableRecord;
        block->setName(name);
        table->add(block);
        auto* outline = new AcDbPolyline;
        outline->addVertexAt(0, AcGePoint2d(0, 0));
        outline->addVertexAt(1, AcGePoint2d(size, 0));
        outline->addVertexAt(2, AcGePoint2d(size / 2, size));
        outline->setClosed(true);
        block->appendAcDbEntity(outline);
        outline->close();
        block->close();
        size += 0.5;
    }
    table->close();
}

void BM_LegendFromFileToDrawing(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    WriteDefinition(rows);
    vantor::host::setSupportPath({kScratch, VANTOR_SOURCE_DIR "/ARX/legend"});
    const std::string saved = (kScratch / "legend.dxf").string();
    for (auto _ : state) {
        // Every pass starts from a new drawing, since the last one left its legend there. The
        // dialog script and the host input are queued anew as well, before the dialog opens,
        // because nobody is there to press OK or give a point.
        state.PauseTiming();
        NewDrawingWithSymbols();
        vantor::win::ui::DialogDriver::Instance().Reset();
        vantor::win::ui::DialogDriver::Instance().QueueScript("[dialog 102]\nok\n");
        AfxSetResourceHandle(LegendResourceHandle());
        vantor::host::setInput({L"0,0"});
        state.ResumeTiming();

        // The order matters: the file fills the dialog, DoModal runs the queued OK, and only then
        // is the legend created from what was read back.
        CCbListDlg dialog;
        dialog.LoadLegendXml(L"vq_legend.xml");
        dialog.DoModal();
        benchmark::DoNotOptimize(dialog.CreateLegend());
        vantor::host::saveDrawing(acDocManager->curDocument(), saved);
    }
    state.SetComplexityN(rows);
}

// The sizes differ by a factor of two, so time that merely doubles means linear growth.
BENCHMARK(BM_LegendFromFileToDrawing)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
