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

    const std::string kRebuildAlone =
        ": /autorebuildcache only builds the level caches and ends; it takes no scene, episode, level or saved game.";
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
         "/scene NoSuch.xml: there is no Scenes\\NoSuch.lbm beside the program or in the data file " +
             (exe.Path() / "ZephonPuzzle.grp").string() + "."},
        // The level-test mode plays its own file, whatever level is asked for.
        {{"/level", "4", "/scene", "TmpLevel.xml"}, ""},
        // A level or an episode no number of the game can name, and a switch without its value,
        // are refused as well: the line would otherwise start something else.
        {{"/level", "0"}, "/level 0: episode 1 has no level 0; its levels are 1 to 3, 5 and 7 to 8."},
        {{"/level", "-3"}, "/level -3: episode 1 has no level -3; its levels are 1 to 3, 5 and 7 to 8."},
        {{"/level", "99999999999"},
         "/level 99999999999: episode 1 has no level 99999999999; its levels are 1 to 3, 5 and 7 to 8."},
        {{"/level", "0", "/episode", "x"}, "/level 0: episode 1 has no level 0; its levels are 1 to 3, 5 and 7 to 8."},
        {{"/level", "0", "/scene", "TmpLevel.xml"},
         "/level 0: episode 1 has no level 0; its levels are 1 to 3, 5 and 7 to 8."},
        {{"/level", "abc"}, "/level abc: \"abc\" is not a number; the levels of episode 1 are 1 to 3, 5 and 7 to 8."},
        {{"/level", "-"}, "/level -: \"-\" is not a number; the levels of episode 1 are 1 to 3, 5 and 7 to 8."},
        // No levels are listed for an episode the game does not have (the level-test mode let
        // it pass).
        {{"/episode", "5", "/scene", "TmpLevel.xml", "/level", "abc"},
         "/level abc: \"abc\" is not a number; the game has episodes 1 (levels 1 to 3, 5 and 7 to 8) and 2 (level 2)."},
        {{"/episode", "2", "/level", "3x"}, "/level 3x: \"3x\" is not a number; the level of episode 2 is 2."},
        {{"/episode", "x", "/level", "3"},
         "/episode x: \"x\" is not a number; the game has episodes 1 (levels 1 to 3, 5 and 7 to 8) and 2 (level 2)."},
        {{"/episode", "0"},
         "/episode 0: the game has no episode 0; it has episodes 1 (levels 1 to 3, 5 and 7 to 8) and 2 (level 2)."},
        {{"/episode", "-1", "/scene", "TmpLevel.xml"},
         "/episode -1: the game has no episode -1; it has episodes 1 (levels 1 to 3, 5 and 7 to 8) and 2 (level 2)."},
        {{"/level"}, "/level: the level number is missing; the levels of episode 1 are 1 to 3, 5 and 7 to 8."},
        {{"/episode", "2", "/Level"}, "/Level: the level number is missing; the level of episode 2 is 2."},
        {{"/level", "3", "/episode"},
         "/episode: the episode number is missing; the game has episodes 1 (levels 1 to 3, 5 and 7 to 8) and 2 (level 2)."},
        {{"/scene"}, "/scene: the scene file name is missing."},
        {{"/level", "3", "/localisation"}, "/localisation: the localisation file name is missing."},
        // The cache rebuild builds the caches and ends: nothing else to play or show goes with it,
        // in either order; a localisation does.
        {{"/autorebuildcache"}, ""},
        {{"/autorebuildcache", "/localisation", "French.xml"}, ""},
        {{"/autorebuildcache", "/scene", "Menu.xml"}, "/scene Menu.xml" + kRebuildAlone},
        {{"/scene", "Menu.xml", "/autorebuildcache"}, "/scene Menu.xml" + kRebuildAlone},
        {{"/autorebuildcache", "/scene", "NoSuch.xml"}, "/scene NoSuch.xml" + kRebuildAlone},
        {{"/autorebuildcache", "/scene", "TmpLevel.xml"}, "/scene TmpLevel.xml" + kRebuildAlone},
        {{"/autorebuildcache", "/episode", "1", "/level", "3"}, "/episode 1" + kRebuildAlone},
        {{"/level", "3", "/autorebuildcache"}, "/level 3" + kRebuildAlone},
        {{"/AutoRebuildCache", "/LoadAutoSave"}, "/LoadAutoSave" + kRebuildAlone},
        {{"/autorebuildcache", "/level"}, "/level" + kRebuildAlone},
    };
    for (const Case& c : cases)
        EXPECT_EQ(game->RefuseCommandLine(c.line), c.refusal) << JoinCommandLine(c.line);
}

} // namespace
