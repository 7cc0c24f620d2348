// Every level of the game's own data, started on the headless field and played for 600 ticks by
// the self-test player: the level loads with its statistics, its field lies inside the field
// area, it holds something to clear, and the field's invariants hold after every tick.
#include "game/field/level_stats.h"
#include "tests/game/field_fixture.h"
#include "tools/level_layout.h"
#include "tools/xml_text_reader.h"

#include "core/xml.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

namespace
{

constexpr int kLevels = 100;
constexpr int kTicks = 600;

std::string ReadData(const std::string& relative)
{
    std::ifstream in(std::string(ZEPHON_SOURCE_DIR) + "/data/" + relative, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Ten levels a test: a process of the sanitizer build costs more to start than a level to play.
constexpr int kLevelsPerShard = 10;

class LevelPlayTest : public FieldTest, public ::testing::WithParamInterface<int>
{
  protected:
    void PlayLevel(int level);
};

void LevelPlayTest::PlayLevel(int level)
{
    // A fresh field, entity manager and level manager for each level.
    if (fieldEntity)
    {
        ResetServices();
        fieldEntity = nullptr;
        CLevelManager::DestroyInstance();
    }
    const std::string file = "Levels/e1l" + std::to_string(level) + ".xml";
    const std::string levelText = ReadData(file);
    ASSERT_FALSE(levelText.empty()) << file << " is missing";
    Document("Levels/Stats.xml", ReadData("Levels/Stats.xml"));
    Document(file, levelText);

    Game()->m_iEpisode = 1;
    Game()->m_iLevel = level;
    CAIGameLogic* logic = Field(Key("bMegaSelfTest", "true") + Key("iNumberOfLives", "3"));
    Step();
    ASSERT_FALSE(logic->m_bFirstTick) << "level " << level << " did not load";
    const CLevelStats* stats = logic->GetCurrentLevelStats();
    ASSERT_NE(stats, nullptr) << "level " << level << " has no statistics";
    EXPECT_GT(std::max(logic->m_iTilesLeft, 0) + std::max(logic->m_iLocksLeft, 0), 0) << "level " << level << ": nothing to clear";
    EXPECT_FALSE(logic->m_Balls.empty()) << "level " << level;

    // The lattice the field built is the one the level maker's reader sees, and every cell lies
    // inside the field area with its whole diamond.
    CXmlTextReader::tError error;
    const std::unique_ptr<enXml> root = CXmlTextReader::Parse(levelText, error);
    ASSERT_NE(root, nullptr) << error.m_Message;
    CLevelLayout layout;
    std::string why;
    ASSERT_TRUE(layout.Read(*root, why)) << why;
    const CLevelLayout::tRect area = CLevelLayout::kFieldArea;
    constexpr float kHalfCell = 18.11f;
    for (int r = 0; r < CAIGameLogic::kSize; ++r)
        for (int c = 0; c < CAIGameLogic::kSize; ++c)
        {
            const CFieldCell& cell = logic->Cell(r, c);
            ASSERT_EQ(cell.m_bHole, !layout.IsCell(r, c)) << "level " << level << " at " << r << "," << c;
            if (cell.m_bHole)
                continue;
            EXPECT_EQ(cell.m_iTileKind, layout.Code(r, c)) << "level " << level << " at " << r << "," << c;
            const bool inside = cell.m_fX - kHalfCell >= area.m_fLeft && cell.m_fX + kHalfCell <= area.m_fRight &&
                                cell.m_fY - kHalfCell >= area.m_fTop && cell.m_fY + kHalfCell <= area.m_fBottom;
            EXPECT_TRUE(inside) << "level " << level << ": cell " << r << "," << c << " at " << cell.m_fX << "," << cell.m_fY;
        }

    int swaps = 0;
    for (int tick = 0; tick < kTicks; ++tick)
    {
        const int swapState = logic->m_iSwapState;
        Step();
        swaps += swapState == 0 && logic->m_iSwapState == 1;
        const std::string faults = CheckInvariants(stats->iNumColors);
        ASSERT_EQ(faults, "") << "level " << level << " after tick " << tick << "\n" << Lattice();
    }
    EXPECT_GT(swaps, 0) << "the self-test player found no move on level " << level << "\n" << Lattice();
}

TEST_P(LevelPlayTest, StartInsideTheFieldAreaAndPlayWithTheInvariantsHolding)
{
    // The pieces a level may grow on the way: rays, counters and their digits.
    RegisterPlainEntities({"Ray Segment", "Ball Counter", "Digit Message"});
    const int first = GetParam();
    for (int level = first; level < first + kLevelsPerShard && level <= kLevels; ++level)
    {
        SCOPED_TRACE("level " + std::to_string(level));
        PlayLevel(level);
        if (HasFatalFailure())
            return;
    }
}

INSTANTIATE_TEST_SUITE_P(GameData, LevelPlayTest, ::testing::Range(1, kLevels + 1, kLevelsPerShard),
                         [](const ::testing::TestParamInfo<int>& info)
                         { return "Levels" + std::to_string(info.param) + "To" + std::to_string(std::min(info.param + kLevelsPerShard - 1, kLevels)); });

} // namespace
