// The intro screens' timing and skipping, the intro dialog over screen entities, the picture
// list of the external intro and the frontend starter.
#include "frontend/external_intro_dialog.h"
#include "frontend/frontend_starter.h"
#include "frontend/intro_dialog.h"
#include "frontend/intro_screen_timing.h"
#include "media/media_behaviours.h"
#include "render/d3d_file.h"
#include "render/d3d_mesh.h"
#include "render/model.h"
#include "render/texture_cache.h"
#include "tests/frontend/frontend_fixture.h"
#include "tests/support/video_fixture.h"

#include <chrono>
#include <thread>

#include <vector>

namespace
{

TEST(IntroScreenTiming, DefaultsFadeInHoldFadeOutAndEnd)
{
    const CIntroScreenTiming timing;
    std::vector<int> levels;
    for (int t = 0; t <= 51; ++t)
        levels.push_back(timing.Level(t, false));
    const std::vector<int> expected = {
        0,   25,  51,  76,  102, 127, 153, 178, 204, 229,                               // fading in
        255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, // held
        255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,           //
        255, 229, 204, 178, 153, 127, 102, 76,  51,  25,                                // fading out
        -1,  -1};
    EXPECT_EQ(levels, expected);
    // The external intro ends one tick later.
    EXPECT_EQ(timing.Level(50, true), 0);
    EXPECT_EQ(timing.Level(51, true), -1);
}

TEST(IntroScreenTiming, AKeyShortensTheScreen)
{
    CIntroScreenTiming timing;
    struct Case
    {
        int blank, t;
        bool video;
        int after;
    };
    const Case cases[] = {
        {0, 4, false, 46},  // fading in: the fade-out point of the same level
        {0, 20, false, 40}, // held: the fade-out starts
        {0, 45, false, 45}, // fading out: nothing
        {0, 20, true, 50},  // a video plays: the screen ends
        {20, 5, false, 70}, // blank: the screen ends
        {20, 25, false, 65},
    };
    for (const Case& c : cases)
    {
        timing.m_iBlankDelay = c.blank;
        EXPECT_EQ(timing.Skip(c.t, c.video), c.after) << c.blank << " " << c.t;
    }
    timing.m_iBlankDelay = 0;
    EXPECT_EQ(timing.Level(4, false), timing.Level(46, false));
    timing.m_iBlankDelay = 20;
    EXPECT_EQ(timing.Level(70, false), -1);
}

class IntroTest : public FrontendTest
{
  public:
    // The intro entity with its keys, and screens made of text labels (given alpha).
    CAIIntroDialog* Intro(const std::string& keys)
    {
        intro = Create("Intro", "CAIIntroDialog", Key("sID", "Intro") + keys);
        return intro ? static_cast<CAIIntroDialog*>(intro->m_PrefixAIs.at(0)) : nullptr;
    }
    void Screen(const std::string& file, const std::string& extra = "")
    {
        EntityFile(file, file, Key("bTextLabel", "true") + (extra.empty() ? AIList("") : extra));
    }
    std::vector<CMessagesBroker::tMessage> Pending() const
    {
        const auto& list = CMessagesBroker::Instance()->m_PendingMessages;
        return {list.begin(), list.end()};
    }
    CEntity* intro = nullptr;
};

TEST_F(IntroTest, ScreensFollowOneAnotherAndTheIntroEndsWithTheNextScene)
{
    Screen("One.xml");
    Screen("Two.xml");
    CAIIntroDialog* dialog =
        Intro("<sScreen Value=\"One.xml\"/><SSCREEN Value=\"Missing.xml\"/><sScreen Value=\"Two.xml\"/>" +
              Key("iScreenDelay", "2") + Key("iFadeTime", "2") + Key("sSceneToStart", "Menu.xml"));
    ASSERT_TRUE(dialog);
    ASSERT_EQ(dialog->m_Screens.size(), 3u);
    EXPECT_EQ(dialog->m_Screens[0], "z:\\entities\\One.xml");
    EXPECT_EQ(dialog->m_Timing.m_iScreenDelay, 2);
    EXPECT_EQ(dialog->m_Timing.m_iBlankDelay, 0);

    // Ticks 1-6 show One (0, 127, 255, 255, 255, 127), tick 7 deletes it, tick 8 passes over
    // the missing file to Two, tick 15 ends the intro.
    const std::vector<int> levels = {0, 127, 255, 255, 255, 127};
    for (int k = 1; k <= 6; ++k)
    {
        Tick();
        CEntity* one = Manager()->FindEntityByName("One.xml");
        ASSERT_TRUE(one) << k;
        EXPECT_EQ(one->GetAlpha(), levels[k - 1]) << k;
        EXPECT_TRUE(one->m_bVisible);
    }
    Tick();
    EXPECT_EQ(Manager()->FindEntityByName("One.xml"), nullptr);
    EXPECT_EQ(Manager()->FindEntityByName("Two.xml"), nullptr);
    Tick();
    ASSERT_NE(Manager()->FindEntityByName("Two.xml"), nullptr);
    EXPECT_EQ(dialog->m_iScreenIndex, 2);
    for (int k = 9; k <= 14; ++k)
        Tick();
    EXPECT_EQ(Manager()->FindEntityByName("Two.xml"), nullptr);
    EXPECT_TRUE(Pending().empty());
    const std::int32_t introID = intro->m_iID;
    Tick();
    const auto pending = Pending();
    ASSERT_EQ(pending.size(), 2u);
    EXPECT_EQ(pending[0].m_Type, MT_ResetScene);
    EXPECT_EQ(pending[0].m_Argument, "");
    EXPECT_EQ(pending[1].m_Type, MT_LoadScene);
    EXPECT_EQ(pending[1].m_Argument, "Menu.xml");
    EXPECT_FALSE(Manager()->ContainsEntityID(introID));
    EXPECT_TRUE(Frontend()->m_Dialogs.empty());
}

TEST_F(IntroTest, AScreenThatKillsItselfIsFollowedOneTickLater)
{
    Screen("Killer.xml", AIList(AI("CAITestKill", Key("iTick", "3"))));
    Screen("Two.xml");
    Intro("<sScreen Value=\"Killer.xml\"/><sScreen Value=\"Two.xml\"/>");
    for (int k = 1; k <= 4; ++k)
        Tick(); // the killer's third tick is tick 4
    EXPECT_EQ(Manager()->FindEntityByName("Killer.xml"), nullptr);
    Tick();
    EXPECT_EQ(Manager()->FindEntityByName("Two.xml"), nullptr);
    Tick();
    EXPECT_NE(Manager()->FindEntityByName("Two.xml"), nullptr);
}

TEST_F(IntroTest, AFilmScreenIsFollowedOneTickAfterTheFilmEndsOrAtOnceOnAKey)
{
    RegisterMediaBehaviours();
    WriteTestVideo(exe.Path() / "Film.avi", 6, 30);
    Screen("Film.xml", AIList(AI("CAIPlayVideoFile", Key("sFileName", "..\\Film.avi"))));
    Screen("Two.xml");
    Intro("<sScreen Value=\"Film.xml\"/><sScreen Value=\"Two.xml\"/>" + Key("iScreenDelay", "6000"));
    Tick();
    ASSERT_NE(Manager()->FindEntityByName("Film.xml"), nullptr);
    EXPECT_TRUE(frame.m_bVideoPlaying);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (Manager()->FindEntityByName("Film.xml") && std::chrono::steady_clock::now() < until)
    {
        Tick();
        std::this_thread::sleep_for(std::chrono::milliseconds(4));
    }
    EXPECT_EQ(Manager()->FindEntityByName("Film.xml"), nullptr); // the film ended and killed it
    EXPECT_FALSE(frame.m_bVideoPlaying);
    Tick();
    EXPECT_EQ(Manager()->FindEntityByName("Two.xml"), nullptr);
    Tick();
    EXPECT_NE(Manager()->FindEntityByName("Two.xml"), nullptr);
}

TEST_F(IntroTest, AKeyWhileAFilmPlaysEndsItsScreenAndTheFilm)
{
    RegisterMediaBehaviours();
    WriteTestVideo(exe.Path() / "Film.avi", 300, 30);
    Screen("Long.xml",
           AIList(AI("CAIPlayVideoFile", Key("sFileName", "..\\Film.avi") + Key("bDieOnFinish", "false"))));
    Intro("<sScreen Value=\"Long.xml\"/>" + Key("iScreenDelay", "6000"));
    Tick();
    ASSERT_TRUE(frame.m_bVideoPlaying);
    CInputManager::Instance()->GetKeyboard()->SetKeyMessage();
    Step();
    Step();
    EXPECT_EQ(Manager()->FindEntityByName("Long.xml"), nullptr);
    EXPECT_FALSE(frame.m_bVideoPlaying);
}

TEST_F(IntroTest, AKeyPressMovesTheScreenOn)
{
    Screen("One.xml");
    CAIIntroDialog* dialog = Intro("<sScreen Value=\"One.xml\"/>");
    for (int k = 1; k <= 21; ++k)
        Tick();
    ASSERT_EQ(dialog->m_iScreenTicks, 20);
    CInputManager::Instance()->GetKeyboard()->SetKeyMessage();
    Step(); // t 21, then the key: the fade-out starts
    EXPECT_EQ(dialog->m_iScreenTicks, 40);
    Step();
    EXPECT_EQ(Manager()->FindEntityByName("One.xml")->GetAlpha(), 229);
}

TEST_F(IntroTest, ABlankDelayIsSkippedWholeAndAFadeTimeBelowOneBecomesOne)
{
    Screen("One.xml");
    CAIIntroDialog* dialog =
        Intro("<sScreen Value=\"One.xml\"/>" + Key("iBlankDelay", "20") + Key("iFadeTime", "0"));
    EXPECT_EQ(dialog->m_Timing.m_iFadeTime, 1);
    EXPECT_EQ(log.Count("Warning: iFadeTime 0 is below 1, 1 is used."), 1) << log.Text();
    for (int k = 1; k <= 6; ++k)
        Tick();
    EXPECT_EQ(Manager()->FindEntityByName("One.xml")->GetAlpha(), 0);
    CInputManager::Instance()->GetKeyboard()->SetKeyMessage();
    Step();
    EXPECT_NE(Manager()->FindEntityByName("One.xml"), nullptr);
    Step(); // the screen ends in the next tick
    EXPECT_EQ(Manager()->FindEntityByName("One.xml"), nullptr);
}

TEST_F(IntroTest, AnIntroWithNoScreenThatLoadsEndsInItsFirstTick)
{
    Intro("<sScreen Value=\"Missing.xml\"/>");
    Tick();
    ASSERT_EQ(Pending().size(), 2u);
    EXPECT_EQ(Pending()[1].m_Argument, "StartUp.xml");
}

TEST_F(IntroTest, TheExternalIntroReadsItsPicturesUpToTheFirstMissingNumber)
{
    exe.WriteFile("Intro/Pictures.ini",
                  "; the pictures\r\n[images]\r\nImage0 = \"Logo.png\"\r\nImage2=Late.png\r\n");
    CEntity* entity = Create("External", "CAIExternalIntroDialog",
                             Key("sID", "External") + Key("sIniPath", "..\\Intro\\Pictures.ini"));
    auto* dialog = static_cast<CAIExternalIntroDialog*>(entity->m_PrefixAIs.at(0));
    EXPECT_EQ(dialog->m_Pictures, std::vector<std::string>{"z:\\Intro\\Logo.png"});
    EXPECT_EQ(dialog->m_sSceneToStart, "StartUp.xml");

    // Without a model to show the pictures on, it ends in its first tick.
    const std::int32_t id = entity->m_iID;
    Tick();
    EXPECT_EQ(Pending().size(), 2u);
    EXPECT_FALSE(Manager()->ContainsEntityID(id));

    CEntity* none =
        Create("NoIni", "CAIExternalIntroDialog", Key("sID", "NoIni") + Key("sIniPath", "Missing.ini"));
    EXPECT_TRUE(static_cast<CAIExternalIntroDialog*>(none->m_PrefixAIs.at(0))->m_Pictures.empty());
}

TEST_F(IntroTest, TheExternalIntroShowsEachPictureOnItsModelFadedFromBlack)
{
    exe.WriteFile("Models/Quad.x",
                  "xof 0302txt 0032\nMesh Quad { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;;\n"
                  " MeshMaterialList { 1; 1; 0;; Material { 1;1;1;1;; 5; 0;0;0;; 0;0;0;; } } }\n");
    exe.WriteFile("Intro/A.tga", TgaImage(1, 1, {0xFFFF0000}, true));
    exe.WriteFile("Intro/B.tga", TgaImage(1, 1, {0xFF0000FF}, true));
    exe.WriteFile("Intro/Pictures.ini", "[Images]\nImage0=A.tga\nImage1=Missing.tga\nImage2=B.tga\n");
    const std::string file =
        EntityFile("External.xml", "External",
                   "<Model FileName=\"Quad.x\"/>" +
                       AIList(AI("CAIExternalIntroDialog", Key("sID", "External") +
                                                               Key("sIniPath", "..\\Intro\\Pictures.ini") +
                                                               Key("sSceneToStart", "Menu.xml"))));
    CEntity* entity = Manager()->CreateEntityFromFile(file);
    ASSERT_TRUE(entity && entity->m_pModel && entity->m_pModel->m_pMesh);
    auto* dialog = static_cast<CAIExternalIntroDialog*>(entity->m_PrefixAIs.at(0));
    ASSERT_EQ(dialog->m_Pictures.size(), 3u);
    const auto texture = [&] { return entity->m_pModel->m_pMesh->m_pMesh->m_Textures.at(0); };
    const auto textureName = [&] { return CTextureCache::Instance()->GetTextureName(texture()); };

    // Step k shows t = k - 1: black at 0, full at 10 to 39, grey on the way out, the end at 51.
    const struct
    {
        int step;
        std::uint32_t colour;
    } expected[] = {{1, 0xFF000000},  {2, 0xFF191919},  {11, 0xFFFFFFFF},
                    {41, 0xFFFFFFFF}, {42, 0xFFE5E5E5}, {51, 0xFF000000}};
    int step = 0;
    for (const auto& e : expected)
    {
        while (step < e.step)
        {
            Tick();
            ++step;
        }
        EXPECT_EQ(entity->m_pModel->m_dwTextureFactor, e.colour) << e.step;
        EXPECT_EQ(textureName(), "z:\\intro\\a.tga");
    }
    Tick(); // step 52: the picture ends
    EXPECT_TRUE(dialog->m_bNextPictureWanted);
    Tick(); // the missing picture is passed over
    EXPECT_EQ(textureName(), "z:\\intro\\b.tga");
    EXPECT_EQ(dialog->m_iPictureIndex, 2);
    EXPECT_EQ(entity->m_pModel->m_dwTextureFactor, 0xFF000000u);

    // A key while it is held moves it to its fade-out.
    for (int k = 0; k < 20; ++k)
        Tick();
    CInputManager::Instance()->GetKeyboard()->SetKeyMessage();
    Step();
    EXPECT_EQ(dialog->m_iPictureTicks, 40);
    EXPECT_TRUE(Pending().empty());
}

TEST_F(IntroTest, TheStarterOpensTheFirstOrNamedDialogAndPostsItsMessagesOnce)
{
    struct Case
    {
        std::string keys;
        const char* fadingIn;
    };
    const Case cases[] = {
        {"", "A"},
        {Key("sStartDialogID", "B") + Key("bDieOnFinish", "true"), "B"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.fadingIn);
        ResetServices();
        CFrontendManager::DestroyInstance();
        Dialog("A");
        Dialog("B");
        CEntity* starter =
            Create("Starter", "CAIFrontendStarter",
                   c.keys + "<sMessage Value=\"MusicStart(Menu)\"/><sMessage Value=\"ClearLevel\"/>");
        const std::int32_t id = starter->m_iID;
        Tick();
        EXPECT_TRUE(Frontend()->m_bStarted);
        EXPECT_EQ(Frontend()->m_sFadeInDialogID, c.fadingIn);
        ASSERT_EQ(Pending().size(), 2u);
        EXPECT_EQ(Pending()[0].m_Type, MT_MusicStart);
        EXPECT_EQ(Pending()[1].m_Type, MT_ClearLevel);
        Tick();
        EXPECT_EQ(Pending().size(), 1u); // not posted again
        EXPECT_EQ(Manager()->ContainsEntityID(id), c.keys.empty());
    }

    // With a dialog already current, the starter only shows the cursor and posts.
    ResetServices();
    CFrontendManager::DestroyInstance();
    Dialog("A");
    Frontend()->ActivateDialog("A");
    Create("Starter", "CAIFrontendStarter", Key("sStartDialogID", "B"));
    Tick();
    EXPECT_FALSE(Frontend()->m_bFading);
    EXPECT_EQ(Frontend()->m_sCurrentDialogID, "A");
}

} // namespace
