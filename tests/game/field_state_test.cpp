// The field's part of a saved game, the picture puzzle's start and a game resumed in it, the
// HUD snapshot, and the field's state carried by a profile save of the game manager.
#include "core/broker.h"
#include "core/xml.h"
#include "entities/entity.h"
#include "tests/game/field_fixture.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>

namespace
{

class FieldStateTest : public FieldTest
{
};

TEST_F(FieldStateTest, TheSavedStateGoesBackAndMissingChildrenKeepTheirValues)
{
    CAIGameLogic* logic = Field();
    for (int i = 0; i < CAIGameLogic::kHudBonuses; ++i)
        logic->m_BonusProgress[i] = static_cast<float>(10 * (i + 1));
    logic->m_bLevelComplete = true;
    enXml saved("GameLogic");
    logic->SaveState(&saved);
    bool puzzle = false;
    EXPECT_TRUE(saved.GetBoolValue("bPuzzleActive", puzzle));
    EXPECT_TRUE(puzzle);
    int progress = 0;
    EXPECT_TRUE(saved.GetIntValue("iBonus4Progresses", progress));
    EXPECT_EQ(progress, 50);

    ResetServices();
    logic = Field();
    logic->m_BonusProgress[3] = 7.0f;
    enXml partial("GameLogic");
    partial.SetIntValue("iBonus0Progresses", 10);
    EXPECT_TRUE(logic->LoadState(&partial));
    EXPECT_FLOAT_EQ(logic->m_BonusProgress[0], 10.0f);
    EXPECT_FLOAT_EQ(logic->m_BonusProgress[3], 7.0f); // missing: kept
    EXPECT_FALSE(logic->m_bResumePuzzle);
    EXPECT_FALSE(logic->m_bLevelComplete);
    EXPECT_TRUE(logic->LoadState(&saved));
    EXPECT_TRUE(logic->m_bResumePuzzle);
    EXPECT_TRUE(logic->m_bLevelComplete);
    EXPECT_FLOAT_EQ(logic->m_BonusProgress[3], 40.0f);

    // In the middle of a level: no puzzle phase.
    logic->m_bLevelComplete = false;
    enXml playing("GameLogic");
    logic->SaveState(&playing);
    EXPECT_TRUE(playing.GetBoolValue("bPuzzleActive", puzzle));
    EXPECT_FALSE(puzzle);
}

TEST_F(FieldStateTest, AGameResumedInItsPuzzlePhaseStartsThePuzzleOfItsLevel)
{
    FullLevel(1, 1);
    Stats(1, Key("iNumColors", "4") + Key("sPuzzleName", "Lock")); // any entity stands for the puzzle
    Game()->m_iEpisode = 1;
    Game()->m_iLevel = 1;
    CAIGameLogic* logic = Field();
    enXml saved("GameLogic");
    saved.SetBoolValue("bPuzzleActive", true);
    logic->LoadState(&saved);
    Step();
    ASSERT_NE(logic->m_iPuzzleEntityID, -1);
    EXPECT_TRUE(logic->m_bLevelComplete);
    EXPECT_TRUE(logic->m_sLevelMusic.empty());
    CEntity* puzzle = Manager()->GetEntityByID(logic->m_iPuzzleEntityID);
    ASSERT_NE(puzzle, nullptr);
    delete puzzle;
    Step(); // the puzzle is gone: the next level
    EXPECT_EQ(logic->m_iPuzzleEntityID, -1);
    EXPECT_FALSE(logic->m_bLevelComplete);
}

TEST_F(FieldStateTest, APuzzleThatCannotBeMadeStartsNothing)
{
    CAIGameLogic* logic = Field();
    EXPECT_FALSE(logic->StartPuzzle("No Such Puzzle"));
    EXPECT_EQ(logic->m_iPuzzleEntityID, -1);
}

TEST_F(FieldStateTest, TheHudSnapshotCopiesTheScoreAndTheTopLevelBonusNode)
{
    CAIGameLogic* logic = Field();
    CBroker* broker = CBroker::Instance();
    broker->SetIntSubParameter("Game\\Score\\iScore", 120);
    logic->SnapshotHUDState();
    ASSERT_NE(logic->m_pHudState, nullptr);
    EXPECT_NE(logic->m_pHudState->FindChild("Score"), nullptr);
    EXPECT_EQ(logic->m_pHudState->FindChild("Bonus"), nullptr); // no top-level Bonus node
    broker->SetIntSubParameter("Game\\Score\\iScore", 500);
    broker->SetIntSubParameter("Bonus\\iX", 3);
    logic->RestoreHUDState();
    int score = 0;
    broker->GetIntSubParameter("Game\\Score\\iScore", score);
    EXPECT_EQ(score, 120);
    int x = 0;
    broker->GetIntSubParameter("Bonus\\iX", x);
    EXPECT_EQ(x, 3); // untouched

    logic->SnapshotHUDState();
    EXPECT_NE(logic->m_pHudState->FindChild("Bonus"), nullptr);
}

TEST_F(FieldStateTest, AProfileSaveCarriesTheFieldsState)
{
    CAIGameLogic* logic = Field();
    Game()->m_iLevel = 3;
    logic->m_BonusProgress[2] = 33.0f;
    Game()->SaveProfile("Ann");
    const enXml* profile = Game()->m_Profiles[static_cast<std::size_t>(Game()->FindProfile("Ann"))];
    const enXml* state = profile->FindChild("GameLogic");
    ASSERT_NE(state, nullptr);
    int progress = 0;
    EXPECT_TRUE(state->GetIntValue("iBonus2Progresses", progress));
    EXPECT_EQ(progress, 33);
}

} // namespace

namespace
{

TEST_F(FieldStateTest, AGameLoadedThroughTheGameManagerPutsTheFieldsStateBack)
{
    CAIGameLogic* logic = Field();
    Game()->m_iLevel = 3;
    logic->m_BonusProgress[1] = 21.0f;
    logic->m_bLevelComplete = true;
    Game()->SaveProfile("Ann");
    Scene("Game.xml", "<Entity FileName=\"field.xml\"/>");
    Game()->LoadGame(Game()->FindProfile("Ann"));
    CAIGameLogic* loaded = Logic();
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(loaded->m_bFirstTick); // the new game scene's field
    EXPECT_FLOAT_EQ(loaded->m_BonusProgress[1], 21.0f);
    EXPECT_TRUE(loaded->m_bResumePuzzle);
    EXPECT_TRUE(loaded->m_bLevelComplete);
}

} // namespace

namespace
{

TEST_F(FieldStateTest, ASavedLevelOutsideTheEpisodeIsRefusedAndTheGameStartsAtLevelOne)
{
    FullLevel(1, 1);
    Stats(1, Key("iNumColors", "4") + Key("sPuzzleName", "Lock")); // any entity stands for the puzzle
    CAIGameLogic* logic = Field();
    Scene("Game.xml", "<Entity FileName=\"field.xml\"/>");
    Game()->m_iLevel = 3;
    logic->m_bLevelComplete = true; // saved in its puzzle phase
    CBroker::Instance()->SetIntSubParameter("Game\\Score\\iScore", 4321);
    Game()->SaveProfile("Ann");
    const std::unique_ptr<enXml> saved(Game()->m_Profiles[0]->Clone());
    for (int level : {0, -1, INT_MIN, 101, 9999})
    {
        SCOPED_TRACE(level);
        // A save during the play replaces the profile: the saved game is put back each time.
        for (enXml* old : Game()->m_Profiles)
            delete old;
        Game()->m_Profiles = {saved->Clone()};
        Game()->m_Profiles[0]->SetIntAttribute("iLevel", level);
        Game()->m_iEpisode = 1;
        Game()->m_iLevel = -1;
        Game()->LoadGame(0);
        EXPECT_EQ(Game()->m_iLevel, 1);
        EXPECT_EQ(log.Count("Warning! The saved game of \"Ann\" is at level " + std::to_string(level) +
                            ", outside 1..100; level 1 is played."),
                  1);
        Step();
        logic = Logic();
        ASSERT_NE(logic, nullptr);
        EXPECT_FALSE(logic->m_bFirstTick) << "level 1 started";
        EXPECT_EQ(logic->m_iPuzzleEntityID, -1) << "not the refused level's puzzle phase";
        int score = 0;
        CBroker::Instance()->GetIntSubParameter("Game\\Score\\iScore", score);
        EXPECT_EQ(score, 4321);
    }
    EXPECT_EQ(log.Count("Load level: Failed!"), 0);
}

} // namespace
