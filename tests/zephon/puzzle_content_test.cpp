// The picture puzzles of the game's data end to end: the real application object over the GL
// device under the headless video driver, with the built pack and localisation beside it. Every
// registered puzzle loads by name with its picture, its frame texture, a board of twenty pieces
// (the twenty cards of its five levels) and the building it unlocks; and a puzzle started as a
// level's end starts one, solved by the hint alone, unlocks its building, saves the game at the
// next level and brings up the puzzle-complete dialog, whose OK leaves the press-any-key line.
#include "app/input/input_manager.h"
#include "core/broker.h"
#include "core/messages_broker.h"
#include "core/xml.h"
#include "entities/entity_manager.h"
#include "frontend/frontend_manager.h"
#include "game/field/ai_game_logic.h"
#include "game/map/ai_puzzle_game_logic.h"
#include "game/progress/game_game_manager.h"
#include "platform/random.h"
#include "render/deferral_buffer.h"
#include "render/draw_queue.h"
#include "render/light_manager.h"
#include "render/model.h"
#include "render/texture_cache.h"
#include "tests/entities/entity_fixture.h"
#include "tests/support/pack_fixture.h"
#include "tests/zephon/game_fixture.h"
#include "tests/zephon/program_run_fixture.h"

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

namespace
{

constexpr int kPuzzles = 20, kCardsPerPuzzle = 20;

std::string PuzzleName(int n)
{
    char name[16];
    std::snprintf(name, sizeof name, "Puzzle%02d", n);
    return name;
}

class PuzzleContentTest : public SteppedProgramTest
{
  protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(StartProgram());
        plat::SeedRandom(59);
    }
    static int BrokerInt(const char* key)
    {
        int value = -1;
        CBroker::Instance()->GetIntSubParameter(key, value);
        return value;
    }
};

TEST_F(PuzzleContentTest, EveryPuzzleLoadsByNameWithItsPicturesAndABoardOfItsTwentyCards)
{
    enEntityManager* manager = enEntityManager::Instance();
    for (int n = 1; n <= kPuzzles; ++n)
    {
        SCOPED_TRACE(PuzzleName(n));
        CEntity* entity = manager->CreateEntityByName(PuzzleName(n));
        const auto* puzzle = Behaviour<CAIPuzzleGameLogic>(entity);
        ASSERT_NE(puzzle, nullptr);
        EXPECT_EQ(puzzle->m_iNumRows * puzzle->m_iNumCols, kCardsPerPuzzle);
        EXPECT_EQ(puzzle->m_iUnlockBuilding, n);
        EXPECT_NE(puzzle->m_pTexture, nullptr);
        EXPECT_NE(puzzle->m_pFrameTexture, nullptr);
        EXPECT_NE(entity->FindChild("PressAnyKeyMessage"), nullptr);
        // The cards of its five levels: one atlas of 5 by 4 cards.
        char atlas[40];
        std::snprintf(atlas, sizeof atlas, "Textures\\Cards\\Cards%02d.png", n);
        EXPECT_NE(CTextureCache::Instance()->LoadTexture(atlas, gfx::kDefault, gfx::kDefault, 0, 0, gfx::Format::Unknown,
                                                         gfx::Pool::Managed, CTextureCache::kFilterLinearDither,
                                                         gfx::kDefault, 0, nullptr, nullptr),
                  nullptr);
        manager->DeleteEntity(entity);
    }
    // The pieces the puzzles make by name.
    CEntity* cell = manager->CreateEntityByName("Puzzle Cell");
    ASSERT_NE(cell, nullptr);
    ASSERT_NE(cell->m_pModel, nullptr);
    EXPECT_NE(cell->m_pModel->m_pCustomMesh, nullptr);
    CEntity* frame = manager->CreateEntityByName("Puzzle Cell Frame");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->m_sName, "Frame");
    ASSERT_NE(frame->m_pModel, nullptr);
    EXPECT_NE(frame->m_pModel->m_pCustomMesh, nullptr);
    for (const char* name : {"Puzzle Complete Dialog", "Puzzle FireWork Burst", "Puzzle Hint Ready Message",
                             "BaloonHelp PuzzleCollect"})
        EXPECT_NE(manager->CreateEntityByName(name), nullptr) << name;
}

TEST_F(PuzzleContentTest, HintsAloneSolveAPuzzleThatUnlocksItsBuildingSavesTheNextLevelAndOpensTheDialog)
{
    game->ParseCommandLine({"/level", "1"});
    ASSERT_TRUE(StepUntil([] { return CAIGameLogic::s_pInstance && !CAIGameLogic::s_pInstance->m_bFirstTick; },
                          600));
    // What the level's end does when its statistics name a puzzle.
    CAIGameLogic* field = CAIGameLogic::s_pInstance;
    field->m_bLevelComplete = true;
    ASSERT_TRUE(field->StartPuzzle("Puzzle01"));
    enEntityManager* manager = enEntityManager::Instance();
    const int puzzleID = field->m_iPuzzleEntityID;
    auto puzzle = [&] { return Behaviour<CAIPuzzleGameLogic>(manager->GetEntityByID(puzzleID)); };
    ASSERT_TRUE(StepUntil([&] { return puzzle() && puzzle()->m_iState == 1; }, 600));
    EXPECT_EQ(puzzle()->PlacedCount(), 0) << "no piece starts at home";
    EXPECT_EQ(BrokerInt("Puzzle\\iCellsTotal"), kCardsPerPuzzle);
    // The panel with the hint comes in at the bottom of the screen.
    const CEntity* panel = manager->FindEntityByName("Puzzle Panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(StepUntil([&] { return panel->m_bVisible && panel->m_mLocal.m[3][1] == 440.0f; }, 300));

    // The hint button's press, and nothing else, until the picture is whole: each hint puts at
    // least one piece home.
    int hints = 0;
    const bool solved = StepUntil(
        [&]
        {
            CAIPuzzleGameLogic* p = puzzle();
            if (!p || p->m_iState >= 3)
                return true;
            if (p->m_iState == 1 && CMessagesBroker::Instance()->m_CurrentMessages.empty())
            {
                CMessagesBroker::Instance()->Post("ButtonPressed(Puzzle\\Hint)");
                ++hints;
            }
            return false;
        },
        3000);
    ASSERT_TRUE(solved);
    ASSERT_NE(puzzle(), nullptr);
    EXPECT_EQ(puzzle()->m_iState, 3);
    EXPECT_TRUE(puzzle()->m_bComplete);
    EXPECT_EQ(puzzle()->PlacedCount(), kCardsPerPuzzle);
    EXPECT_LT(hints, kCardsPerPuzzle + 10);
    EXPECT_EQ(BrokerInt("Game\\Buildings\\iJustUnlocked"), 1);

    // The game manager's record: the current player's saved game resumes after the puzzle, at
    // level 2.
    std::string player;
    CBroker::Instance()->GetStringSubParameter("Profile\\sPlayerName", player);
    gaGameManager* gameManager = GetGameManager();
    const int index = gameManager->FindProfile(player);
    ASSERT_GE(index, 0) << player;
    int level = 0;
    gameManager->m_Profiles[static_cast<std::size_t>(index)]->GetIntAttribute("iLevel", level);
    EXPECT_EQ(level, 2);

    // The dialog comes in and takes the player's attention; its OK sends it away and the
    // puzzle asks for a key.
    EXPECT_NE(manager->FindEntityByName("Puzzle Complete Dialog"), nullptr);
    ASSERT_TRUE(StepUntil([] { return CFrontendManager::Instance()->m_sCurrentDialogID == "PuzzleComplete"; }, 10));
    for (int i = 0; i < 60; ++i)
        Step(); // fully in
    CMessagesBroker::Instance()->Post("ButtonPressed(PuzzleComplete\\Ok)");
    EXPECT_TRUE(StepUntil([&] { return !manager->FindEntityByName("Puzzle Complete Dialog"); }, 120));
    const CEntity* press = manager->GetEntityByID(puzzleID)->FindChild("PressAnyKeyMessage");
    ASSERT_TRUE(StepUntil([&] { return press->m_bVisible; }, 10));
}

} // namespace
