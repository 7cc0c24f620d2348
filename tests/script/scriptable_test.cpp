#include "tests/script/script_fixture.h"

#include "core/debug_log.h"
#include "core/file_functions.h"

#include <ostream>
#include <string>
#include <vector>

namespace
{

// A host that counts the scripts it loaded.
class CountingHost : public CScriptable
{
  public:
    void OnScriptLoaded() override { ++loaded; }
    int loaded = 0;
};

struct StatusCase
{
    const char* name;
    const char* code;
    int status;
    const char* alert; // how the box text goes on after "Lua script syntax error: "
};
// Cases print by their names.
inline void PrintTo(const StatusCase& c, std::ostream* os)
{
    *os << c.name;
}

class StatusTest : public ScriptTest, public testing::WithParamInterface<StatusCase>
{
};

} // namespace

// RunString from a script answers the old status numbers and reports through _ALERT.
TEST_P(StatusTest, RunStringReportsThroughAlert)
{
    const StatusCase& c = GetParam();
    CScriptable host;
    lua_register(host.GetLuaState(), "_ALERT", CScriptable::AlertHandler);
    lua_pushstring(host.GetLuaState(), c.code);
    lua_setglobal(host.GetLuaState(), "code");
    ASSERT_EQ(Run(host, "status = RunString(code)"), 0);
    EXPECT_EQ(Global(host, "status"), std::to_string(c.status));
    if (*c.alert)
    {
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].caption, "ERROR");
        EXPECT_EQ(boxes[0].icon, plat::MessageBoxIcon::Error);
        EXPECT_EQ(boxes[0].text.rfind(std::string("Lua script syntax error: ") + c.alert, 0), 0u) << boxes[0].text;
        EXPECT_TRUE(Logged(boxes[0].text)) << log.Text();
    }
    else
        EXPECT_TRUE(boxes.empty()) << BoxTexts();
}

INSTANTIATE_TEST_SUITE_P(
    Scriptable, StatusTest,
    testing::Values(StatusCase{"Success", "x = 1", 0, ""},
                    StatusCase{"Syntax", "x = = 1", 3, "[string \"x = = 1\"]:1: unexpected symbol near '='"},
                    StatusCase{"Run", "error('boom')", 1, "[string \"error('boom')\"]:1: boom"},
                    StatusCase{"ErrorObject", "error({})", 1, "table: "}),
    [](const testing::TestParamInfo<StatusCase>& info) { return std::string(info.param.name); });

TEST_F(ScriptTest, AlertJoinsItsArgumentsWithTabs)
{
    Script("Scripts/Alert.lub", "_ALERT('one', 2, true, nil)");
    CScriptable host;
    EXPECT_EQ(host.LoadScript("Scripts\\Alert.lua"), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Lua script syntax error: one\t2\ttrue\tnil");
}

TEST_F(ScriptTest, OnlyTheProgramsLibrariesAreOpen)
{
    CScriptable host;
    ASSERT_EQ(Run(host, "open = {}; for _, n in ipairs({'io', 'os', 'debug', 'package', 'require', 'coroutine', "
                        "'math', 'string', 'table', 'RunString', 'RunScript'}) do open[#open + 1] = n .. '=' .. "
                        "type(_G[n]) end; open = table.concat(open, ' ')"),
              0);
    EXPECT_EQ(Global(host, "open"), "io=nil os=nil debug=nil package=nil require=nil coroutine=table math=table "
                                    "string=table table=table RunString=function RunScript=function");
}

TEST_F(ScriptTest, LoadScriptFindsLooseFilesBeforeThePackAndAnyEndingBecomesLub)
{
    Script("Scripts/Both.lub", "where = 'loose'");
    Pack({{"Scripts/Both.lub", "where = 'pack'"}, {"Scripts/PackOnly.lub", "packed = true"}});
    CountingHost host;
    EXPECT_EQ(host.LoadScript("Scripts\\Both.txt"), 0);
    EXPECT_EQ(Global(host, "where"), "loose");
    EXPECT_EQ(host.LoadScript("Scripts\\PackOnly.lua"), 0);
    EXPECT_EQ(Global(host, "packed"), "true");
    EXPECT_EQ(host.loaded, 2);
    // A name of two characters loads nothing.
    EXPECT_EQ(host.LoadScript("ab"), 0);
    EXPECT_EQ(host.loaded, 2);
    EXPECT_TRUE(boxes.empty()) << BoxTexts();
}

// Lua runs a precompiled chunk unchecked: it is taken from the pack, whose entries are checked,
// and not from beside the program.
TEST_F(ScriptTest, LoadScriptRunsPrecompiledChunksFromThePackOnly)
{
    Script("Scripts/Binary.lub", Precompiled("answer = 6 * 7"));
    Pack({{"Scripts/PackedBinary.lub", Precompiled("packed = 'yes'")}});
    CScriptable host;
    lua_register(host.GetLuaState(), "_ALERT", CScriptable::AlertHandler);
    EXPECT_EQ(host.LoadScript("Scripts\\Binary.lua"), 3);
    EXPECT_EQ(host.LoadScript("Scripts\\PackedBinary.lua"), 0);
    EXPECT_EQ(Global(host, "answer"), "nil");
    EXPECT_EQ(Global(host, "packed"), "yes");
    ASSERT_EQ(boxes.size(), 1u) << BoxTexts();
    EXPECT_NE(boxes[0].text.find("Binary.lub: it is precompiled"), std::string::npos) << boxes[0].text;
}

TEST_F(ScriptTest, LoadScriptOfAMissingFileLogsAndAnswersMinusOne)
{
    CountingHost host;
    EXPECT_EQ(host.LoadScript("Scripts\\Missing.lua"), -1);
    EXPECT_EQ(host.loaded, 0);
    EXPECT_TRUE(Logged("Error: Failed to find LUA script file " + MakeFullPath("Scripts\\Missing.lub") + "."))
        << log.Text();
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ScriptTest, LoadScriptOfAFailingScriptAnswersItsStatusAfterTheAlert)
{
    Script("Scripts/Broken.lub", "x = = 1");
    Script("Scripts/Raises.lub", "y = 1\nerror('stop here')");
    CountingHost host;
    EXPECT_EQ(host.LoadScript("Scripts\\Broken.lua"), 3);
    EXPECT_EQ(host.LoadScript("Scripts\\Raises.lua"), 1);
    EXPECT_EQ(host.loaded, 0);
    EXPECT_EQ(Global(host, "y"), "1");
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_NE(boxes[0].text.find("Broken.lub:1: unexpected symbol near '='"), std::string::npos) << boxes[0].text;
    EXPECT_NE(boxes[1].text.find("Raises.lub:2: stop here"), std::string::npos) << boxes[1].text;
}

TEST_F(ScriptTest, RunScriptRunsLooseAndPackedFilesUnderScripts)
{
    Script("Scripts/Sub/Loose.lub", "loose = (loose or 0) + 1");
    Pack({{"Scripts/Packed.lub", "packed = RunScript('Sub/Loose.lua')"}});
    CScriptable host;
    ASSERT_EQ(Run(host, "first = RunScript('Sub\\\\Loose.lua'); second = RunScript('Packed.xyz'); "
                        "short = RunScript('ab')"),
              0);
    EXPECT_EQ(Global(host, "first"), "0");
    EXPECT_EQ(Global(host, "second"), "0");
    EXPECT_EQ(Global(host, "packed"), "0");
    EXPECT_EQ(Global(host, "short"), "0");
    EXPECT_EQ(Global(host, "loose"), "2");
    EXPECT_TRUE(boxes.empty()) << BoxTexts();
}

TEST_F(ScriptTest, RunScriptOfAMissingOrFailingFileShowsTheBox)
{
    Script("Scripts/Broken.lub", "error('bad')");
    CScriptable host;
    lua_register(host.GetLuaState(), "_ALERT", CScriptable::AlertHandler);
    ASSERT_EQ(Run(host, "missing = RunScript('Missing.lua'); broken = RunScript('Broken.lua')"), 0);
    EXPECT_EQ(Global(host, "missing"), "-10");
    EXPECT_EQ(Global(host, "broken"), "1");
    const std::string missing = MakeFullPath("Scripts\\Missing.lub"), broken = MakeFullPath("Scripts\\Broken.lub");
    ASSERT_EQ(boxes.size(), 3u) << BoxTexts();
    EXPECT_EQ(boxes[0].caption, "ERROR");
    EXPECT_EQ(boxes[0].text, "Error! Failed to run script file (" + missing + ").\nError code: File not found");
    EXPECT_NE(boxes[1].text.find("Lua script syntax error: "), std::string::npos); // the alert comes first
    EXPECT_EQ(boxes[2].text, "Error! Failed to run script file (" + broken + ").\nError code: 1");
    EXPECT_TRUE(Logged("Error! Failed to run script file (" + missing + "). Error code: File not found"));
    EXPECT_TRUE(Logged("Error! Failed to run script file (" + broken + "). Error code: 1"));
}

// A non-string argument to the host functions ends the program as a failed conversion, from
// inside Lua; the state survives to be closed.
TEST_F(ScriptTest, NonStringArgumentsEndTheProgram)
{
    for (const char* code : {"RunString(5)", "RunScript({})", "RunString()"})
    {
        SCOPED_TRACE(code);
        boxes.clear();
        CScriptable host;
        try
        {
            Run(host, code);
            ADD_FAILURE() << "the program went on";
        }
        catch (const FatalExit& exit)
        {
            EXPECT_EQ(exit.code, 1);
        }
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].text.find("Lua script has caused an error: the lua function's return value could not be "
                                     "converted.\nValue: "),
                  std::string::npos);
        EXPECT_NE(boxes[0].text.find("\nType Name: std::string\nTerminating program abnormally."), std::string::npos);
    }
    EXPECT_TRUE(Logged("Lua script has caused an error: the lua function's return value could not be converted. "
                       "Value: 5. Type Name: std::string."))
        << log.Text();
    EXPECT_TRUE(Logged("Terminating program abnormally."));
}

TEST_F(ScriptTest, OnLuaErrorShowsLogsAndExitsWithOne)
{
    CScriptable host;
    lua_State* L = host.GetLuaState();
    ASSERT_NE(luaL_loadstring(L, "error('deep trouble', 0)"), LUA_OK + 1);
    ASSERT_NE(lua_pcall(L, 0, 0, 0), LUA_OK);
    try
    {
        CScriptable::OnLuaError(L);
    }
    catch (const FatalExit& exit)
    {
        EXPECT_EQ(exit.code, 1);
    }
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Lua script has caused an error:\ndeep trouble\nTerminating program abnormally.");
    const std::vector<std::string> lines = exe.LogMessages();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "Lua script has caused an error: deep trouble");
    EXPECT_EQ(lines.back(), "Terminating program abnormally.");
}

// WriteLogMessage(text) writes whatever the level; (level, text) only up to the level. Texts
// are written as they stand.
TEST_F(ScriptTest, WriteLogMessageHonoursTheLevelAndWritesTextLiterally)
{
    CScriptable host;
    CDebugLog::Instance()->SetLevel(0);
    ASSERT_EQ(Run(host, "WriteLogMessage('always 100% %s %d'); WriteLogMessage(3, 'three at zero')"), 0);
    CDebugLog::Instance()->SetLevel(3);
    ASSERT_EQ(Run(host, "WriteLogMessage(3, 'three at three'); WriteLogMessage(4, 'four at three')"), 0);
    EXPECT_TRUE(Logged("always 100% %s %d")) << log.Text();
    EXPECT_TRUE(Logged("three at three"));
    EXPECT_FALSE(Logged("three at zero"));
    EXPECT_FALSE(Logged("four at three"));
}
