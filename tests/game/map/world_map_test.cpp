// The world map: its start position, the scroll to and fade-in of a just-unlocked building and
// the unlock kept in the broker, bad fade and speed settings, the double click that starts a new
// game, scrolling at the screen edges with its arrows, the hovered building's tooltip kept whole
// on the screen, the welcome tour, "Continue" leaving through the fade, and the music under
// building sounds.
#include "frontend/frontend_manager.h"
#include "game/dialogs/start_game_dialog.h"
#include "game/dialogs/victory_dialog.h"
#include "core/xml.h"
#include "game/map/ai_zaxis_dialog.h"
#include "tests/game/map/puzzle_fixture.h"

#include <gtest/gtest.h>

class WorldMapTest : public PuzzleTest
{
  public:
    static constexpr int kBuildings = 3;

    WorldMapTest()
    {
        Sounds({"Building01", "Building02", "Building03", "Victory Music", "Scroll"});
        const std::string plain = AIList("", "CAINoPhysics");
        EntityFile("selection_b.xml", "Selection", Key("bVisible", "false") + plain);
        for (int i = 1; i <= kBuildings; ++i)
        {
            const std::string name = CAIZAxisDialog::BuildingName(i);
            EntityFile(name + ".xml", name,
                       "<Model FileName=\"Plain.xml\"/>" + Key("sHitGroup", "Hitable") + Key("p3Position", std::to_string((i - 1) * 300) + ",200,0") +
                           plain + "<SubEntityList><SubEntity FileName=\"selection_b.xml\"/></SubEntityList>",
                       " sClassID=\"CEntity\"");
            const std::string tip = "ZAxis ToolTip 0" + std::to_string(i);
            EntityFile("tip" + std::to_string(i) + ".xml", tip, Key("bTextLabel", "true") + plain);
            registry.emplace_back(tip, "tip" + std::to_string(i) + ".xml");
        }
        Registry(registry);
        if (enEntityManager::s_pInstance)
            enEntityManager::s_pInstance->DestroyInstance();
    }
    // The map with `keys`, its buildings 80 wide at map x 0, 300 and 600, y 200..300.
    CAIZAxisDialog* MakeMap(const std::string& keys = "")
    {
        std::string children;
        for (int i = 1; i <= kBuildings; ++i)
            children += "<SubEntity FileName=\"" + CAIZAxisDialog::BuildingName(i) + ".xml\"/>";
        map = Manager()->CreateEntityFromFile(EntityFile(
            "zaxis_map" + std::to_string(++made) + ".xml", "ZAxis Map",
            AIList(AI("CAIZAxisDialog", Key("iNumberOfBuildings", std::to_string(kBuildings)) + keys),
                   "CAINoPhysics") +
                "<SubEntityList>" + children + "</SubEntityList>"));
        mapID = map ? map->m_iID : -1;
        for (int i = 1; map && i <= kBuildings; ++i)
            map->FindChild(CAIZAxisDialog::BuildingName(i))->m_ModelBox = {{0, 0, 0}, {80, 100, 0}};
        return Behaviour<CAIZAxisDialog>(map);
    }
    static void Unlock(int i)
    {
        CBroker::Instance()->SetBoolSubParameter("Game\\Buildings\\b" + CAIZAxisDialog::BuildingName(i) + "Unlocked",
                                                 true);
    }
    void RunUntilState(const CAIZAxisDialog* ai, int state, int limit = 200)
    {
        for (int i = 0; i < limit && MapAlive() && ai->m_iState != state; ++i)
            Step();
    }
    bool MapAlive() const { return Manager()->ContainsEntityID(mapID); }
    CEntity* BuildingEntity(int i) const { return map->FindChild(CAIZAxisDialog::BuildingName(i)); }
    void Click(float x, float y)
    {
        ReleaseButtons();
        MoveMouse(x, y);
        input->mouse.rgbButtons[0] = 0x80;
        Step();
        input->mouse.rgbButtons[0] = 0;
    }

    CEntity* map = nullptr;
    int mapID = -1;
};

TEST_F(WorldMapTest, ASavedPositionOutsideTheRangeStartsClamped)
{
    const std::pair<float, float> cases[] = {{1000.0f, 320.0f}, {-900.0f, -320.0f}, {100.0f, 100.0f}};
    for (const auto& [saved, expected] : cases)
    {
        CBroker::Instance()->SetFloatSubParameter("Game\\Buildings\\fLastPosition", saved);
        CAIZAxisDialog* ai = MakeMap();
        Step();
        EXPECT_FLOAT_EQ(ai->GetX(), expected) << saved;
        map->Kill();
        Step();
    }
    EXPECT_EQ(CAIZAxisDialog::s_pInstance, nullptr);
}

TEST_F(WorldMapTest, AnOnScreenBuildingFadesInWithoutScrollingAndTheUnlockIsKept)
{
    Game()->m_iLevel = 6; // a game runs: its profile is saved
    CBroker::Instance()->SetIntSubParameter("Game\\Buildings\\iJustUnlocked", 1);
    CAIZAxisDialog* ai = MakeMap(Key("fBuildingFadeinTime", "0.1") + Key("fButtonFadeinTime", "0.05"));
    Run(3);
    EXPECT_EQ(ai->m_iState, 1) << "building 1 stands at 320..400: no scrolling";
    Step();
    EXPECT_EQ(BuildingEntity(1)->GetAlpha(), 0);
    EXPECT_TRUE(BuildingEntity(1)->m_bVisible);
    EXPECT_EQ(Plays("Building01"), 1);
    Run(2);
    EXPECT_EQ(BuildingEntity(1)->GetAlpha(), 3 * 255 / 6);
    RunUntilState(ai, 2);
    EXPECT_EQ(BuildingEntity(1)->GetAlpha(), 255);
    EXPECT_EQ(CountEntities("ZAxis ToolTip 01"), 1);
    EXPECT_FLOAT_EQ(ai->GetX(), 320.0f);
    RunUntilState(ai, 3);
    Step();
    EXPECT_TRUE(BrokerBool("Game\\Buildings\\bBuilding01Unlocked"));
    EXPECT_EQ(BrokerInt("Game\\Buildings\\iJustUnlocked"), -1);
    // ... and in the player's profile.
    const int profile = Game()->FindProfile("autosave");
    ASSERT_GE(profile, 0);
    const enXml* game = Game()->m_Profiles[static_cast<std::size_t>(profile)]->FindChild("Game");
    const enXml* buildings = game ? game->FindChild("Buildings") : nullptr;
    bool saved = false;
    ASSERT_NE(buildings, nullptr);
    EXPECT_TRUE(buildings->GetBoolValue(CNameAtom("bBuilding01Unlocked"), saved) && saved);
    EXPECT_TRUE(BuildingEntity(1)->m_bVisible);
    EXPECT_FALSE(BuildingEntity(2)->m_bVisible) << "locked buildings stay hidden";
}

TEST_F(WorldMapTest, AnOffScreenBuildingIsScrolledToAndNoSpeedJumpsThere)
{
    // Building 2 stands at 620..700, 90 past the right margin; the scroll stops once less than
    // one step is left.
    const std::pair<const char*, int> cases[] = {{"600", 8}, {"0", 1}};
    for (const auto& [speed, ticks] : cases)
    {
        CBroker::Instance()->SetFloatSubParameter("Game\\Buildings\\fLastPosition", 320.0f);
        CBroker::Instance()->SetIntSubParameter("Game\\Buildings\\iJustUnlocked", 2);
        CAIZAxisDialog* ai = MakeMap(Key("fMoveSpeed", speed));
        Run(2);
        int scrolled = 0;
        while (ai->m_iState == 0 && scrolled < 500)
        {
            Step();
            ++scrolled;
        }
        EXPECT_EQ(scrolled, ticks) << speed;
        const float expected = ticks == 1 ? 230.0f : 240.0f;
        EXPECT_NEAR(ai->GetX(), expected, 0.01f) << speed;
        float saved = 0;
        CBroker::Instance()->GetFloatSubParameter("Game\\Buildings\\fLastPosition", saved);
        EXPECT_NEAR(saved, expected, 0.01f);
        map->Kill();
        Step();
    }
}

// Fades shorter than two ticks end instead of dividing by zero or never reaching the map's
// interactive state; tooltip fades of no time are instant.
TEST_F(WorldMapTest, FadesOfNoTimeEnd)
{
    CBroker::Instance()->SetIntSubParameter("Game\\Buildings\\iJustUnlocked", 1);
    CAIZAxisDialog* ai = MakeMap(Key("fBuildingFadeinTime", "0") + Key("fButtonFadeinTime", "0.01") +
                                 Key("fTTFadeInTime", "0") + Key("fTTFadeOutTime", "0"));
    EXPECT_EQ(ai->m_iTTFadeInStep, 255);
    EXPECT_EQ(ai->m_iTTFadeOutStep, 255);
    RunUntilState(ai, 3, 20);
    EXPECT_EQ(ai->m_iState, 3);
    EXPECT_EQ(BuildingEntity(1)->GetAlpha(), 255);
}

TEST_F(WorldMapTest, ADoubleClickOnAnUnlockedBuildingStartsAfterItOnlyWithNoGameToContinue)
{
    for (int i = 1; i <= kBuildings; ++i)
        Unlock(i);
    CAIZAxisDialog* ai = MakeMap(Key("fMoveMargins", "0"));
    RunUntilState(ai, 3);
    Step();
    // Building 2 stands at 620..700 on the screen: the map is at 320.
    struct Case
    {
        float x;
        int lives; // -2: missing
        bool starts;
    };
    const Case cases[] = {{630.0f, -2, true}, {630.0f, -1, true}, {630.0f, 0, false}, {330.0f, 3, false}};
    for (const Case& c : cases)
    {
        if (c.lives == -2)
            CBroker::Instance()->SetIntSubParameter("Game\\iLives", -1);
        else
            CBroker::Instance()->SetIntSubParameter("Game\\iLives", c.lives);
        CAIStartGameDialog::SetPendingMapLevel(0);
        Game()->m_iLevel = 1;
        MoveMouse(c.x, 250);
        Step(); // hovered
        CMessagesBroker::Instance()->m_PendingMessages.clear();
        Click(c.x, 250);
        Click(c.x, 250);
        bool posted = false;
        for (const auto& message : CMessagesBroker::Instance()->m_PendingMessages)
            posted = posted || message.m_Argument == "HelpStart\\Ok";
        EXPECT_EQ(posted, c.starts) << c.x << " " << c.lives;
        EXPECT_EQ(Game()->m_iLevel, c.starts ? 11 : 1);
        EXPECT_EQ(CAIStartGameDialog::GetPendingMapLevel(), c.starts ? 11 : 0);
        Run(20);
    }
    // The last building starts nothing, whatever the lives.
    map->m_mLocal.m[3][0] = -300.0f;
    CBroker::Instance()->SetIntSubParameter("Game\\iLives", -1);
    MoveMouse(330, 250);
    Step();
    Step();
    EXPECT_EQ(ai->m_iHovered, 3);
    CMessagesBroker::Instance()->m_PendingMessages.clear();
    Click(330, 250);
    Click(330, 250);
    EXPECT_TRUE(CMessagesBroker::Instance()->m_PendingMessages.empty());
    EXPECT_GE(Plays("Building03"), 1) << "a click still plays the building's sound";
    CAIStartGameDialog::SetPendingMapLevel(0);
}

// Holding the mouse at a screen edge, between the top and bottom margins, scrolls the map to
// bring that side's buildings in, within its range and with the scroll sound; each arrow shows
// while there is more to see on its side.
TEST_F(WorldMapTest, TheMouseAtAnEdgeScrollsTheMapAndTheArrowsShowWhereMoreLies)
{
    for (const char* id : {"ZAxis\\ArrowLeft", "ZAxis\\ArrowRight"})
        Manager()->CreateEntityFromFile(
            EntityFile(std::string(id).substr(6) + ".xml", "Arrow",
                       Key("bTextLabel", "true") + AIList(AI("CAIStatic", Key("sID", id)), "CAINoPhysics")));
    CBroker::Instance()->SetFloatSubParameter("Game\\Buildings\\fLastPosition", 300.0f);
    CAIZAxisDialog* ai = MakeMap(Key("fMoveSpeed", "600") + Key("sBackScrollSound", "Scroll"));
    MoveMouse(320, 250);
    RunUntilState(ai, 3);
    Step();
    EXPECT_FLOAT_EQ(ai->GetX(), 300.0f);
    EXPECT_TRUE(IsControlVisible("ZAxis\\ArrowLeft"));
    EXPECT_TRUE(IsControlVisible("ZAxis\\ArrowRight"));
    EXPECT_EQ(Plays("Scroll"), 0);
    struct Move
    {
        float x, y;
        float mapX; // after the step
        bool left, right;
    };
    const Move moves[] = {
        {10, 250, 310, true, true},  // the left edge: the map moves right
        {10, 250, 320, false, true}, // to the end of its range
        {10, 250, 320, false, true}, // and no further
        {630, 250, 310, true, true}, // the right edge: back to the left
        {630, 99, 310, true, true},  // above the top margin
        {630, 381, 310, true, true}, // below the bottom margin
        {330, 250, 310, true, true}, // inside the edges
    };
    for (const Move& m : moves)
    {
        MoveMouse(m.x, m.y);
        Step();
        EXPECT_FLOAT_EQ(ai->GetX(), m.mapX) << m.x << "," << m.y;
        EXPECT_EQ(IsControlVisible("ZAxis\\ArrowLeft"), m.left) << m.x << "," << m.y;
        EXPECT_EQ(IsControlVisible("ZAxis\\ArrowRight"), m.right) << m.x << "," << m.y;
    }
    EXPECT_EQ(Plays("Scroll"), 1) << "the sound runs on while the map scrolls";
    float saved = 0;
    CBroker::Instance()->GetFloatSubParameter("Game\\Buildings\\fLastPosition", saved);
    EXPECT_FLOAT_EQ(saved, 310.0f);
    map->m_mLocal.m[3][0] = -320.0f; // the other end of the range
    Step();
    EXPECT_TRUE(IsControlVisible("ZAxis\\ArrowLeft"));
    EXPECT_FALSE(IsControlVisible("ZAxis\\ArrowRight"));
}

// Resting on a building highlights it and, after the show delay, brings its tooltip, which fades
// in; once the mouse has left, the tooltip stays for its visible time, then fades out and goes.
TEST_F(WorldMapTest, AHoveredBuildingShowsItsTooltipAfterTheDelayAndLosesItAfterLeaving)
{
    for (int i = 1; i <= kBuildings; ++i)
        Unlock(i);
    CAIZAxisDialog* ai =
        MakeMap(Key("fMoveMargins", "0") + Key("fTTShowDelay", "0.05") + Key("fTTFadeInTime", "0.05") +
                Key("fTTFadeOutTime", "0.05") + Key("fTTVisibleTime", "0.05"));
    MoveMouse(100, 250); // over no building
    RunUntilState(ai, 3);
    Step();
    const CEntity* selection = BuildingEntity(1)->FindChild("Selection");
    MoveMouse(330, 250); // building 1 stands at 320..400
    Step();
    EXPECT_EQ(ai->m_iHovered, 1);
    EXPECT_TRUE(selection->m_bVisible);
    EXPECT_EQ(CountEntities("ZAxis ToolTip 01"), 0) << "not before the delay";
    Run(2);
    ASSERT_EQ(CountEntities("ZAxis ToolTip 01"), 1);
    const CEntity* tip = map->FindChild("ZAxis ToolTip 01");
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->GetAlpha(), 0);
    Step();
    EXPECT_EQ(tip->GetAlpha(), 85);
    Run(2);
    EXPECT_EQ(tip->GetAlpha(), 255);
    MoveMouse(100, 250);
    Run(3);
    EXPECT_EQ(ai->m_iHovered, -1);
    EXPECT_FALSE(selection->m_bVisible);
    EXPECT_EQ(tip->GetAlpha(), 255) << "for its visible time";
    Run(2);
    EXPECT_EQ(tip->GetAlpha(), 85);
    Step();
    EXPECT_EQ(CountEntities("ZAxis ToolTip 01"), 0);
}

// While the welcome page is up, the highlight walks over the buildings, locked ones included, for
// the show time each, and the round repeats; with the page gone no building stays highlighted.
TEST_F(WorldMapTest, TheWelcomeTourWalksTheHighlightOverTheBuildings)
{
    CAIZAxisDialog* ai =
        MakeMap(Key("iWelcomeBuildingShowTime", "4") + Key("iWelcomeBuildingsTotalTime", "15"));
    RunUntilState(ai, 3);
    Frontend()->m_sCurrentDialogID = "Welcome";
    std::vector<int> hovered;
    for (int i = 0; i < 18; ++i)
    {
        Step();
        hovered.push_back(ai->m_iHovered);
        if (ai->m_iHovered > 0)
        {
            const CEntity* selection = BuildingEntity(ai->m_iHovered)->FindChild("Selection");
            EXPECT_TRUE(selection->m_bEffectivelyVisible)
                << "building " << ai->m_iHovered << ", locked and hidden";
        }
    }
    EXPECT_EQ(hovered, (std::vector<int>{0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, -1, 0, 1}));
    Frontend()->m_sCurrentDialogID = "Main";
    Step();
    EXPECT_EQ(ai->m_iHovered, -1);
    for (int i = 1; i <= kBuildings; ++i)
        EXPECT_FALSE(BuildingEntity(i)->FindChild("Selection")->m_bVisible) << i;
}

TEST_F(WorldMapTest, ATooltipAtTheScreensEdgeIsMovedInWholeAndFollowsItsBuildingBackAsTheMapScrolls)
{
    // Building 1's tooltip, 176 wide, stands over the building's left edge (map x 0).
    EntityFile("tip1.xml", "ZAxis ToolTip 01",
               "<Model FileName=\"Plain.xml\"/>" + Key("p3Position", "0,150,0") + AIList("", "CAINoPhysics"));
    Unlock(1);
    CBroker::Instance()->SetFloatSubParameter("Game\\Buildings\\fLastPosition", 20.0f);
    CAIZAxisDialog* ai = MakeMap(Key("fMoveSpeed", "600") + Key("fTTVisibleTime", "10"));
    RunUntilState(ai, 3);
    MoveMouse(50, 250);
    Step(); // hovered
    Click(50, 250);
    CEntity* tip = map->FindChild("ZAxis ToolTip 01");
    ASSERT_NE(tip, nullptr);
    tip->m_ModelBox = {{-88, -35, 0}, {88, 35, 0}};
    Step();
    // At screen x 20 it would be cut by 68: it stands whole at 88.
    EXPECT_FLOAT_EQ(tip->m_mWorld.m[3][0], 88.0f);
    EXPECT_FLOAT_EQ(tip->m_mLocal.m[3][0], 68.0f);
    EXPECT_FLOAT_EQ(tip->m_mLocal.m[3][1], 150.0f);

    // The map scrolls right, 10 a tick: once the building has room the tooltip is back over it.
    MoveMouse(10, 250);
    Run(12);
    EXPECT_GT(ai->GetX(), 88.0f);
    EXPECT_FLOAT_EQ(tip->m_mLocal.m[3][0], 0.0f);
    EXPECT_FLOAT_EQ(tip->m_mWorld.m[3][0], ai->GetX());
}

TEST_F(WorldMapTest, ContinueLeavesThroughTheFade)
{
    CAIZAxisDialog* ai = MakeMap();
    RunUntilState(ai, 3);
    Button("Continue");
    EXPECT_EQ(map->FindChild("FadeOut Screen") != nullptr, true);
    Run(4);
    EXPECT_FALSE(MapAlive());
}

TEST_F(WorldMapTest, TheMusicSinksUnderTheVictoryMusicAndRisesAfterwards)
{
    CAIZAxisDialog* ai = MakeMap(Key("fMixVolumeBase", "20") + Key("fCrossFadeOutSpeed", "10") +
                                 Key("fCrossFadeInSpeed", "25"));
    Run(6);
    EXPECT_FLOAT_EQ(ai->m_fMusicLevel, 1.0f);
    ASSERT_NE(CAIVictoryDialog::s_pPlayVictoryMusic, nullptr);
    CAIVictoryDialog::s_pPlayVictoryMusic();
    EXPECT_EQ(Plays("Victory Music"), 1);
    Step();
    EXPECT_NEAR(ai->m_fMusicLevel, 0.9f, 1e-5);
    Run(20);
    EXPECT_NEAR(ai->m_fMusicLevel, 0.2f, 1e-5) << "never below the base";
    ai->m_BuildingChannel.Stop();
    Step();
    EXPECT_NEAR(ai->m_fMusicLevel, 0.45f, 1e-5);
    Run(5);
    EXPECT_FLOAT_EQ(ai->m_fMusicLevel, 1.0f);
    map->Kill();
    Step();
    EXPECT_EQ(CAIVictoryDialog::s_pPlayVictoryMusic, nullptr);
}
