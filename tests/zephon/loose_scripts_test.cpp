// The balloon's script beside the real program damaged as disks, copies and editors damage files
// (emptied, cut short, overwritten by noise, a sound saved under its name, edited until it no
// longer defines what the game calls): each is said once on standard error with its path on this
// machine and why, the pack's copy drives the balloon, and the menu comes up as it always does.
#include "core/file_functions.h"
#include "core/group_file.h"
#include "entities/entity_manager.h"
#include "tests/support/piped_stderr.h"
#include "tests/zephon/program_run.h"

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

namespace
{

using namespace program_run;

// An entry of the built pack.
std::string BuiltPackEntry(const std::string& file)
{
    CGroupFile pack;
    std::vector<std::uint8_t> bytes;
    EXPECT_TRUE(pack.Open("ZephonPuzzle.grp") && pack.ReadFile(GetExeFolder() + file, bytes)) << file;
    return std::string(bytes.begin(), bytes.end());
}

struct LooseScriptDamage
{
    const char* name;
    const char* why; // part of the words in the brackets
};
// Cases print by their names.
inline void PrintTo(const LooseScriptDamage& c, std::ostream* os)
{
    *os << c.name;
}

class LooseScriptsTest : public ProgramRunTest, public testing::WithParamInterface<LooseScriptDamage>
{
  protected:
    // The balloon's script as this case damages it.
    std::string Damaged(const std::string& how)
    {
        const std::string compiled = BuiltPackEntry("Scripts/MapBalloon.lub");
        if (how == "Empty")
            return "";
        if (how == "Garbage")
            return std::string("\x03\xfe\x7f garbage \x01\x02", 13);
        if (how == "CutPrecompiled")
            return compiled.substr(0, compiled.size() / 2);
        if (how == "CutSource")
        {
            std::string source;
            std::FILE* file = std::fopen(ZEPHON_SOURCE_DIR "/data/Scripts/MapBalloon.lua", "rb");
            EXPECT_NE(file, nullptr);
            for (int c; file && (c = std::fgetc(file)) != EOF;)
                source += static_cast<char>(c);
            if (file)
                std::fclose(file);
            return source.substr(0, source.rfind("end")); // the last function left open
        }
        if (how == "RenamedWav")
            return BuiltPackEntry("Sound/click.wav");
        return "-- The balloon stays where it is.\n"; // CommentsOnly
    }
};

} // namespace

TEST_P(LooseScriptsTest, IsSaidOnceAndThePacksCopyDrivesTheBalloonUnderTheMenu)
{
    const LooseScriptDamage& c = GetParam();
    exe.WriteFile("Scripts/MapBalloon.lub", Damaged(c.name));
    KnownPlayer("Zoe");

    std::string greeting;
    int menuTick = -1;
    float startX = 0, endX = 0;
    PipedStderr errors;
    const RunResult run = RunScript(*this,
                                    [&](ProbeGame&, FakeInputBackend&, int tick)
                                    {
                                        if (CurrentDialog() != "Main" || Fading())
                                            return false;
                                        CEntity* balloon =
                                            enEntityManager::Instance()->FindEntityByName("MapBalloon");
                                        const float x = balloon ? balloon->m_mLocal.m[3][0] : 0;
                                        if (menuTick < 0)
                                        {
                                            greeting = Greeting();
                                            menuTick = tick;
                                            startX = x;
                                        }
                                        endX = x;
                                        return tick >= menuTick + 30;
                                    });
    const std::string said = errors.Text();

    EXPECT_EQ(run.code, 0);
    EXPECT_NE(greeting.find("Zoe"), std::string::npos) << greeting;
    EXPECT_NE(endX, startX) << "the balloon does not drift";
    const std::string loose = "zephon: " + (exe.Path() / "Scripts/MapBalloon.lub").string() + " is damaged (";
    const std::string instead =
        "); the copy in the data file " + (exe.Path() / "ZephonPuzzle.grp").string() + " is used instead.\n";
    EXPECT_EQ(said.rfind(loose, 0), 0u) << said;
    EXPECT_EQ(said.size() - said.rfind(instead), instead.size()) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find(c.why), std::string::npos) << said;
    EXPECT_EQ(MissingThings(log), std::vector<std::string>());
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, LooseScriptsTest,
    testing::Values(LooseScriptDamage{"Empty", "(the file is empty)"},
                    LooseScriptDamage{"Garbage", "(line 1: unexpected symbol near char(3))"},
                    LooseScriptDamage{"CutPrecompiled",
                                      "(it is precompiled, and a script beside the program is read only as Lua text)"},
                    LooseScriptDamage{"CutSource", "'end' expected"},
                    LooseScriptDamage{"RenamedWav", "(line 1: "},
                    LooseScriptDamage{"CommentsOnly", "(it does not define the function CreateFSM)"}),
    [](const testing::TestParamInfo<LooseScriptDamage>& info) { return std::string(info.param.name); });
