#include "app/command_line.h"
#include "core/debug_log.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <utility>
#include <vector>

TEST(CommandLine, SplitsAtSpacesAndKeepsQuotedWordsWhole)
{
    struct Case
    {
        const char* line;
        std::vector<std::string> words;
    } cases[] = {
        {"", {}},
        {"   ", {}},
        {"/level  3", {"/level", "3"}},
        {"/scene \"My Scene.xml\" /level 2", {"/scene", "My Scene.xml", "/level", "2"}},
        {"\"quoted start\"\"right after\" tail", {"quoted start", "right after", "tail"}},
        {"a \"\" b", {"a", "b"}},                        // an empty pair gives no word
        {"/scene \"unpaired to the end", {"/scene", "unpaired to the end"}},
        {"x\"y z\"w", {"x", "y z", "w"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitCommandLine(c.line), c.words) << c.line;
    EXPECT_EQ(JoinCommandLine({"/scene", "My Scene.xml"}), "/scene \"My Scene.xml\"");
}

namespace
{

class Recorder : public ICommandLineActions
{
  public:
    void SetTestLevel() override { calls.push_back("test level"); }
    void ResetAndLoadScene(const std::string& scene) override
    {
        calls.push_back("scene " + scene);
        failed = failed || scene == failing;
    }
    void SetEpisode(int e) override { calls.push_back("episode " + std::to_string(e)); }
    void SetLevel(int l) override { calls.push_back("level " + std::to_string(l)); }
    void SaveAndSelectProfile() override { calls.push_back("save"); }
    void LoadAutoSave() override { calls.push_back("autosave"); }
    bool RunFailed() const override { return failed; }
    std::vector<std::string> calls;
    std::string failing; // a scene that does not load
    bool failed = false;
};

class CommandLinePass : public testing::Test
{
  protected:
    void SetUp() override
    {
        g_bAutoRebuildCache = false;
        CDebugLog::DestroyInstance();
        CDebugLog::Instance()->Init();
        CDebugLog::Instance()->SetLevel(2);
    }
    void TearDown() override
    {
        CDebugLog::DestroyInstance();
        g_bAutoRebuildCache = false;
    }
    // The calls of the second pass over `line`, the scene `failing` not loading.
    std::vector<std::string> Run(const std::string& line, const std::string& failing = "")
    {
        Recorder r;
        r.failing = failing;
        ParseCommandLineSwitches(SplitCommandLine(line), r);
        return r.calls;
    }
    std::string Log() const { return exe.ReadFile("DebugLogs/Debug0000.log"); }
    TempExeFolder exe;
};

} // namespace

TEST_F(CommandLinePass, SwitchesActInTheOrderGiven)
{
    using V = std::vector<std::string>;
    // "/level" saves the game once its scene has set the game up.
    EXPECT_EQ(Run("/level 3"), (V{"level 3", "scene Game.xml", "save"}));
    EXPECT_EQ(Run("/scene Menu.xml /level 3"), (V{"scene Menu.xml", "level 3", "save"}));
    EXPECT_EQ(Run("/level 3 /scene Menu.xml"), (V{"level 3", "scene Game.xml", "save", "scene Menu.xml"}));
    EXPECT_EQ(Run("/SCENE TmpLevel.xml /level 2"), (V{"test level", "level 2", "scene Game.xml", "save"}));
    EXPECT_EQ(Run("/episode 2 /LoadAutoSave"), (V{"episode 2", "autosave"}));
    EXPECT_EQ(Run("/scene"), V{}); // a switch as the last word does nothing (the start refuses it)
    EXPECT_EQ(Run("/scene \"With Space.xml\""), (V{"scene With Space.xml"}));
    EXPECT_EQ(Run("/localisation French.xml /level 1"), (V{"level 1", "scene Game.xml", "save"}));
    EXPECT_EQ(Run("/autorebuildcache"), (V{"scene Game.xml"}));
    EXPECT_TRUE(g_bAutoRebuildCache);
}

TEST_F(CommandLinePass, AFailedSceneEndsThePassAndSavesNoGame)
{
    // A game scene that does not load set no game up: "/level" saves nothing, and nothing more of
    // the line is carried out (the run ends).
    using V = std::vector<std::string>;
    EXPECT_EQ(Run("/level 3 /scene Menu.xml", "Game.xml"), (V{"level 3", "scene Game.xml"}));
    EXPECT_EQ(Run("/scene Broken.xml /level 3 /loadautosave", "Broken.xml"), (V{"scene Broken.xml"}));
    EXPECT_EQ(Run("/loadautosave /level 3", "Game.xml"), (V{"autosave", "level 3", "scene Game.xml"}));
    EXPECT_NE(Log().find("the rest of the line is not carried out: /level 3 /loadautosave"), std::string::npos)
        << Log();
}

TEST_F(CommandLinePass, BadNumbersAndUnknownWordsAreWarnedAboutAndSkipped)
{
    using V = std::vector<std::string>;
    for (const char* bad : {"/level abc", "/level -2", "/level 0", "/level 99999999999", "/level 3x", "/episode 1.5"})
        EXPECT_EQ(Run(bad), V{}) << bad;
    EXPECT_EQ(Run("/skipbefore /Level 4"), (V{"level 4", "scene Game.xml", "save"}));
    const std::string log = Log();
    EXPECT_NE(log.find("Warning. Wrong command line switch found: \"/skipbefore\". Skipping."), std::string::npos);
    EXPECT_NE(log.find("\"99999999999\""), std::string::npos);
    EXPECT_NE(log.find("CommandLine: /skipbefore /Level 4"), std::string::npos);
}

TEST_F(CommandLinePass, NoLineLogsNothingAndTheFirstPassOnlyRebuildsTheCache)
{
    Run("");
    EXPECT_FALSE(exe.Exists("DebugLogs/Debug0000.log"));

    PreParseCommandLine(SplitCommandLine("/scene /autorebuildcache /skipbefore"));
    EXPECT_FALSE(g_bAutoRebuildCache); // "/autorebuildcache" was the scene's argument here
    PreParseCommandLine(SplitCommandLine("/SkipBefore /AutoRebuildCache"));
    EXPECT_TRUE(g_bAutoRebuildCache);
}

TEST(CommandLine, ReadsWhatTheStartAsksWithTheWordsItCannotTake)
{
    const tStartRequest request = ReadStartRequest({"/episode", "2", "/level", "7", "/level", "0", "/Level", "-3",
                                                    "/level", "abc", "/level", "99999999999", "/scene", "Menu.xml",
                                                    "/scene", "TmpLevel.xml", "/level"});
    struct Expected
    {
        bool episode;
        const char* text;
        bool number;
        int value;
    } expected[] = {{true, "2", true, 2},   {false, "7", true, 7},    {false, "0", true, 0},
                    {false, "-3", true, 0}, {false, "abc", false, 0}, {false, "99999999999", true, 0}};
    ASSERT_EQ(request.m_Numbers.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i)
    {
        SCOPED_TRACE(expected[i].text);
        EXPECT_EQ(request.m_Numbers[i].bEpisode, expected[i].episode);
        EXPECT_EQ(request.m_Numbers[i].sText, expected[i].text);
        EXPECT_EQ(request.m_Numbers[i].bNumber, expected[i].number);
        EXPECT_EQ(request.m_Numbers[i].iNumber, expected[i].value);
    }
    EXPECT_EQ(request.m_Scenes, std::vector<std::string>{"Menu.xml"});
    EXPECT_TRUE(request.m_bTestLevel);
    EXPECT_EQ(request.m_sSwitchWithoutValue, "/level");
    EXPECT_EQ(request.m_sMissingValue, "the level number");

    const std::pair<const char*, const char*> lastWords[] = {{"/scene", "the scene file name"},
                                                             {"/EPISODE", "the episode number"},
                                                             {"/localisation", "the localisation file name"}};
    for (const auto& [word, value] : lastWords)
    {
        const tStartRequest last = ReadStartRequest({"/loadautosave", word});
        EXPECT_EQ(last.m_sSwitchWithoutValue, word);
        EXPECT_EQ(last.m_sMissingValue, value);
    }
    EXPECT_TRUE(ReadStartRequest({"/scene", "/level"}).m_sSwitchWithoutValue.empty()) << "the scene's name";

    // The cache rebuild, and the first switch that asks for something to play or show.
    const struct
    {
        std::vector<std::string> line;
        bool rebuild;
        const char* firstPlay;
    } plays[] = {
        {{}, false, ""},
        {{"/AutoRebuildCache", "/localisation", "x.xml", "--help"}, true, ""},
        {{"/scene", "/autorebuildcache", "/level", "3"}, false, "/scene /autorebuildcache"}, // the scene's name
        {{"/localisation", "x.xml", "/level", "3"}, false, "/level 3"},
        {{"/autorebuildcache", "/scene", "Test.xml", "/level", "3"}, true, "/scene Test.xml"},
        {{"/scene", "My Scene.xml"}, false, "/scene \"My Scene.xml\""},
        {{"/scene", "TmpLevel.xml", "/autorebuildcache"}, true, "/scene TmpLevel.xml"},
        {{"/LoadAutoSave", "/episode", "1"}, false, "/LoadAutoSave"},
        {{"/autorebuildcache", "/Episode"}, true, "/Episode"},
    };
    for (const auto& p : plays)
    {
        const tStartRequest r = ReadStartRequest(p.line);
        EXPECT_EQ(r.m_bRebuildCache, p.rebuild) << JoinCommandLine(p.line);
        EXPECT_EQ(r.m_sFirstPlaySwitch, p.firstPlay) << JoinCommandLine(p.line);
    }
}

TEST(CommandLine, UnknownWordsAreNamedOnceWithTheSwitchesTheGameKnows)
{
    const std::string known = "; the switches the game knows are /scene FILE, /episode N, /level N, /loadautosave, "
                              "/autorebuildcache and /localisation FILE.";
    struct Case
    {
        std::vector<std::string> line;
        std::string note;
    } cases[] = {
        {{}, ""},
        {{"/LEVEL", "3", "/scene", "--help", "/loadautosave", "/AutoRebuildCache", "/localisation", "x"}, ""},
        {{"/frobnicate"}, "skipping the unknown switch \"/frobnicate\"" + known},
        {{"--help", "/level", "3", "/skipbefore"}, "skipping the unknown switches \"--help\" and \"/skipbefore\"" + known},
        {{"a", "b", "/episode"}, "skipping the unknown switches \"a\" and \"b\"" + known},
        {{"a", "b", "c"}, "skipping the unknown switches \"a\", \"b\" and \"c\"" + known},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UnknownSwitchesNote(c.line), c.note) << JoinCommandLine(c.line);
}
