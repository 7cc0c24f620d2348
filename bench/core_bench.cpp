// Hot paths of the core: interning names, the string hash, name lookups in an element, the
// broker's keys as a tick asks for them, and the pack's open at start.
#include "core/broker.h"
#include "core/group_file.h"
#include "core/name_atom.h"
#include "core/xml.h"
#include "platform/host_paths.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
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

// The broker's typed gets and sets of one tick of the play field: 48 calls over 24 keys of two
// and three pieces (the timer, the combometer, the mouse, the bonuses), each key given as text
// the way the game's behaviours give it, with a name table of a few thousand names as in a full
// game. Items per second are calls.
static void BM_BrokerTickKeys(benchmark::State& state)
{
    for (int i = 0; i < 3000; ++i)
        CNameAtom{"BenchTableName" + std::to_string(i)};
    CBroker* broker = CBroker::Instance();
    const char* floats[] = {"Game\\fTime", "Game\\fTimeLeft", "Mouse\\fXPosition", "Mouse\\fYPosition",
                            "Combometer\\fFalloffSpeedB", "Combometer\\fFalloffSpeedK",
                            "Bonuses\\Bonus1\\fLevelProgress", "Bonuses\\Bonus2\\fLevelProgress"};
    const char* ints[] = {"Game\\iScore", "Game\\iLives", "Combometer\\iTimeOutTime",
                          "Combometer\\iFaloffComboDelay", "Bonuses\\Bonus1\\iAmount",
                          "Bonuses\\Bonus2\\iAmount", "Game\\Score\\iCombos", "Game\\iLevel"};
    const char* bools[] = {"Mouse\\bVisible", "Game\\bBlinkTimer", "Combometer\\bFallOffActive",
                           "Combometer\\bTimeOutActive", "Game\\bPaused", "Mouse\\bLeftButton",
                           "Game\\Hud\\bLampOn", "Game\\bHint"};
    for (int k = 0; k < 8; ++k)
    {
        broker->SetFloatSubParameter(floats[k], 1.5f * float(k));
        broker->SetIntSubParameter(ints[k], k);
        broker->SetBoolSubParameter(bools[k], k % 2 == 0);
    }
    int tick = 0;
    for (auto _ : state)
    {
        ++tick;
        for (int k = 0; k < 8; ++k)
        {
            float f = 0;
            int n = 0;
            bool b = false;
            benchmark::DoNotOptimize(broker->GetFloatSubParameter(floats[k], f));
            benchmark::DoNotOptimize(broker->GetIntSubParameter(ints[k], n));
            benchmark::DoNotOptimize(broker->GetBoolSubParameter(bools[k], b));
            broker->SetFloatSubParameter(floats[k], f + 0.25f);
            broker->SetBoolSubParameter(bools[k], (tick + k) % 3 == 0);
            benchmark::DoNotOptimize(broker->GetFloatSubParameter(floats[(k + 3) % 8], f));
        }
    }
    state.SetItemsProcessed(state.iterations() * 48);
    CBroker::DestroyInstance();
}
BENCHMARK(BM_BrokerTickKeys)->Unit(benchmark::kMicrosecond);

// The pack's open, which the start does once: the directory read whole and every entry checked
// against the file's length. A pack of the game's size: 1,800 entries in 72 folders.
static void BM_PackOpen(benchmark::State& state)
{
    constexpr int kFolders = 72, kFilesEach = 25, kEntrySize = 16;
    std::string directory;
    const auto u32 = [&directory](std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            directory += static_cast<char>(v >> (8 * i));
    };
    const auto name = [&](const std::string& text)
    {
        u32(static_cast<std::uint32_t>(text.size()));
        directory += text;
    };
    // Each record's offset is only known once the directory's size is: measured on a first pass.
    std::uint32_t dataStart = 0;
    for (int pass = 0; pass < 2; ++pass)
    {
        directory.clear();
        u32(1);
        name("");
        u32(0);
        u32(kFolders);
        std::uint32_t offset = dataStart;
        for (int f = 0; f < kFolders; ++f)
        {
            name("folder" + std::to_string(f));
            u32(kFilesEach);
            for (int i = 0; i < kFilesEach; ++i, offset += kEntrySize)
            {
                name("entry" + std::to_string(i) + ".lbm");
                u32(offset);
                u32(kEntrySize);
            }
            u32(0);
        }
        dataStart = static_cast<std::uint32_t>(directory.size());
    }
    directory.append(static_cast<std::size_t>(kFolders) * kFilesEach * kEntrySize, 'x');

    char folder[] = "/tmp/pack-bench-XXXXXX";
    if (!mkdtemp(folder))
    {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string file = std::string(folder) + "/Bench.grp";
    std::FILE* out = std::fopen(file.c_str(), "wb");
    const bool written = out && std::fwrite(directory.data(), 1, directory.size(), out) == directory.size();
    if (out)
        std::fclose(out);
    plat::MapDrive('P', folder);
    if (!written || !CGroupFile::Instance()->Open("P:\\Bench.grp"))
        state.SkipWithError("the pack was not made");
    else
        for (auto _ : state)
            benchmark::DoNotOptimize(CGroupFile::Instance()->Open("P:\\Bench.grp"));
    CGroupFile::Instance()->Close();
    std::remove(file.c_str());
    rmdir(folder);
}
BENCHMARK(BM_PackOpen)->Unit(benchmark::kMicrosecond);
