// The picture puzzle: the shuffle, the fly-in, the player's swaps and the hint, the faults of a
// bad configuration, and the road from the finished picture to the world map or to the end of
// the game.
#include "game/map/ai_zaxis_dialog.h"
#include "tests/game/map/puzzle_fixture.h"

#include <gtest/gtest.h>

namespace
{
int CountHome(const CAIPuzzleGameLogic* puzzle)
{
    int home = 0;
    for (int r = 0; r < puzzle->m_iNumRows; ++r)
        for (int c = 0; c < puzzle->m_iNumCols; ++c)
            home += PuzzleTest::Home(puzzle, r, c);
    return home;
}
} // namespace

TEST_F(PuzzleTest, TheShuffleLeavesNoCellHomeAndEveryCellStandsAtItsBoardPosition)
{
    for (const char* size : {"2", "4", "10"})
    {
        CAIPuzzleGameLogic* puzzle = MakePuzzle(Key("iNumRows", size) + Key("iNumCols", size));
        ASSERT_NE(puzzle, nullptr);
        Step();
        ASSERT_TRUE(puzzle->m_bSetUp) << size;
        EXPECT_EQ(CountHome(puzzle), 0) << size;
        EXPECT_EQ(puzzle->PlacedCount(), 0) << size;
        for (int r = 0; r < puzzle->m_iNumRows; ++r)
            for (int c = 0; c < puzzle->m_iNumCols; ++c)
            {
                const CEntity* cell = puzzle->m_Cells[r][c].m_pEntity;
                ASSERT_NE(cell, nullptr);
                EXPECT_FLOAT_EQ(cell->m_mLocal.m[3][0], float(c) * puzzle->CellWidth());
                EXPECT_FLOAT_EQ(cell->m_mLocal.m[3][1], float(r) * puzzle->CellHeight());
                EXPECT_EQ(cell->GetParent(), owner);
                EXPECT_NE(cell->FindChild("Frame"), nullptr);
            }
        owner->Kill();
        Step();
    }
}

TEST_F(PuzzleTest, CardsFlyInColumnByColumnEveryTenTicksThenPlayBegins)
{
    CBroker::Instance()->SetIntSubParameter("Game\\Crystal\\iLevel", 6);
    CAIPuzzleGameLogic* puzzle = MakePuzzle(Key("iNumRows", "2") + Key("iNumCols", "3"));
    Step(); // the first card leaves on the first tick of the state
    EXPECT_EQ(puzzle->m_iCardsLaunched, 1);
    EXPECT_GE(puzzle->m_Cells[0][0].m_iFlyingCardID, 0);
    EXPECT_EQ(BrokerInt("Game\\Crystal\\iLevel"), 5);
    Run(10);
    EXPECT_EQ(puzzle->m_iCardsLaunched, 2);
    EXPECT_GE(puzzle->m_Cells[1][0].m_iFlyingCardID, 0) << "the second card goes down the first column";
    EXPECT_TRUE(puzzle->m_Cells[0][0].m_pEntity->m_bVisible) << "its card has landed";
    EXPECT_FALSE(puzzle->m_Cells[0][1].m_pEntity->m_bVisible);
    RunWhile(puzzle, 0);
    EXPECT_EQ(puzzle->m_iState, 1);
    EXPECT_EQ(puzzle->m_iCardsLaunched, 6);
    EXPECT_EQ(BrokerInt("Game\\Crystal\\iLevel"), 0);
    for (const auto& row : puzzle->m_Cells)
        for (const auto& cell : row)
            EXPECT_TRUE(cell.m_pEntity->m_bVisible);
    EXPECT_EQ(CountEntities("Card"), 0);
    EXPECT_EQ(BrokerInt("Puzzle\\iCellsTotal"), 6);
    EXPECT_EQ(BrokerInt("Puzzle\\iCellsCollected"), 0);
}

TEST_F(PuzzleTest, ASwapThatPutsBothCellsHomePlaysThePlacedSoundOnceAndCompletesThePicture)
{
    Sounds({"Placed", "Puzzle Complete"});
    CAIPuzzleGameLogic* puzzle =
        PlayingPuzzle(Key("iNumRows", "1") + Key("iNumCols", "2") + Key("sCellPlacedSound", "Placed") +
                      Key("iUnlockBuilding", "4") + Key("fSwapTime", "0.1"));
    ASSERT_EQ(puzzle->m_iState, 1);
    ClickBoard(puzzle, 0, 0);
    EXPECT_TRUE(puzzle->m_Selected.Valid());
    ClickBoard(puzzle, 0, 1);
    EXPECT_EQ(puzzle->m_iState, 2);
    RunWhile(puzzle, 2);
    EXPECT_EQ(Plays("Placed"), 1);
    EXPECT_EQ(Plays("Puzzle Complete"), 1);
    EXPECT_TRUE(puzzle->m_bComplete);
    EXPECT_EQ(puzzle->m_iState, 3);
    EXPECT_EQ(BrokerInt("Game\\Buildings\\iJustUnlocked"), 4);
    EXPECT_EQ(CountEntities("Puzzle Complete"), 1);
    for (int c = 0; c < 2; ++c)
    {
        const CEntity* cell = puzzle->m_Cells[0][c].m_pEntity;
        EXPECT_FLOAT_EQ(cell->m_mLocal.m[3][0], float(c) * 320.0f);
        EXPECT_FLOAT_EQ(cell->m_mLocal.m[3][2], 0.2f);
        EXPECT_FALSE(cell->FindChild("Frame")->m_bVisible);
        EXPECT_FALSE(cell->FindChild("Watermark")->m_bVisible);
    }
    Step();
    EXPECT_TRUE(BrokerBool("Puzzle\\bComplete"));
}

TEST_F(PuzzleTest, PlacedCellsOnlyAskForTheDisableCursorAndARightClickDeselects)
{
    CAIPuzzleGameLogic* puzzle = PlayingPuzzle(Key("iNumRows", "3") + Key("iNumCols", "3"));
    // Put one cell home by hand.
    int r0 = -1, c0 = -1;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            if (puzzle->m_Cells[r][c].m_iHomeRow == 0 && puzzle->m_Cells[r][c].m_iHomeCol == 0)
                r0 = r, c0 = c;
    std::swap(puzzle->m_Cells[0][0], puzzle->m_Cells[r0][c0]);
    puzzle->m_Cells[0][0].m_bPlaced = true;

    MoveMouse(10, 10);
    Step();
    EXPECT_EQ(Cursor(), "Disable") << "hovering a placed cell";
    ClickBoard(puzzle, 0, 0);
    EXPECT_FALSE(puzzle->m_Selected.Valid()) << "a placed cell is never selected";

    ClickBoard(puzzle, 0, 0, 1); // a right click with nothing selected does nothing
    EXPECT_FALSE(puzzle->m_Selected.Valid());
    ClickBoard(puzzle, 1, 1);
    ASSERT_TRUE(puzzle->m_Selected.Valid());
    const CEntity* selection = Manager()->GetEntityByID(puzzle->m_iSelectionFrameID);
    EXPECT_EQ(selection->GetParent(), puzzle->m_Cells[1][1].m_pEntity);
    EXPECT_TRUE(selection->m_bVisible);
    ClickBoard(puzzle, 2, 2, 1);
    EXPECT_FALSE(puzzle->m_Selected.Valid()) << "a right click anywhere deselects";
    EXPECT_FALSE(selection->m_bVisible);
    ClickBoard(puzzle, 1, 1);
    ClickBoard(puzzle, 1, 1);
    EXPECT_FALSE(puzzle->m_Selected.Valid()) << "clicking the selected cell again deselects it";
    EXPECT_EQ(puzzle->m_iState, 1);
}

TEST_F(PuzzleTest, TheHintAlwaysLandsItsCellAndItsTickLeavesTheMouseAlone)
{
    for (std::uint32_t seed : {1u, 7u, 99u})
    {
        plat::SeedRandom(seed);
        CAIPuzzleGameLogic* puzzle = PlayingPuzzle(Key("iNumRows", "3") + Key("iNumCols", "4"));
        int hints = 0;
        while (puzzle->m_iState == 1 && hints < 12)
        {
            const int before = puzzle->PlacedCount();
            // The hint and a click on the same tick: the click changes nothing.
            CMessagesBroker::Instance()->Post("ButtonPressed(Puzzle\\Hint)");
            Step(); // the message becomes current
            MoveMouse(5, 5);
            input->mouse.rgbButtons[0] = 0x80;
            Step();
            input->mouse.rgbButtons[0] = 0;
            ++hints;
            ASSERT_EQ(puzzle->m_iState, 2) << "seed " << seed;
            const CAIPuzzleGameLogic::tPos selected = puzzle->m_Selected;
            const auto& chosen = puzzle->m_Cells[selected.m_iRow][selected.m_iCol];
            EXPECT_EQ(puzzle->m_Target.m_iRow, chosen.m_iHomeRow);
            EXPECT_EQ(puzzle->m_Target.m_iCol, chosen.m_iHomeCol);
            RunWhile(puzzle, 2);
            EXPECT_GT(puzzle->PlacedCount(), before) << "seed " << seed;
        }
        EXPECT_TRUE(puzzle->m_bComplete) << "seed " << seed;
        EXPECT_LE(hints, 11);
        owner->Kill();
        Step();
    }
}

// The panel spends the hint bar on any press of the hint button; a press that comes while the
// cards fly in or a swap runs is taken as soon as play resumes.
TEST_F(PuzzleTest, AHintPressedDuringTheFlyInOrASwapIsTakenWhenPlayResumes)
{
    for (const bool duringSwap : {false, true})
    {
        SCOPED_TRACE(duringSwap ? "during a swap" : "during the fly-in");
        CAIPuzzleGameLogic* puzzle = MakePuzzle(Key("iNumRows", "3") + Key("iNumCols", "3") + Key("fSwapTime", "0.5"));
        Run(5);
        if (duringSwap)
        {
            RunWhile(puzzle, 0);
            ClickBoard(puzzle, 0, 0);
            ClickBoard(puzzle, 2, 2);
            ASSERT_EQ(puzzle->m_iState, 2);
            Run(3);
        }
        const int state = puzzle->m_iState;
        Button("Puzzle\\Hint");
        ASSERT_EQ(puzzle->m_iState, state) << "the press waits";
        RunWhile(puzzle, state);
        ASSERT_EQ(puzzle->m_iState, 1);
        const int placed = puzzle->PlacedCount();
        Step();
        ASSERT_EQ(puzzle->m_iState, 2) << "the hint's swap";
        const auto& chosen = puzzle->m_Cells[puzzle->m_Selected.m_iRow][puzzle->m_Selected.m_iCol];
        EXPECT_EQ(puzzle->m_Target.m_iRow, chosen.m_iHomeRow);
        EXPECT_EQ(puzzle->m_Target.m_iCol, chosen.m_iHomeCol);
        RunWhile(puzzle, 2);
        EXPECT_GT(puzzle->PlacedCount(), placed);
        Run(3);
        EXPECT_EQ(puzzle->m_iState, 1) << "one press, one hint";
        owner->Kill();
        Step();
    }
}

// Boards that cannot be played complete at once, without dividing by zero or indexing an empty
// hint list; a swap time below one tick swaps in one tick.
TEST_F(PuzzleTest, BoardsWithNothingToPlayCompleteAtOnce)
{
    for (const std::string& keys : {Key("iNumRows", "0"), Key("iNumCols", "-3"),
                                    Key("iNumRows", "1") + Key("iNumCols", "1")})
    {
        CAIPuzzleGameLogic* puzzle = MakePuzzle(keys);
        CMessagesBroker::Instance()->Post("ButtonPressed(Puzzle\\Hint)");
        for (int i = 0; i < 5 && puzzle->m_iState < 3; ++i)
            Step();
        EXPECT_TRUE(puzzle->m_bComplete) << keys;
        EXPECT_EQ(puzzle->m_iState, 3) << keys;
        owner->Kill();
        Step();
    }
    EXPECT_NE(log.Text().find("CAIPuzzleGameLogic: a board of 0 x 10 cells is refused."), std::string::npos);
}

TEST_F(PuzzleTest, ASwapTimeBelowOneTickSwapsInOneTick)
{
    CAIPuzzleGameLogic* puzzle = PlayingPuzzle(Key("iNumRows", "2") + Key("iNumCols", "2") + Key("fSwapTime", "0"));
    ClickBoard(puzzle, 0, 0);
    ClickBoard(puzzle, 1, 1);
    ASSERT_EQ(puzzle->m_iState, 2);
    Step();
    EXPECT_NE(puzzle->m_iState, 2);
    EXPECT_FLOAT_EQ(puzzle->m_Cells[1][1].m_pEntity->m_mLocal.m[3][0], 320.0f);
}

TEST_F(PuzzleTest, TheFinishedPictureOpensTheWorldMapAndEndsWithIt)
{
    CBroker::Instance()->SetIntSubParameter("Game\\iLives", 2);
    CAIPuzzleGameLogic* puzzle = PlayingPuzzle(Key("iNumRows", "1") + Key("iNumCols", "1"));
    Step(); // a single cell completes at once
    ASSERT_EQ(puzzle->m_iState, 3);
    EXPECT_FALSE(owner->FindChild("PressAnyKeyMessage")->m_bVisible);
    Step();
    EXPECT_TRUE(owner->FindChild("PressAnyKeyMessage")->m_bVisible);
    AnyKey();
    EXPECT_EQ(puzzle->m_iState, 4);
    RunWhile(puzzle, 4);
    ASSERT_EQ(puzzle->m_iState, 5);
    Step(); // the first tick of leaving
    EXPECT_FALSE(owner->m_bVisible);
    EXPECT_EQ(owner->FindChild("FadeOut Screen"), nullptr);
    CEntity* map = Manager()->GetEntityByID(puzzle->m_iMapDialogID);
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(BrokerBool("ZAxis\\bZAxisActive"));
    EXPECT_EQ(BrokerInt("Game\\iLives"), 3);
    EXPECT_EQ(BrokerInt("Game\\iBlinkLivesTimer"), 180);
    Run(3);
    EXPECT_TRUE(Alive()) << "the puzzle waits for the map";
    map->Kill();
    Run(2);
    EXPECT_FALSE(Alive());
    EXPECT_FALSE(BrokerBool("ZAxis\\bZAxisActive"));
    EXPECT_EQ(CountEntities("ZAxis Dialog"), 0);
}

TEST_F(PuzzleTest, TheLastBuildingEndsTheGame)
{
    Game()->m_iEpisode = 1;
    Game()->m_iLevel = 100;
    CAIPuzzleGameLogic* puzzle = PlayingPuzzle(Key("iNumRows", "1") + Key("iNumCols", "1") +
                                               Key("iUnlockBuilding", "20"));
    Step();
    AnyKey();
    RunWhile(puzzle, 4);
    ASSERT_EQ(puzzle->m_iState, 5);
    Step(); // the first tick of leaving
    EXPECT_TRUE(BrokerBool("Game\\bFinished"));
    EXPECT_EQ(Game()->m_iLevel, 101);
    EXPECT_TRUE(BrokerBool("Frontend\\bAutoActivateVictoryDialog"));
    EXPECT_TRUE(BrokerBool("Frontend\\bAutoActivateHighScoreDialog"));
    EXPECT_TRUE(BrokerBool("Frontend\\bAutoActivateRelaxMode"));
    EXPECT_EQ(CountEntities("ZAxis Dialog"), 0);
    Run(4);
    EXPECT_FALSE(Alive()) << "the scene was reset";
    EXPECT_EQ(CountEntities("PressAnyKeyMessage"), 1) << "the start-up scene is loaded";
}

TEST_F(PuzzleTest, ACompletedLevelRunsThroughItsPuzzleToTheWorldMapAndOnToTheNextLevel)
{
    EntityFile("map.xml", "ZAxis Dialog",
               AIList(AI("CAIZAxisDialog", Key("iNumberOfBuildings", "0") + Key("fButtonFadeinTime", "0.05")),
                      "CAINoPhysics"));
    PuzzleFile(Key("iNumRows", "2") + Key("iNumCols", "2") + Key("iUnlockBuilding", "3"));
    FullLevel(1, 1);
    FullLevel(1, 2);
    Stats(2, Key("iNumColors", "4") + Key("sPuzzleName", "Puzzle"));
    CAIGameLogic* logic = StartedField();
    CBroker::Instance()->SetIntSubParameter("Game\\iLives", 1);
    logic->m_iTilesLeft = 0;
    logic->m_iFieldState = 0;
    logic->UpdateLevelEnd();
    logic->UpdateLevelEnd();
    ASSERT_NE(logic->m_iPuzzleEntityID, -1);
    owner = Manager()->GetEntityByID(logic->m_iPuzzleEntityID);
    ownerID = logic->m_iPuzzleEntityID;
    CAIPuzzleGameLogic* puzzle = Behaviour<CAIPuzzleGameLogic>(owner);
    ASSERT_NE(puzzle, nullptr);
    RunWhile(puzzle, 0, 200);
    ASSERT_EQ(puzzle->m_iState, 1);
    for (int i = 0; i < 4 && puzzle->m_iState == 1; ++i)
    {
        Button("Puzzle\\Hint");
        RunWhile(puzzle, 2);
    }
    ASSERT_EQ(puzzle->m_iState, 3);
    Step();
    AnyKey();
    RunWhile(puzzle, 4);
    ASSERT_EQ(puzzle->m_iState, 5);
    Step(); // the first tick of leaving
    ASSERT_NE(CAIZAxisDialog::s_pInstance, nullptr);
    EXPECT_EQ(BrokerInt("Game\\iLives"), 2);
    for (int i = 0; i < 20 && CAIZAxisDialog::s_pInstance->m_iState != 3; ++i)
        Step();
    Step();
    EXPECT_TRUE(BrokerBool("Game\\Buildings\\bBuilding03Unlocked"));
    Button("Continue");
    Run(5);
    EXPECT_EQ(CAIZAxisDialog::s_pInstance, nullptr);
    EXPECT_FALSE(Alive());
    Run(2);
    EXPECT_EQ(logic->m_iPuzzleEntityID, -1);
    EXPECT_EQ(Game()->m_iLevel, 2) << "the field goes on with the next level";
}
