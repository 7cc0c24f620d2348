// The real program's intro: its screens play and its next scene runs.
#include "tests/zephon/real_program.h"
#include "tests/support/pack_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace
{

using namespace real_program;

TEST(ProgramSmoke, TheIntroPlaysItsScreensAndItsNextSceneRuns)
{
    // An intro of two short screens whose next scene starts the frontend and asks to quit, so
    // the program ends by itself once it got there.
    TempFolder folder;
    CopyProgramAndData(folder);
    folder.WriteFile("Entities/intro.lbm",
                     LbmFromText(R"(<Entity Name="Intro"><AIList><PrefixAIList><AI Name="CAIIntroDialog">)"
                                 R"(<sID Value="Intro"/><sScreen Value="ScreenA.xml"/><sScreen Value="ScreenB.xml"/>)"
                                 R"(<iScreenDelay Value="20"/><iFadeTime Value="5"/><sSceneToStart Value="Next.xml"/>)"
                                 R"(</AI></PrefixAIList></AIList></Entity>)"));
    for (const char* name : {"ScreenA", "ScreenB"})
        folder.WriteFile(std::string("Entities/") + name + ".lbm",
                         LbmFromText(std::string("<Entity Name=\"") + name + "\"><AIList/></Entity>"));
    folder.WriteFile("Entities/menu.lbm",
                     LbmFromText(R"(<Entity Name="Menu"><AIList><PrefixAIList><AI Name="CAIDialog"><sID Value="Main"/></AI>)"
                                 R"(<AI Name="CAIFrontendStarter"><sMessage Value="ExitApplication"/></AI>)"
                                 R"(</PrefixAIList></AIList></Entity>)"));
    folder.WriteFile("Scenes/Intro.lbm", LbmFromText(R"(<S><AllEntities><Entity FileName="intro.xml"/></AllEntities></S>)"));
    folder.WriteFile("Scenes/Next.lbm", LbmFromText(R"(<S><AllEntities><Entity FileName="menu.xml"/></AllEntities></S>)"));

    int pid = 0;
    ASSERT_TRUE(plat::SpawnProcess((folder.Path() / "zephon").string(), {}, pid));
    int status = -2;
    ASSERT_TRUE(plat::WaitProcess(pid, 90000, status)) << "the program did not end by itself";
    EXPECT_EQ(status, 0);
    const std::vector<std::string> lines = LogMessages(folder.Path() / "DebugLogs" / "Debug0000.log");
    // Only the next scene's starter asks to quit: ending by itself, the program got there.
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "=========== Program Finished ===========");
}

} // namespace
