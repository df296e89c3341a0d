// Reading and writing large XML texts: a legend-like tree of 200,000 elements
// with attributes (about 10 million characters), and twice that, to see that
// the time grows with the size. Reported as characters a second.

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <memory>

#include "xml/xml_node.h"

namespace {

constexpr int kTables = 1000;

// On this machine the first touch of fresh pages costs far more than the work
// measured (a 40 MB text: about 400 ms against 10 ms on reused pages); keep
// freed memory in the heap for reuse, as the long-running host does.
const bool kHeapKept = [] {
    mallopt(M_MMAP_MAX, 0);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    return true;
}();

// blocksPerTable * kTables elements below the tables.
std::unique_ptr<XmlNode> BuildTree(int blocksPerTable)
{
    auto root = std::make_unique<XmlNode>();
    root->name = L"Legend";
    root->AppendAttr(L"version", L"2");
    CString text;
    for (int t = 0; t < kTables; ++t) {
        XmlNode* table = root->AppendChild(L"Table");
        text.Format(L"Table %d", t);
        table->AppendAttr(L"name", text);
        for (int b = 0; b < blocksPerTable; ++b) {
            text.Format(L"S&H %06d", t * blocksPerTable + b);
            XmlNode* block = table->AppendChild(L"Block", text);
            text.Format(L"KAN-%04d", b);
            block->AppendAttr(L"layer", text);
        }
    }
    return root;
}

// 199 blocks per table give 200,000 elements in all at size 1.
int BlocksPerTable(int size)
{
    return 200 * size - 1;
}

void BM_GetXML(benchmark::State& state)
{
    const auto root = BuildTree(BlocksPerTable(static_cast<int>(state.range(0))));
    // Once untimed: the first touch of fresh heap pages costs this machine
    // more than the writing, and a running plug-in reuses its heap.
    size_t chars = static_cast<size_t>(root->GetXML(&XmlDefaultOptions).GetLength());
    for (auto _ : state) {
        const CString text = root->GetXML(&XmlDefaultOptions);
        chars = static_cast<size_t>(text.GetLength());
        benchmark::DoNotOptimize(text.GetString());
    }
    state.counters["chars"] = static_cast<double>(chars);
    state.counters["chars_per_second"] =
        benchmark::Counter(static_cast<double>(chars) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
}

void BM_Load(benchmark::State& state)
{
    const CString text = BuildTree(BlocksPerTable(static_cast<int>(state.range(0))))->GetXML(&XmlDefaultOptions);
    XmlNode warmUp;
    XmlParseInfo warmUpInfo;
    warmUp.Load(text, &warmUpInfo);
    warmUp.Close();
    for (auto _ : state) {
        auto root = std::make_unique<XmlNode>();
        XmlParseInfo info;
        benchmark::DoNotOptimize(root->Load(text, &info));
        if (info.errorOccurred)
            state.SkipWithError("parse error");
        state.PauseTiming();
        root.reset();
        state.ResumeTiming();
    }
    state.counters["chars"] = text.GetLength();
    state.counters["chars_per_second"] =
        benchmark::Counter(static_cast<double>(text.GetLength()) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(BM_GetXML)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Load)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->MinTime(2.0);
