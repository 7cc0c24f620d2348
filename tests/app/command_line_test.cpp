#include "app/command_line.h"
#include "core/debug_log.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <string>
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
    void ResetAndLoadScene(const std::string& scene) override { calls.push_back("scene " + scene); }
    void SetEpisode(int e) override { calls.push_back("episode " + std::to_string(e)); }
    void SetLevel(int l) override { calls.push_back("level " + std::to_string(l)); }
    void LoadAutoSave() override { calls.push_back("autosave"); }
    std::vector<std::string> calls;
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
    std::vector<std::string> Run(const std::string& line)
    {
        Recorder r;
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
    EXPECT_EQ(Run("/level 3"), (V{"level 3", "scene Game.xml"}));
    EXPECT_EQ(Run("/scene Menu.xml /level 3"), (V{"scene Menu.xml", "level 3"}));
    EXPECT_EQ(Run("/level 3 /scene Menu.xml"), (V{"level 3", "scene Game.xml", "scene Menu.xml"}));
    EXPECT_EQ(Run("/SCENE TmpLevel.xml /level 2"), (V{"test level", "level 2", "scene Game.xml"}));
    EXPECT_EQ(Run("/episode 2 /LoadAutoSave"), (V{"episode 2", "autosave"}));
    EXPECT_EQ(Run("/scene"), V{}); // a switch as the last word does nothing
    EXPECT_EQ(Run("/scene \"With Space.xml\""), (V{"scene With Space.xml"}));
    EXPECT_EQ(Run("/localisation French.xml /level 1"), (V{"level 1", "scene Game.xml"}));
    EXPECT_EQ(Run("/autorebuildcache"), (V{"scene Game.xml"}));
    EXPECT_TRUE(g_bAutoRebuildCache);
}

TEST_F(CommandLinePass, BadNumbersAndUnknownWordsAreWarnedAboutAndSkipped)
{
    using V = std::vector<std::string>;
    for (const char* bad : {"/level abc", "/level -2", "/level 0", "/level 99999999999", "/level 3x", "/episode 1.5"})
        EXPECT_EQ(Run(bad), V{}) << bad;
    EXPECT_EQ(Run("/skipbefore /Level 4"), (V{"level 4", "scene Game.xml"}));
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
