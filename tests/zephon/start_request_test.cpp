// What the start refuses before anything is made or saved: a level, an episode or a scene of the
// command line that the game does not have, named with what it has.
#include "app/command_line.h"
#include "tests/zephon/game_fixture.h"

namespace
{

TEST_F(GameFixture, TheStartRefusesWhatTheGameDoesNotHaveAndNamesWhatItHas)
{
    // Episode 1 has levels 1 to 3, 5, 7 and 8 (loose documents, any letter case); episode 2
    // only level 2. Other names in the folder are no levels.
    for (const char* level :
         {"e1l1", "e1l2", "E1L3", "e1l5", "e1l7", "e1l8", "e2l2", "e1l", "stats", "e1l4x"})
        exe.WriteFile(std::string("Levels/") + level + ".lbm");
    exe.WriteFile("Scenes/Menu.lbm");

    struct Case
    {
        std::vector<std::string> line;
        std::string refusal; // empty: the line is carried out
    } cases[] = {
        {{}, ""},
        {{"/level", "3"}, ""},
        {{"/episode", "2", "/level", "2"}, ""},
        {{"/scene", "Menu.xml", "/level", "8"}, ""},
        {{"/level", "4"}, "/level 4: episode 1 has no level 4; its levels are 1 to 3, 5 and 7 to 8."},
        {{"/level", "9999"},
         "/level 9999: episode 1 has no level 9999; its levels are 1 to 3, 5 and 7 to 8."},
        {{"/episode", "2", "/level", "1"}, "/level 1: episode 2 has no level 1; its level is 2."},
        // The first tick plays the last level in the last episode.
        {{"/level", "8", "/episode", "2"}, "/episode 2: episode 2 has no level 8; its level is 2."},
        {{"/episode", "3"},
         "/episode 3: the game has no episode 3; it has episodes 1 (levels 1 to 3, 5 and 7 to 8) and 2 "
         "(level 2)."},
        {{"/scene", "NoSuch.xml", "/level", "1"},
         "/scene NoSuch.xml: there is no scene \"NoSuch.xml\" (looked for in Scenes beside the program and "
         "in its "
         "pack)."},
        // The level-test mode plays its own file; numbers the second pass skips are no request.
        {{"/level", "4", "/scene", "TmpLevel.xml"}, ""},
        {{"/level", "0", "/episode", "x"}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(game->RefuseCommandLine(c.line), c.refusal) << JoinCommandLine(c.line);
}

} // namespace
