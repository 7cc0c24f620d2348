// The field's pieces: the tile table and its once-a-tick rule, destroying a tile outright, the
// start colours' fallback, locks shown on balls and removal of balls with their counters, the
// explosion sound's choice, the level's background and the help balloons the pieces close.
#include "game/progress/baloon_help.h"
#include "tests/game/field_fixture.h"

#include <gtest/gtest.h>

namespace
{

class FieldPiecesTest : public FieldTest
{
  public:
    CAIGameLogic* EmptyField(const std::string& keys = "")
    {
        Stats(1, Key("iNumColors", "4"));
        CAIGameLogic* logic = StartedField(keys);
        logic->ClearLevel(false);
        logic->SetUpCells();
        logic->m_iLocksLeft = logic->m_iTilesLeft = -1;
        return logic;
    }
    // Help balloon `index` on screen, drawn by a stand-in entity.
    static CEntity* ShownBalloon(int index)
    {
        CEntity* balloon = Manager()->CreateEntityByName("Lock");
        CBaloonHelpEntry& entry = CBaloonHelp::s_Entries[index];
        entry.m_bShown = true;
        entry.m_pEntity = balloon;
        entry.m_iEntityID = balloon->m_iID;
        return balloon;
    }
    // The sound a channel plays ("" for no channel).
    std::string SoundOf(const CSoundChannel& channel)
    {
        const RecordingAudio::tChannel* played = audio->Find(channel.GetHandle());
        if (!played)
            return "";
        const std::string& source = audio->samples[played->sample].source;
        const std::size_t slash = source.find_last_of("/\\");
        return source.substr(slash == std::string::npos ? 0 : slash + 1);
    }
    // The sources of every channel started, in order of their handles.
    std::vector<std::string> Played()
    {
        std::vector<std::string> names;
        for (const auto& [handle, channel] : audio->channels)
            if (!channel.stream)
                names.push_back(audio->samples[channel.sample].source);
        return names;
    }
};

const std::string kScores = Key("iScorePerSilverTile", "1") + Key("iScorePerGoldTile", "10") +
                            Key("iScorePerCardTile", "100") + Key("iScoreAddPerCounterBall", "1000");

TEST_F(FieldPiecesTest, EachTileKindAnswersAHitAsItsTableSays)
{
    struct Case
    {
        int kind, colour;
        bool hit;
        int after, tilesLost, score;
    };
    const Case cases[] = {
        {0, 1, true, -1, 1, 1},  {1, 1, true, 0, 0, 10},   {2, 1, true, 1, 0, 100},
        {4, 2, true, -1, 1, 1},  {4, 1, false, 4, 0, 0},   {6, 4, true, -1, 1, 1},
        {7, 1, false, 7, 0, 0},  {0, 8, false, 0, 0, 0},
    };
    CAIGameLogic* logic = EmptyField(kScores);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.kind) + " hit by " + std::to_string(c.colour));
        CFieldCell& cell = logic->Cell(3, 3);
        cell.m_iTileKind = c.kind;
        cell.m_iTileHitTick = -1;
        logic->m_iTilesLeft = 5;
        logic->m_iLevelScore = 0;
        EXPECT_EQ(logic->HitTile(cell, c.colour, 3, 3), c.hit);
        EXPECT_EQ(cell.m_iTileKind, c.after);
        EXPECT_EQ(logic->m_iTilesLeft, 5 - c.tilesLost);
        EXPECT_EQ(logic->m_iLevelScore, c.score);
        if (c.hit && c.after >= 0)
        {
            EXPECT_NE(cell.m_pTileEntity, nullptr) << "a downgraded tile gets a new entity";
        }
    }
}

TEST_F(FieldPiecesTest, GoldAndCardTilesTakeOneHitATick)
{
    CAIGameLogic* logic = EmptyField(kScores);
    CFieldCell& gold = logic->Cell(2, 2);
    gold.m_iTileKind = 1;
    EXPECT_TRUE(logic->HitTile(gold, 0, 2, 2));
    EXPECT_FALSE(logic->HitTile(gold, 0, 2, 2));
    EXPECT_EQ(gold.m_iTileKind, 0);
    CFieldCell& card = logic->Cell(4, 4);
    card.m_iTileKind = 2;
    EXPECT_TRUE(logic->HitTile(card, 0, 4, 4));
    EXPECT_FALSE(logic->HitTile(card, 0, 4, 4));
    EXPECT_EQ(card.m_iTileKind, 1);
    ++logic->m_iTick;
    EXPECT_TRUE(logic->HitTile(card, 0, 4, 4));
    EXPECT_EQ(card.m_iTileKind, 0);
}

TEST_F(FieldPiecesTest, ADestroyedCardTileScoresEveryLevelItHad)
{
    CAIGameLogic* logic = EmptyField(kScores);
    CFieldCell& card = logic->Cell(1, 1);
    card.m_iTileKind = 2;
    logic->m_iTilesLeft = 1;
    EXPECT_TRUE(logic->DestroyTile(card, 1, 1));
    EXPECT_EQ(logic->m_iLevelScore, 111);
    EXPECT_EQ(card.m_iTileKind, -1);
    EXPECT_EQ(logic->m_iTilesLeft, 0);
    EXPECT_FALSE(logic->DestroyTile(card, 1, 1));
}

TEST_F(FieldPiecesTest, RemovedBallsHitTheTilesUnderAndBesideThem)
{
    CAIGameLogic* logic = EmptyField(kScores);
    CFieldBall* ball = PutBall(5, 5, 0);
    logic->Cell(5, 5).m_iTileKind = 0;
    logic->Cell(5, 6).m_iTileKind = 0;
    logic->Cell(7, 5).m_iTileKind = 0; // two cells away: out of reach
    logic->m_iTilesLeft = 3;
    ball->m_iCounter = 4;
    std::vector<CFieldBall*> list{ball};
    logic->RemoveBalls(list, false, false, false);
    EXPECT_TRUE(logic->m_Balls.empty());
    EXPECT_EQ(logic->Cell(5, 5).m_pBall, nullptr);
    EXPECT_EQ(logic->m_iTilesLeft, 1);
    EXPECT_EQ(logic->m_iLevelScore, 1000 + 2);
    EXPECT_EQ(logic->m_BallsStats[0], 1);
}

TEST_F(FieldPiecesTest, StartColoursFallBackToTheLeastWeightedLowestColour)
{
    CAIGameLogic* logic = EmptyField();
    CFieldCell& below = logic->Cell(1, 0);
    CFieldCell& right = logic->Cell(0, 1);
    below.m_iColor = 0;
    below.m_iGroup = 2;
    right.m_iColor = 1;
    right.m_iGroup = 2;
    logic->AssignStartColour(2, &logic->Cell(0, 0));
    EXPECT_EQ(logic->Cell(0, 0).m_iColor, 0);
    EXPECT_EQ(logic->Cell(0, 0).m_iGroup, 3);
    EXPECT_EQ(below.m_iGroup, 3);
    EXPECT_EQ(right.m_iGroup, 2);
}

TEST_F(FieldPiecesTest, ALockShowsOnceAndItsRemovalDeletesIt)
{
    CAIGameLogic* logic = EmptyField();
    CFieldBall* ball = PutBall(0, 0, 1);
    logic->SetBallLock(ball->m_pEntity, true);
    logic->SetBallLock(ball->m_pEntity, true);
    int locks = 0;
    for (CEntity* child = ball->m_pEntity->GetFirstChild(); child; child = child->GetNextSibling())
        locks += child->m_sName == "Lock";
    EXPECT_EQ(locks, 1);
    logic->SetBallLock(ball->m_pEntity, false);
    EXPECT_EQ(ball->m_pEntity->FindChild("Lock"), nullptr);
}

} // namespace

namespace
{

TEST_F(FieldPiecesTest, TheExplosionSoundFollowsTheCountOncePerTick)
{
    struct Case
    {
        int count;
        bool byRay;
        const char* sound; // "" none
    };
    const Case cases[] = {
        {1, false, "Blow1.wav"}, {2, false, "Blow2.wav"}, {3, false, "Blow3.wav"},
        {9, false, "Blow3.wav"}, {-2, false, "Blow1.wav"}, {0, false, ""},
        {3, true, "Burn.wav"},
    };
    CAIGameLogic* logic = EmptyField(Key("sBallsExplosionSounds", "Blow1,Blow2;Blow3") +
                                     Key("sBallsBurnByRaySound", "Burn"));
    Sounds({"Blow1", "Blow2", "Blow3", "Burn"});
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.count) + (c.byRay ? " by a ray" : ""));
        ++logic->m_iTick;
        const std::size_t before = Played().size();
        logic->PlayBlowSound(c.count, c.byRay);
        const std::vector<std::string> played = Played();
        if (*c.sound == 0)
        {
            EXPECT_EQ(played.size(), before);
            continue;
        }
        ASSERT_EQ(played.size(), before + 1);
        EXPECT_NE(played.back().find(c.sound), std::string::npos) << played.back();
    }
    // One explosion a tick: the second in the same tick is dropped, a ray's burn is not.
    ++logic->m_iTick;
    logic->PlayBlowSound(1, false);
    EXPECT_EQ(SoundOf(logic->m_BlowChannel), "Blow1.wav");
    const std::size_t once = Played().size();
    logic->PlayBlowSound(3, false);
    EXPECT_EQ(Played().size(), once);
    EXPECT_EQ(SoundOf(logic->m_BlowChannel), "Blow1.wav");
    logic->PlayBlowSound(3, true);
    EXPECT_EQ(Played().size(), once + 1);
}

TEST_F(FieldPiecesTest, WithinATickTheHigherTileSoundWins)
{
    CAIGameLogic* logic = EmptyField(Key("sTilesBlownSoundType1", "Tile1") + Key("sTilesBlownSoundType2", "Tile2") +
                                     Key("sTilesBlownSoundType3", "Tile3"));
    Sounds({"Tile1", "Tile2", "Tile3"});
    ++logic->m_iTick;
    logic->PlayTileBlownSound(1);
    EXPECT_EQ(SoundOf(logic->m_TileChannel), "Tile1.wav");
    logic->PlayTileBlownSound(3); // a higher one replaces it
    EXPECT_EQ(SoundOf(logic->m_TileChannel), "Tile3.wav");
    const std::size_t played = Played().size();
    logic->PlayTileBlownSound(2); // a lower one and the same one are dropped
    logic->PlayTileBlownSound(3);
    EXPECT_EQ(SoundOf(logic->m_TileChannel), "Tile3.wav");
    EXPECT_EQ(Played().size(), played);
    ++logic->m_iTick; // the next tick starts afresh
    logic->PlayTileBlownSound(1);
    EXPECT_EQ(SoundOf(logic->m_TileChannel), "Tile1.wav");
}

TEST_F(FieldPiecesTest, WithoutExplosionSoundsNothingPlays)
{
    CAIGameLogic* logic = EmptyField();
    Sounds({"Blow1"});
    logic->PlayBlowSound(3, false);
    EXPECT_TRUE(Played().empty());
}

TEST_F(FieldPiecesTest, TheBackgroundStaysWhileItsNumberDoesAndGoesWithTheField)
{
    const std::string model = "<Model FileName=\"Plain.xml\"/>" + AIList("", "CAINoPhysics");
    EntityFile("Backgrounds/2/Background.xml", "Background 2", model);
    EntityFile("Backgrounds/3/Background.xml", "Background 3", model);
    Stats(2, Key("iNumColors", "4"));
    LevelFile(1, 1, std::vector<std::string>(4, "...."), "iBackGround=\"2\"");
    Game()->m_iEpisode = 1;
    Game()->m_iLevel = 1;
    CAIGameLogic* logic = Field();
    Step();
    CEntity* first = logic->m_pBackgroundEntity;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->m_sName, "Background 2");
    EXPECT_EQ(logic->m_iBackgroundShown, 2);

    logic->StartLevel(0, 0); // the same number: the same entity
    EXPECT_EQ(logic->m_pBackgroundEntity, first);
    EXPECT_TRUE(Manager()->ContainsEntity(first));

    // Gone behind the field's back: made anew.
    delete first;
    logic->StartLevel(0, 0);
    ASSERT_NE(logic->m_pBackgroundEntity, nullptr);
    EXPECT_TRUE(Manager()->ContainsEntity(logic->m_pBackgroundEntity));

    // Another number replaces it; a number without a file leaves none and tries again next time.
    CLevelManager::Instance()->m_Level.m_iBackGround = 3;
    const std::int32_t secondID = logic->m_iBackgroundEntityID;
    logic->StartLevel(0, 0);
    EXPECT_EQ(Manager()->GetEntityByID(secondID), nullptr);
    ASSERT_NE(logic->m_pBackgroundEntity, nullptr);
    EXPECT_NE(logic->m_iBackgroundEntityID, secondID); // an address may be reused, an ID never
    EXPECT_EQ(logic->m_pBackgroundEntity->m_sName, "Background 3");
    CLevelManager::Instance()->m_Level.m_iBackGround = 9;
    logic->StartLevel(0, 0);
    EXPECT_EQ(logic->m_pBackgroundEntity, nullptr);
    EXPECT_EQ(logic->m_iBackgroundShown, -1);
    CLevelManager::Instance()->m_Level.m_iBackGround = 3;
    logic->StartLevel(0, 0);
    ASSERT_NE(logic->m_pBackgroundEntity, nullptr);

    // A level change keeps it; the end of the field takes it.
    const std::int32_t id = logic->m_iBackgroundEntityID;
    logic->ClearLevel(false);
    EXPECT_NE(Manager()->GetEntityByID(id), nullptr);
    logic->ClearLevel(true);
    EXPECT_EQ(Manager()->GetEntityByID(id), nullptr);
    EXPECT_EQ(logic->m_iBackgroundEntityID, -1);
}

TEST_F(FieldPiecesTest, AnEntityAtTheStoredAddressUnderAnotherIDIsNotTheFields)
{
    // The address the field kept now holds an entity with another serial ID, as when the scene
    // deleted the background and the allocator gave its memory to a new entity: the field must
    // read its own as gone, leave the stranger alone and make its background anew.
    const std::string model = "<Model FileName=\"Plain.xml\"/>" + AIList("", "CAINoPhysics");
    EntityFile("Backgrounds/2/Background.xml", "Background 2", model);
    Stats(2, Key("iNumColors", "4"));
    LevelFile(1, 1, std::vector<std::string>(4, "...."), "iBackGround=\"2\"");
    Game()->m_iEpisode = 1;
    Game()->m_iLevel = 1;
    CAIGameLogic* logic = Field();
    Step();
    CEntity* stranger = logic->m_pBackgroundEntity;
    ASSERT_NE(stranger, nullptr);
    logic->m_iBackgroundEntityID = stranger->m_iID + 1000;
    EXPECT_FALSE(CAIGameLogic::IsFieldEntityAlive(stranger, logic->m_iBackgroundEntityID));

    logic->StartLevel(0, 0);
    EXPECT_TRUE(Manager()->ContainsEntity(stranger, stranger->m_iID)); // not deleted: not the field's
    ASSERT_NE(logic->m_pBackgroundEntity, nullptr);
    EXPECT_NE(logic->m_pBackgroundEntity, stranger);
    EXPECT_TRUE(CAIGameLogic::IsFieldEntityAlive(logic->m_pBackgroundEntity, logic->m_iBackgroundEntityID));
}

TEST_F(FieldPiecesTest, AChangedTileClosesTheTileHelpAndClearingTheLevelClosesEveryBalloon)
{
    CAIGameLogic* logic = EmptyField(kScores);
    CFieldBall* ball = PutBall(5, 5, 0);
    CEntity* balloon = ShownBalloon(1);
    ASSERT_TRUE(CBaloonHelp::Instance()->IsShown(1));
    ball->m_iColor = 1;
    logic->Cell(5, 6).m_iTileKind = 4; // a colour tile the ball cannot touch
    EXPECT_FALSE(logic->HitTilesAroundBall(ball));
    EXPECT_TRUE(CBaloonHelp::Instance()->IsShown(1)) << "no tile changed: the help stays";
    logic->Cell(5, 5).m_iTileKind = 0;
    EXPECT_TRUE(logic->HitTilesAroundBall(ball));
    EXPECT_FALSE(CBaloonHelp::Instance()->IsShown(1));
    EXPECT_TRUE(CBaloonHelp::Instance()->IsDone(1));
    EXPECT_TRUE(balloon->m_bKilled);

    // Another help's balloon is left to a tile hit, and taken by the end of the level.
    ShownBalloon(4);
    logic->Cell(5, 5).m_iTileKind = 0;
    EXPECT_TRUE(logic->HitTilesAroundBall(ball));
    EXPECT_TRUE(CBaloonHelp::Instance()->IsShown(4));
    logic->ClearLevel(false);
    EXPECT_FALSE(CBaloonHelp::Instance()->IsShown(4));
    EXPECT_TRUE(CBaloonHelp::Instance()->IsDone(4));
}

TEST_F(FieldPiecesTest, ATileHitDuringTransparencyLeavesTheNewTileTransparent)
{
    CAIGameLogic* logic = EmptyField(kScores);
    for (const bool transparent : {false, true})
    {
        SCOPED_TRACE(transparent ? "transparent" : "covering");
        CFieldCell& gold = logic->Cell(2, 2);
        gold.m_iTileKind = 1;
        gold.m_iTileHitTick = -1;
        logic->m_iTransparencyLeft = transparent ? 30 : 0;
        ASSERT_TRUE(logic->HitTile(gold, 0, 2, 2));
        ASSERT_NE(gold.m_pTileEntity, nullptr);
        EXPECT_FLOAT_EQ(gold.m_pTileEntity->m_mLocal.m[3][2],
                        transparent ? CAIGameLogic::kBallDepth : CAIGameLogic::kTileDepth);
    }
}

} // namespace
