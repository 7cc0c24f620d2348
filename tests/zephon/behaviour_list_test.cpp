// The list of behaviours the data check works from, tools/registered_behaviours.txt, is what the
// game's application registers with the behaviour factory: a behaviour added or renamed in the
// code without the list would be missed by the check of the data's behaviour names.
#include "entities/ai_boot.h"
#include "tests/zephon/game_fixture.h"

#include <fstream>
#include <set>
#include <string>

namespace
{

std::set<std::string> Listed()
{
    std::ifstream in(std::string(ZEPHON_SOURCE_DIR) + "/tools/registered_behaviours.txt");
    std::set<std::string> names;
    std::string line;
    while (std::getline(in, line))
    {
        line = line.substr(0, line.find('#'));
        line.erase(0, line.find_first_not_of(" \t"));
        line.erase(line.find_last_not_of(" \r\t") + 1);
        if (!line.empty())
            names.insert(line);
    }
    return names;
}

using BehaviourListTest = GameFixture;

TEST_F(BehaviourListTest, TheListIsWhatTheProgramRegisters)
{
    // The application registers its behaviours when it is made; the engine's own come with the
    // factory's first creation.
    g_AIBoot.RegisterAll();
    const std::set<std::string> listed = Listed();
    ASSERT_FALSE(listed.empty());
    std::set<std::string> registered;
    for (const std::string& name : g_AIBoot.Names())
        if (name.rfind("CAITest", 0) != 0) // the test programs' own behaviours
            registered.insert(name);
    for (const std::string& name : registered)
        EXPECT_TRUE(listed.count(name)) << name << " is registered but not in tools/registered_behaviours.txt";
    for (const std::string& name : listed)
        EXPECT_TRUE(registered.count(name)) << name << " is listed but the program does not register it";
}

} // namespace
