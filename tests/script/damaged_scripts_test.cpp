// Script files damaged as disks, copies and editors damage them (emptied, cut short, overwritten
// by noise or by another kind of file, edited until they fail as they run or no longer define
// what the game calls): a loose one gives way to the pack's copy and is said once on standard
// error with its path on this machine and why; with no copy that loads the failure is said too.
#include "core/file_functions.h"
#include "tests/script/fsm_fixture.h"
#include "tests/support/piped_stderr.h"

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace
{

// A script the game can use: it defines what the machine calls and says it ran.
constexpr const char* kGoodScript = "function CreateFSM(root)\n  where = 'pack'\nend\n";

constexpr const char* kPrecompiled =
    "it is precompiled, and a script beside the program is read only as Lua text";

struct DamagedScript
{
    const char* name;
    std::string bytes; // the loose file
    const char* why;   // the words in the brackets
};
// Cases print by their names.
inline void PrintTo(const DamagedScript& c, std::ostream* os)
{
    *os << c.name;
}

std::vector<DamagedScript> DamagedScripts()
{
    const std::string good = kGoodScript, compiled = Precompiled(kGoodScript);
    return {
        {"Empty", "", "the file is empty"},
        {"Garbage", std::string("\x7f\x03\xfe noise\x01", 9), "line 1: unexpected symbol near char(127)"},
        {"CutText", good.substr(0, good.size() - 5),
         "line 2: 'end' expected (to close 'function' at line 1) near <eof>"},
        // Lua runs a precompiled chunk unchecked: one beside the program is not run, whole or not.
        {"Precompiled", Precompiled("function CreateFSM() where = 'loose' end"), kPrecompiled},
        {"CutPrecompiled", compiled.substr(0, compiled.size() / 2), kPrecompiled},
        {"RenamedWav", std::string("RIFF\x24\x08\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0", 24),
         "line 1: syntax error near '$'"},
        {"FailsAsItRuns", "where = 'loose'\nerror('edited wrong')\n", "line 2: edited wrong"},
        {"CommentsOnly", "-- the script was here\n", "it does not define the function CreateFSM"},
        {"CreateFSMNotAFunction", "CreateFSM = 5\n", "it does not define the function CreateFSM"},
    };
}

class DamagedScriptTest : public ScriptTest, public testing::WithParamInterface<DamagedScript>
{
  protected:
    std::string LoosePath() const { return (exe.Path() / "Scripts" / "Balloon.lub").string(); }
};

} // namespace

TEST_P(DamagedScriptTest, GivesWayToThePacksCopyAndIsSaidOnce)
{
    const DamagedScript& c = GetParam();
    Script("Scripts/Balloon.lub", c.bytes);
    Pack({{"Scripts/Balloon.lub", kGoodScript}});
    PipedStderr errors;
    for (int load = 0; load < 2; ++load)
    {
        CScriptable host;
        EXPECT_EQ(host.LoadScript("Scripts\\Balloon.lua", {"CreateFSM"}), 0);
        EXPECT_EQ(Run(host, "CreateFSM()"), 0);
        EXPECT_EQ(Global(host, "where"), "pack");
    }
    const std::string said = errors.Text();
    EXPECT_EQ(said, "zephon: " + LoosePath() + " is damaged (" + c.why + "); the copy in " +
                        CGroupFile::Instance()->NameForMessages() + " is used instead.\n");
    EXPECT_TRUE(boxes.empty()) << BoxTexts();
}

// With no copy that loads, each copy's failure is said; a Lua error also goes to `_ALERT`.
TEST_P(DamagedScriptTest, WithNoGoodCopyEachCopyIsSaid)
{
    const DamagedScript& c = GetParam();
    Script("Scripts/Balloon.lub", c.bytes);
    Pack({{"Scripts/Balloon.lub", "CreateFSM = nil"}});
    PipedStderr errors;
    CScriptable host;
    lua_register(host.GetLuaState(), "_ALERT", CScriptable::AlertHandler);
    EXPECT_NE(host.LoadScript("Scripts\\Balloon.lua", {"CreateFSM"}), 0);
    const std::string said = errors.Text();
    EXPECT_EQ(said, "zephon: " + LoosePath() + " is damaged (" + c.why +
                        "); the script is not run.\nzephon: the copy of Scripts\\Balloon.lub in " +
                        CGroupFile::Instance()->NameForMessages() +
                        " is damaged (it does not define the function CreateFSM); the script is not run.\n");
    // The loose copy's Lua error as its box, naming the file where it is on this machine.
    const std::string why = c.why;
    const bool luaError = why != "the file is empty" && why.rfind("it does not define", 0) != 0;
    ASSERT_EQ(boxes.size(), luaError ? 1u : 0u) << BoxTexts();
    if (luaError)
    {
        const std::string message = why.rfind("line ", 0) == 0 ? why.substr(why.find(": ") + 2) : why;
        EXPECT_EQ(boxes[0].text.rfind("Lua script syntax error: " + LoosePath() + ":", 0), 0u)
            << boxes[0].text;
        EXPECT_EQ(boxes[0].text.size() - boxes[0].text.rfind(message), message.size()) << boxes[0].text;
    }
}

INSTANTIATE_TEST_SUITE_P(Scripts, DamagedScriptTest, testing::ValuesIn(DamagedScripts()),
                         [](const testing::TestParamInfo<DamagedScript>& info)
                         { return std::string(info.param.name); });

// A script run from a script takes the pack's copy of a damaged loose one the same way.
TEST_F(ScriptTest, RunScriptTakesThePacksCopyOfADamagedLooseScript)
{
    Script("Scripts/Helper.lub", "helper = 'loose' ,");
    Pack({{"Scripts/Helper.lub", "helper = 'pack'"}});
    PipedStderr errors;
    CScriptable host;
    lua_register(host.GetLuaState(), "_ALERT", CScriptable::AlertHandler);
    ASSERT_EQ(Run(host, "status = RunScript('Helper.lua')"), 0);
    EXPECT_EQ(Global(host, "status"), "0");
    EXPECT_EQ(Global(host, "helper"), "pack");
    EXPECT_TRUE(boxes.empty()) << BoxTexts();
    EXPECT_EQ(errors.Text(), "zephon: " + (exe.Path() / "Scripts/Helper.lub").string() +
                                 " is damaged (line 1: unexpected symbol near <eof>); the copy in " +
                                 CGroupFile::Instance()->NameForMessages() + " is used instead.\n");
}

// A machine whose loose script is damaged is built by the pack's copy; with no copy that loads
// it keeps its lone root, the failure boxed and said, and the program goes on.
TEST_F(FsmTest, ADamagedLooseScriptGivesWayToThePacksCopy)
{
    Script("Machine.lua", "-- emptied by an editor\n");
    WritePack((exe.Path() / "ZephonPuzzle.grp").string(),
              {{"Scripts/Machine.lub",
                Precompiled("class 'S' (CAIFSMState)\nfunction S:__init() CAIFSMState.__init(self) "
                            "end\nfunction CreateFSM(root) root:AddChild(S()) end")},
               {"Scripts/Bare.lub", "x = 1"}});
    ASSERT_TRUE(CGroupFile::Instance()->Open("ZephonPuzzle.grp"));
    Script("Bare.lua", "function CreateFSM(root) oops( end");
    PipedStderr errors;
    EXPECT_EQ(Machine("Machine.lua")->GetRoot().GetNumOfNodes(), 2);
    EXPECT_TRUE(boxes.empty()) << BoxTexts(boxes);
    CAIFSM* bare = nullptr;
    EXPECT_NO_THROW(bare = Machine("Bare.lua"));
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->GetRoot().GetNumOfNodes(), 1);
    bare->Tick();
    const std::string said = errors.Text();
    const std::string pack = CGroupFile::Instance()->NameForMessages();
    EXPECT_EQ(said, "zephon: " + (exe.Path() / "Scripts/Machine.lub").string() +
                        " is damaged (it does not define the function CreateFSM); the copy in " + pack +
                        " is used instead.\nzephon: " + (exe.Path() / "Scripts/Bare.lub").string() +
                        " is damaged (line 1: unexpected symbol near 'end'); the script is not run.\n"
                        "zephon: the copy of Scripts\\Bare.lub in " +
                        pack +
                        " is damaged (it does not define the function CreateFSM); the script is not run.\n");
    ASSERT_EQ(boxes.size(), 2u) << BoxTexts(boxes);
    EXPECT_EQ(boxes[0].text.rfind("Lua script syntax error: ", 0), 0u) << boxes[0].text;
    EXPECT_EQ(boxes[1].text,
              "Error! Failed to create FSM instance (" + MakeFullPath("Scripts\\Bare.lua") + ").");
}
