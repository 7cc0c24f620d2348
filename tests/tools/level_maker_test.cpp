// The level geometry, the level documents the maker writes and the rules it makes levels by:
// the documents read back as written, every made level fits the field area, holds something to
// clear that can be cleared, keeps moves in play, and the statistics follow the episode's curve.
#include "core/xml.h"
#include "tools/level_layout.h"
#include "tools/level_maker.h"
#include "tools/level_moves.h"
#include "tools/xml_text_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace
{

CLevelLayout ReadBack(const std::string& xml)
{
    CXmlTextReader::tError error;
    const std::unique_ptr<enXml> root = CXmlTextReader::Parse(xml, error);
    EXPECT_NE(root, nullptr) << error.m_Message;
    CLevelLayout layout;
    std::string why;
    if (root)
    {
        EXPECT_TRUE(layout.Read(*root, why)) << why;
    }
    return layout;
}

CLevelLayout Diamond(int side)
{
    CLevelLayout layout;
    for (int r = 0; r < side; ++r)
        for (int c = 0; c < side; ++c)
            layout.Set(r, c, CLevelLayout::kPlain);
    return layout;
}

TEST(LevelLayout, AFileRowFillsALatticeColumnFromTheLastRow)
{
    std::string xml = "<Level><Row>";
    for (int k = 0; k < 32; ++k)
        xml += "<Cell iColor=\"" + std::to_string(k % 9) + "\"" + (k == 5 ? " bLocked=\"true\"" : "") + "/>";
    xml += "</Row><Row><Cell/><Cell iColor=\"0\" bLocked=\"FALSE\"/></Row></Level>";
    const CLevelLayout layout = ReadBack(xml);
    for (int k = 0; k < 32; ++k)
        EXPECT_EQ(layout.Code(31 - k, 0), k % 9 - 1) << k;
    EXPECT_TRUE(layout.Locked(26, 0));
    EXPECT_FALSE(layout.IsCell(31, 1)); // a Cell without iColor is a hole
    EXPECT_EQ(layout.Code(30, 1), CLevelLayout::kPlain);
    EXPECT_FALSE(layout.Locked(30, 1));
    EXPECT_EQ(layout.CountLocks(), 1);
}

TEST(LevelLayout, TheOriginIsReadInScreenUnitsAndTheCentresFollowTheLattice)
{
    const CLevelLayout a = ReadBack("<Level p3Origin=\"400,300,5\"><Row><Cell iColor=\"0\"/></Row></Level>");
    EXPECT_FLOAT_EQ(a.m_fOriginX, 320.0f);
    EXPECT_FLOAT_EQ(a.m_fOriginY, 240.0f);
    float x = 0, y = 0;
    a.CellCentre(15, 16, x, y);
    EXPECT_NEAR(x, 320.0f + 25.6f * std::cos(0.78539816f), 1e-3f);
    EXPECT_NEAR(y, 240.0f, 1e-3f);
    const CLevelLayout b = ReadBack("<Level iBackGround=\"3\"><Row><Cell iColor=\"0\"/></Row></Level>");
    EXPECT_FLOAT_EQ(b.m_fOriginX, 320.0f);
    EXPECT_EQ(b.m_iBackGround, 3);
    std::string why;
    CXmlTextReader::tError error;
    const std::unique_ptr<enXml> root = CXmlTextReader::Parse("<Levels/>", error);
    CLevelLayout c;
    EXPECT_FALSE(c.Read(*root, why));
    EXPECT_NE(why.find("Levels"), std::string::npos);
}

TEST(LevelLayout, WritingAndReadingKeepsEveryCellLockAndTheOrigin)
{
    CLevelLayout layout = Diamond(6);
    layout.Set(20, 3, CLevelLayout::kCard);
    layout.Set(0, 1, CLevelLayout::kGold);
    layout.Set(1, 1, CLevelLayout::kHole);
    layout.Set(2, 4, CLevelLayout::kPlain, true);
    layout.Set(31, 31, 5);
    layout.m_iBackGround = 2;
    layout.CentreIn(CLevelLayout::kFieldArea);
    const CLevelLayout back = ReadBack(layout.ToXml("a test level"));
    for (int r = 0; r < 32; ++r)
        for (int c = 0; c < 32; ++c)
        {
            ASSERT_EQ(back.Code(r, c), layout.Code(r, c)) << r << "," << c;
            ASSERT_EQ(back.Locked(r, c), layout.Locked(r, c)) << r << "," << c;
        }
    EXPECT_NEAR(back.m_fOriginX, layout.m_fOriginX, 0.05f);
    EXPECT_NEAR(back.m_fOriginY, layout.m_fOriginY, 0.05f);
    EXPECT_EQ(back.m_iBackGround, 2);
}

TEST(LevelLayout, CentringPlacesTheFieldInTheAreaWhenItCanFit)
{
    const CLevelLayout::tRect area = CLevelLayout::kFieldArea;
    struct tCase
    {
        int side;
        bool fits;
    };
    // A diamond of n by n cells is 36.2 n wide and high, plus the border on both sides.
    for (const tCase& test : {tCase{1, true}, tCase{8, true}, tCase{12, true}, tCase{13, false}, tCase{20, false}})
    {
        CLevelLayout layout = Diamond(test.side);
        layout.CentreIn(area);
        EXPECT_EQ(layout.FitsIn(area), test.fits) << test.side;
        const CLevelLayout::tRect box = layout.Bounds();
        EXPECT_NEAR((box.m_fLeft + box.m_fRight) * 0.5f, (area.m_fLeft + area.m_fRight) * 0.5f, 0.5f) << test.side;
        EXPECT_NEAR((box.m_fTop + box.m_fBottom) * 0.5f, (area.m_fTop + area.m_fBottom) * 0.5f, 0.5f) << test.side;
    }
    EXPECT_FALSE(CLevelLayout().FitsIn(area)) << "a level without cells fits nowhere";
}

// The rays the field would build between locks: two locks in one lattice line with cells and
// no hole or lock between them.
bool UnderRay(const CLevelLayout& l, int r, int c)
{
    for (auto [dr, dc] : {std::pair{1, 0}, std::pair{0, 1}})
    {
        int a = 1, b = 1;
        auto ok = [&](int rr, int cc) { return rr >= 0 && rr < 32 && cc >= 0 && cc < 32 && l.IsCell(rr, cc); };
        while (ok(r - a * dr, c - a * dc) && !l.Locked(r - a * dr, c - a * dc))
            ++a;
        while (ok(r + b * dr, c + b * dc) && !l.Locked(r + b * dr, c + b * dc))
            ++b;
        if (ok(r - a * dr, c - a * dc) && ok(r + b * dr, c + b * dc) && !l.Locked(r, c))
            return true;
    }
    return false;
}

class MadeLevels : public ::testing::Test
{
  protected:
    // One maker for the suite: making a level plays its field, and the maker keeps what it made.
    static void SetUpTestSuite() { s_pMaker = new CLevelMaker({1, 2}, {"action_world1.ogg", "action_world2.ogg"}); }
    static void TearDownTestSuite()
    {
        delete s_pMaker;
        s_pMaker = nullptr;
    }
    static inline CLevelMaker* s_pMaker = nullptr;
    const CLevelMaker& maker = *s_pMaker;
};

TEST_F(MadeLevels, EveryLevelFitsHoldsClearablePiecesKeepsMovesAndIsTheSameEachTime)
{
    const CLevelMaker again({1, 2}, {"action_world1.ogg", "action_world2.ogg"});
    for (int level = CLevelMaker::kFirstMadeLevel; level <= CLevelMaker::kLevels; ++level)
    {
        const CLevelLayout layout = maker.Layout(level);
        ASSERT_TRUE(layout.FitsIn(CLevelLayout::kFieldArea)) << level;
        EXPECT_GT(layout.CountTiles() + layout.CountLocks(), 0) << level;
        EXPECT_GE(layout.CountCells(), 40) << level;
        EXPECT_EQ(layout.ToXml(maker.Describe(level)), again.Layout(level).ToXml(again.Describe(level))) << level;
        const CLevelMaker::tStats stats = maker.Stats(level, layout);
        // Play seldom leaves the field without a move: its tiles, locks and rays leave room for
        // lines in its colours.
        EXPECT_TRUE(CLevelMoves::KeepsMoves(layout, stats.m_iNumColors)) << "level " << level << ": " << maker.Describe(level);
        for (int r = 0; r < 32; ++r)
            for (int c = 0; c < 32; ++c)
            {
                const int code = layout.Code(r, c);
                if (code >= CLevelLayout::kFirstColourTile && code <= CLevelLayout::kLastColourTile)
                {
                    EXPECT_LT(code - 2, stats.m_iNumColors) << "level " << level << ": a colour tile no ball can break";
                }
                if (!layout.IsCell(r, c) || !layout.Locked(r, c))
                    continue;
                // A lock needs two free cells in a line through it to join a line of three; a
                // tile covers its ball and blocks lines.
                auto free = [&](int rr, int cc)
                {
                    return rr >= 0 && rr < 32 && cc >= 0 && cc < 32 && layout.Code(rr, cc) == CLevelLayout::kPlain && !layout.Locked(rr, cc) &&
                           !UnderRay(layout, rr, cc);
                };
                bool breakable = false;
                for (auto [dr, dc] : {std::pair{1, 0}, std::pair{0, 1}})
                    breakable = breakable || (free(r - dr, c - dc) && free(r + dr, c + dc)) ||
                                (free(r + dr, c + dc) && free(r + 2 * dr, c + 2 * dc)) || (free(r - dr, c - dc) && free(r - 2 * dr, c - 2 * dc));
                EXPECT_TRUE(breakable) << "level " << level << ": the lock at " << r << "," << c << " can never be matched";
            }
    }
}

TEST_F(MadeLevels, TheLaterLevelsBringEveryKindOfPieceAndRays)
{
    int gold = 0, cards = 0, colourTiles = 0, locks = 0, rayLevels = 0;
    double coloursEarly = 0, coloursLate = 0;
    for (int level = CLevelMaker::kFirstRuledLevel; level <= CLevelMaker::kLevels; ++level)
    {
        const CLevelLayout layout = maker.Layout(level);
        if (level <= 40)
            coloursEarly += maker.Stats(level, layout).m_iNumColors / 30.0;
        if (level > 70)
            coloursLate += maker.Stats(level, layout).m_iNumColors / 30.0;
        gold += layout.CountTiles(CLevelLayout::kGold) > 0;
        cards += layout.CountTiles(CLevelLayout::kCard) >= 4;
        for (int kind = CLevelLayout::kFirstColourTile; kind <= CLevelLayout::kLastColourTile; ++kind)
            colourTiles += layout.CountTiles(kind);
        locks += layout.CountLocks() > 0;
        bool ray = false;
        for (int r = 0; r < 32 && !ray; ++r)
            for (int c = 0; c < 32 && !ray; ++c)
                ray = layout.IsCell(r, c) && UnderRay(layout, r, c);
        rayLevels += ray;
    }
    const int ruled = CLevelMaker::kLevels - CLevelMaker::kFirstRuledLevel + 1;
    EXPECT_GT(gold, ruled * 3 / 4);
    EXPECT_EQ(cards, ruled) << "four card tiles a level feed the picture puzzles";
    EXPECT_GT(colourTiles, 0);
    EXPECT_EQ(locks, ruled);
    EXPECT_GT(rayLevels, ruled / 5);
    EXPECT_GT(coloursLate, coloursEarly) << "a field keeps its colours unless it has no room for them, and the curve still rises";
}

TEST_F(MadeLevels, TheGameGrowsHarderFromWorldToWorld)
{
    // The ruled levels of each world of 25: a world holds no fewer tiles and locks on average than
    // the one before it, and past the first world no level is left with a handful of tiles.
    double tiles[4] = {}, locks[4] = {};
    int levels[4] = {};
    for (int level = CLevelMaker::kFirstRuledLevel; level <= CLevelMaker::kLevels; ++level)
    {
        const CLevelLayout layout = maker.Layout(level);
        const int world = (level - 1) / 25;
        tiles[world] += layout.CountTiles();
        locks[world] += layout.CountLocks();
        ++levels[world];
        if (level > 25)
        {
            EXPECT_GT(layout.CountTiles(), 6) << "level " << level << ": " << maker.Describe(level);
        }
    }
    for (int world = 1; world < 4; ++world)
    {
        EXPECT_GE(tiles[world] / levels[world], tiles[world - 1] / levels[world - 1])
            << "tiles, world " << world + 1;
        EXPECT_GE(locks[world] / levels[world], locks[world - 1] / levels[world - 1])
            << "locks, world " << world + 1;
    }
}

TEST_F(MadeLevels, TheDescriptionNamesTheFieldsCellsTilesAndLocks)
{
    for (int level = CLevelMaker::kFirstRuledLevel; level <= CLevelMaker::kLevels; ++level)
    {
        const CLevelLayout layout = maker.Layout(level);
        const std::string counts = " of " + std::to_string(layout.CountCells()) + " cells, " +
                                   std::to_string(layout.CountTiles()) + " tiles and " +
                                   std::to_string(layout.CountLocks()) + " locks";
        EXPECT_NE(maker.Describe(level).find(counts), std::string::npos)
            << "level " << level << ": " << maker.Describe(level);
    }
}

TEST_F(MadeLevels, TheStatisticsRiseAlongTheEpisodeWithABreatherAfterEachPuzzle)
{
    // One field for every level, large enough that no time reaches the lower bound.
    CLevelLayout any = Diamond(12);
    for (int i = 0; i < 40; ++i)
        any.Set(i / 12, i % 12, CLevelLayout::kSilver);
    double coloursEarly = 0, coloursLate = 0;
    for (int level = 1; level <= CLevelMaker::kLevels; ++level)
    {
        const CLevelMaker::tStats s = maker.Stats(level, any);
        EXPECT_GE(s.m_iNumColors, 4) << level;
        EXPECT_LE(s.m_iNumColors, 7) << level;
        EXPECT_GE(s.m_iTime, 120) << level;
        EXPECT_EQ(s.m_sPuzzleName.empty(), level % 5 != 0) << level;
        EXPECT_EQ(s.m_sLevelMusic, level <= 25 ? "action_world1.ogg" : level <= 50 ? "action_world2.ogg" : "action_world1.ogg") << level;
        if (level <= 30)
            coloursEarly += s.m_iNumColors / 30.0;
        if (level > 70)
            coloursLate += s.m_iNumColors / 30.0;
        if (CLevelMaker::IsBreather(level) && level > CLevelMaker::kFirstRuledLevel)
        {
            const CLevelMaker::tStats before = maker.Stats(level - 1, any);
            EXPECT_LE(s.m_iNumColors, before.m_iNumColors) << level;
            EXPECT_GE(s.m_iTime, before.m_iTime) << level;
            EXPECT_LE(s.m_iMaxCountersPerLevel, before.m_iMaxCountersPerLevel) << level;
        }
    }
    EXPECT_GT(coloursLate, coloursEarly + 1.0) << "the last thirty levels have more colours than the first thirty";
    EXPECT_EQ(maker.Stats(5, any).m_sPuzzleName, "Puzzle01");
    EXPECT_EQ(maker.Stats(100, any).m_sPuzzleName, "Puzzle20");
    EXPECT_LT(maker.Stats(99, any).m_iTime, maker.Stats(12, any).m_iTime) << "the same field gets less time late in the episode";
}

} // namespace
