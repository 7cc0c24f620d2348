// What removed balls and broken tiles give back: the progress of the HUD bonus of each colour
// with its stock and its coloured energy line, the flying card of a card tile counted as a
// crystal, and the combo step's counter, sound, score and white energy lines.
#include "core/broker.h"
#include "entities/entity.h"
#include "frontend/frontend_behaviours.h"
#include "frontend/frontend_manager.h"
#include "platform/gfx/math.h"
#include "tests/game/field_bonus_fixture.h"
#include "tests/support/pack_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

class FieldProgressTest : public FieldBonusTest
{
  public:
    ~FieldProgressTest() override
    {
        ResetServices();
        CFrontendManager::DestroyInstance();
    }
    // The HUD's progress bar of `bonus`: a frontend control at (x, y).
    CEntity* ProgressBar(int bonus, float x, float y)
    {
        RegisterFrontendBehaviours();
        const std::string id = "HUD\\Bonus" + std::to_string(bonus) + "\\Progress";
        CEntity* bar = Manager()->CreateEntityFromFile(EntityFile(
            "bar" + std::to_string(bonus) + ".xml", "Bar",
            "<Model FileName=\"Plain.xml\"/>" + AIList(AI("CAIButton", Key("sID", id)), "CAINoPhysics")));
        bar->m_mLocal = gfx::MatrixTranslation(x, y, 0.5f);
        bar->UpdateMatrices(true);
        bar->UpdateWorldBoundingBox();
        return bar;
    }
    // The line's matrix spans `from` to `to`: x axis = the way, the other axes unit and at right
    // angles, standing at (from.x, from.y, 0.3).
    static void ExpectSpan(const gfx::Matrix& m, const plat::Vec3& from, const plat::Vec3& to)
    {
        EXPECT_NEAR(m.m[0][0], to.x - from.x, 1e-3f);
        EXPECT_NEAR(m.m[0][1], to.y - from.y, 1e-3f);
        EXPECT_NEAR(m.m[0][2], to.z - from.z, 1e-3f);
        for (int row = 1; row < 3; ++row)
        {
            const plat::Vec3 axis{m.m[row][0], m.m[row][1], m.m[row][2]};
            EXPECT_NEAR(gfx::Vec3Length(axis), 1.0f, 1e-4f);
            EXPECT_NEAR(gfx::Vec3Dot(axis, {m.m[0][0], m.m[0][1], m.m[0][2]}), 0.0f, 1e-2f);
        }
        EXPECT_FLOAT_EQ(m.m[3][0], from.x);
        EXPECT_FLOAT_EQ(m.m[3][1], from.y);
        EXPECT_FLOAT_EQ(m.m[3][2], 0.3f);
    }
    // Removes one new ball of `colour` from (0, 0) as a line would.
    static void RemoveOne(int colour)
    {
        std::vector<CFieldBall*> list{PutBall(0, 0, colour)};
        Logic()->RemoveBalls(list, false, false, false);
    }
};

TEST_F(FieldProgressTest, RemovedBallsFillTheirColoursBonusUpToAStockOfThree)
{
    Sounds({"Added"});
    CAIGameLogic* logic = EmptyField(Key("sPanelBonusAddedSound", "Added"));
    ProgressBar(3, 500.0f, 450.0f);
    struct Case
    {
        int stock;
        float progress;
        int stockAfter;
        float progressAfter;
        bool line, sound;
    };
    const Case cases[] = {
        {0, 98, 0, 99, true, false},    // on the way
        {0, 99, 1, 0, true, true},      // the hundredth ball
        {2, 99, 3, 100, true, true},    // the third stock: the bar stays full
        {3, 100, 3, 100, false, false}, // stocked up: nothing more, no line
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE("stock " + std::to_string(c.stock) + ", progress " + std::to_string(c.progress));
        CBroker::Instance()->SetIntSubParameter("Bonuses\\Bonus3\\iAmount", c.stock);
        logic->m_BonusProgress[2] = c.progress;
        const std::size_t lines = Named("Energy Line Blue").size();
        const std::size_t sounds = Played().size();
        RemoveOne(2);
        EXPECT_EQ(Int("Bonuses\\Bonus3\\iAmount"), c.stockAfter);
        EXPECT_FLOAT_EQ(logic->m_BonusProgress[2], c.progressAfter);
        EXPECT_EQ(Named("Energy Line Blue").size(), lines + (c.line ? 1 : 0));
        EXPECT_EQ(Played().size(), sounds + (c.sound ? 1 : 0));
    }
    // Colours 5 and 6 and field-bonus balls feed no bonus.
    for (int colour : {5, 6, 8})
        RemoveOne(colour);
    for (int k = 0; k < CAIGameLogic::kHudBonuses; ++k)
        EXPECT_FLOAT_EQ(logic->m_BonusProgress[k], k == 2 ? 100.0f : 0.0f) << k;
}

TEST_F(FieldProgressTest, AColouredLineRunsFromTheBallToItsBarAndWaitsForTheBar)
{
    CAIGameLogic* logic = EmptyField();
    CFieldBall* ball = PutBall(4, 7, 0);
    logic->SpawnEnergyLine(ball); // no bar for the yellow bonus yet: no line
    EXPECT_TRUE(Named("Energy Line Yellow").empty());
    logic->AddBonusProgress(ball);
    EXPECT_FLOAT_EQ(logic->m_BonusProgress[0], 1.0f); // progress counts all the same

    CEntity* bar = ProgressBar(1, 500.0f, 450.0f);
    bar->m_WorldBox = {{490.0f, 440.0f, 0.4f}, {540.0f, 470.0f, 0.6f}}; // the line aims at its centre
    logic->SpawnEnergyLine(ball);
    std::vector<CEntity*> lines = Named("Energy Line Yellow");
    ASSERT_EQ(lines.size(), 1u);
    const gfx::Matrix& m = ball->m_pEntity->m_mLocal;
    ExpectSpan(lines[0]->m_mLocal, {m.m[3][0], m.m[3][1], m.m[3][2]}, {515.0f, 455.0f, 0.5f});

    // A bar without a box to aim at: the line goes to its place.
    bar->m_WorldBox = EmptyBox();
    logic->SpawnEnergyLine(ball);
    lines = Named("Energy Line Yellow");
    ASSERT_EQ(lines.size(), 2u);
    ExpectSpan(lines[1]->m_mLocal, {m.m[3][0], m.m[3][1], m.m[3][2]}, {500.0f, 450.0f, 0.5f});
}

TEST_F(FieldProgressTest, WithoutAFlyingCardTheCrystalCountsAtOnceAndWrapsAboveTwenty)
{
    LogCapture log(exe, 2);
    CAIGameLogic* logic = EmptyField();
    struct Case
    {
        int before, after;
    };
    for (const Case& c : {Case{5, 6}, Case{19, 20}, Case{20, 0}})
    {
        SCOPED_TRACE(c.before);
        CBroker::Instance()->SetIntSubParameter("Game\\Crystal\\iLevel", c.before);
        CFieldCell& cell = logic->Cell(3, 3);
        cell.m_iTileKind = 2;
        logic->DestroyTile(cell, 3, 3);
        EXPECT_EQ(Int("Game\\Crystal\\iLevel"), c.after);
    }
    EXPECT_EQ(logic->m_iCrystalsThisLevel, 3);
    EXPECT_EQ(log.Count("!!!!!!! More than 20 crystals collected !!!!!!!"), 1);
}

TEST_F(FieldProgressTest, AFlyingCardStartsFromTheSourceCellAndCountsOnArrival)
{
    RegisterPlainEntities({"Flying Card"});
    CAIGameLogic* logic = EmptyField();
    CBroker::Instance()->SetIntSubParameter("Game\\Crystal\\iLevel", 5);
    CFieldCell& tile = logic->Cell(3, 3);
    tile.m_iTileKind = 2;
    logic->HitTile(tile, 0, 4, 3); // hit by a ball from (4, 3)
    const std::vector<CEntity*> cards = Named("Flying Card");
    ASSERT_EQ(cards.size(), 1u);
    const plat::Vec2 centre = logic->GetCellCentre(4, 3);
    EXPECT_FLOAT_EQ(cards[0]->m_mLocal.m[3][0], centre.x);
    EXPECT_FLOAT_EQ(cards[0]->m_mLocal.m[3][1], centre.y);
    EXPECT_FLOAT_EQ(cards[0]->m_mLocal.m[3][2], 0.84f);
    EXPECT_EQ(logic->m_iCrystalsThisLevel, 1);
    EXPECT_EQ(Int("Game\\Crystal\\iLevel"), 5);
}

TEST_F(FieldProgressTest, TheComboStepCountsPlaysTheSoundOfItsLevelAndScoresItUnclamped)
{
    std::vector<std::string> sounds;
    for (int i = 1; i <= 20; ++i)
        sounds.push_back("Combo" + std::to_string(i));
    Sounds(sounds);
    CAIGameLogic* logic =
        EmptyField(Key("sCombosBrokerPath", "Combometer\\iCombos") + Key("iScoreAddPerComboLevel", "3") +
                   Key("p3ComboEnergyLineDestination", "600,40,0.5"));
    struct Case
    {
        int combos;
        float indicator;
        std::string sound;
        int level;
    };
    const Case cases[] = {
        {0, 49.0f, "Combo10", 10},  // 1 + a fifth of 49
        {0, 200.0f, "Combo20", 41}, // the sound tops out, the score does not
        {4, 0.0f, "Combo5", 5},
        {-1, 0.0f, "Combo1", 0}, // the meter's reset value: no level, the lowest sound
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.indicator);
        CBroker::Instance()->SetIntSubParameter("Combometer\\iCombos", c.combos);
        CBroker::Instance()->SetFloatSubParameter("Combometer\\fIndicator", c.indicator);
        const int score = Score();
        const int combo = logic->m_iCombo;
        logic->ComboStep(false, {});
        EXPECT_EQ(Int("Combometer\\iCombos"), c.combos + 1);
        EXPECT_EQ(Played().back(), c.sound);
        EXPECT_EQ(Score() - score, 3 * c.level);
        EXPECT_EQ(logic->m_iCombo, combo + 1);
    }

    // A white line from each blown ball to the meter, unless the meter falls off or times out.
    const std::vector<plat::Vec3> positions{{100, 200, 0.94f}, {120, 220, 0.94f}};
    logic->ComboStep(true, positions);
    const std::vector<CEntity*> lines = Named("Energy Line White");
    ASSERT_EQ(lines.size(), 2u);
    ExpectSpan(lines[1]->m_mLocal, positions[1], {600, 40, 0.5f});
    for (const char* key : {"Combometer\\bFallOffActive", "Combometer\\bTimeOutActive"})
    {
        CBroker::Instance()->SetBoolSubParameter(key, true);
        logic->ComboStep(true, positions);
        CBroker::Instance()->SetBoolSubParameter(key, false);
    }
    EXPECT_EQ(Named("Energy Line White").size(), 2u);
}

TEST_F(FieldProgressTest, TheComboSoundCutsTheExplosionOfItsTickAndTheComboBeforeIt)
{
    Sounds({"Blow", "Combo1", "Combo2"});
    CAIGameLogic* logic =
        EmptyField(Key("sBallsExplosionSounds", "Blow") + Key("sCombosBrokerPath", "Combometer\\iCombos"));
    CBroker::Instance()->SetIntSubParameter("Combometer\\iCombos", 0);
    logic->PlayBlowSound(3, false);
    const CSoundChannel blow = logic->m_BlowChannel;
    logic->ComboStep(false, {});
    const CSoundChannel first = logic->m_ComboChannel;
    EXPECT_FALSE(blow.IsPlaying());
    EXPECT_TRUE(first.IsPlaying());
    logic->ComboStep(false, {});
    EXPECT_FALSE(first.IsPlaying());
    EXPECT_EQ(Played(), (std::vector<std::string>{"Blow", "Combo1", "Combo2"}));
}

TEST_F(FieldProgressTest, WithoutACombosPathTheCounterReadsAsZeroAndIsNeverWritten)
{
    Sounds({"Combo1"});
    CAIGameLogic* logic = EmptyField(Key("iScoreAddPerComboLevel", "3"));
    const int score = Score();
    logic->ComboStep(false, {});
    logic->ComboStep(false, {});
    EXPECT_EQ(Played(), (std::vector<std::string>{"Combo1", "Combo1"}));
    EXPECT_EQ(Score() - score, 2 * 3);
}

} // namespace
