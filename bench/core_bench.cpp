// Hot paths of the core: interning names, the string hash, and name lookups in an element.
#include "core/name_atom.h"
#include "core/xml.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

static void BM_HashString(benchmark::State& state)
{
    const std::string text = "Game\\Field\\iComboMeterLevel";
    for (auto _ : state)
        benchmark::DoNotOptimize(HashString(text));
}
BENCHMARK(BM_HashString);

// Interning with a table of a few thousand names, the size a full game reaches.
static void BM_InternExisting(benchmark::State& state)
{
    std::vector<std::string> names;
    for (int i = 0; i < state.range(0); ++i)
        names.push_back("BenchName" + std::to_string(i));
    for (const auto& n : names)
        CNameAtom{n};
    size_t i = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(CNameAtom(names[i]).GetEntry());
        i = (i + 1) % names.size();
    }
}
BENCHMARK(BM_InternExisting)->Arg(100)->Arg(3000);

static void BM_FindChildNoCase(benchmark::State& state)
{
    enXml root("Root");
    for (int i = 0; i < 32; ++i)
        root.SetIntValue(CNameAtom("iValue" + std::to_string(i)), i);
    CNameAtom lookup("IVALUE31");
    for (auto _ : state)
        benchmark::DoNotOptimize(root.FindChild(lookup));
}
BENCHMARK(BM_FindChildNoCase);
