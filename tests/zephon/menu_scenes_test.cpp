// The game's first scenes end to end: the real application object over the GL device under the
// headless video driver, with the built pack and localisation beside it, runs its own loop from
// the intro to the main menu. Keys shorten both intro screens, a click on "Help" opens the rules
// page (its lines, film and button on its panel, clear of each other, and what each bonus does
// told), Escape comes back, a quick
// click on "Quit" (down for one poll only) ends the loop with exit code 0, and the run's log
// names no missing entity, font, texture, sound, control or dialog.
// A first start asks for the player's name, welcomes the first player (the map behind the
// welcome lights its twenty buildings in turn) and greets them in the menu, where Play and the
// new-game help's Start post the messages that load the game scene at level 1, and the player is
// saved; a run that finds a player greets them in the menu, the only dialog shown. In the game scene the
// HUD's controls are there under their IDs, and a click on the hammer's button, once charged, arms it: the
// game cursor shows the hammer. A double click on the new-player form's Ok for a name that exists answers the
// question that follows with No. Publish with no score server listening leaves the score to publish
// and says on the page that it could not be sent.
#include "app/input/input_manager.h"
#include "core/broker.h"
#include "entities/entity_manager.h"
#include "frontend/dialog.h"
#include "frontend/edit_box.h"
#include "frontend/frontend_control.h"
#include "frontend/frontend_manager.h"
#include "frontend/mouse_abs.h"
#include "game/field/ai_game_logic.h"
#include "game/map/ai_zaxis_dialog.h"
#include "game/progress/game_game_manager.h"
#include "game/progress/read_ranges.h"
#include "game/progress/score_server.h"
#include "platform/window.h"
#include "render/deferral_buffer.h"
#include "render/draw_queue.h"
#include "render/light_manager.h"
#include "tests/zephon/program_run.h"
#include "tests/entities/entity_fixture.h"
#include "tests/support/fake_input_backend.h"
#include "tests/support/loopback_http_server.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace
{

using namespace program_run;

class MenuScenesTest : public ProgramRunTest
{
};

// Whether an entity or one of its children draws anything: a picture or a text, shown.
bool MenuEntityShowsSomething(const CEntity* entity)
{
    if (!entity || !entity->m_bEffectivelyVisible)
        return false;
    if (entity->m_pModel || (entity->m_bTextLabel && !entity->m_sText.empty()))
        return true;
    for (const CEntity* child = entity->GetFirstChild(); child; child = child->GetNextSibling())
        if (MenuEntityShowsSomething(child))
            return true;
    return false;
}

TEST_F(MenuScenesTest, KeysShortenTheIntroHelpOpensAndClosesAndQuitEndsTheProgram)
{
    KnownPlayer("Tester");
    g_Clock = 1'000'000;
    g_Drift = 0;
    SetAppTimerClock(TestCounter, kClockFrequency);
    std::vector<std::string> boxes;
    plat::SetMessageBoxHook([&](const std::string&, const std::string& text, plat::MessageBoxIcon)
                            { boxes.push_back(text); });

    // Wall-clock times for the record (the loop's own clock is the test's): start to the intro's
    // first drawn frame, and to the menu with the intro shortened.
    const auto started = std::chrono::steady_clock::now();
    auto msSinceStart = [&]
    {
        return static_cast<int>(
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count());
    };
    int firstIntroFrameMs = -1, menuMs = -1;
    auto game = std::make_unique<ProbeGame>();
    game->m_Platform.sleep = [](int ms, float) { g_Clock += ms * (kClockFrequency / 1000); };
    ASSERT_EQ(game->Create(), 0);
    ASSERT_NE(game->m_pd3dDevice, nullptr);
    // Scripted input: a keyboard and mouse the test holds, and a pointer over a detached window.
    auto backend = std::make_unique<FakeInputBackend>();
    FakeInputBackend* input = backend.get();
    CInputManager::Instance()->Init(std::move(backend), game->m_hWnd);
    pointer->SetWindowRect({0, 0, 800, 600});
    pointer->SetBackBufferSize(800, 600);
    CAIMouseAbs::s_pWindow = pointer.get();
    PointAt(600, 20); // over no button

    enum Phase
    {
        WaitFilm,
        WaitPresents,
        WaitTitle,
        WaitMain,
        HoverHelp,
        WaitHelp,
        WaitMainAgain,
        HoverQuit,
        Done
    };
    Phase phase = WaitFilm;
    int presentsTick = 0, titleTick = 0, mainTick = 0, helpClickTick = 0, phaseTick = 0;
    bool sawFilm = false, sawPresents = false, sawTitle = false, hoveredHelp = false;
    std::vector<std::string> helpLayout{"the rules page was not seen"};
    constexpr int kTickLimit = 1500;
    auto next = [&](Phase p, int tick)
    {
        phase = p;
        phaseTick = tick;
    };
    game->onTick = [&](int tick)
    {
        input->Release(kSpace);
        input->Release(kEscape);
        input->mouse.rgbButtons[0] = 0;
        if (tick > kTickLimit)
        {
            CMessagesBroker::Instance()->Post("ExitApplication");
            return;
        }
        if (firstIntroFrameMs < 0 && Exists("IntroBlack"))
            firstIntroFrameMs = msSinceStart(); // the intro's scene is in; its frame follows this step
        switch (phase)
        {
        case WaitFilm:
            // The intro film plays first; a key ends it (and its screen) at once. The film runs
            // on the wall clock, the loop on the test's: on a loaded machine ten slow ticks can
            // outlast its 2.5 seconds, so the key goes at the first tick that finds it.
            if (Exists("IntroVideo") && tick >= 1)
            {
                sawFilm = true;
                PressSpace(*game, *input);
                next(WaitPresents, tick);
            }
            break;
        case WaitPresents:
            if (Exists("IntroPresents") && tick > phaseTick + 20)
            {
                sawPresents = true;
                presentsTick = tick;
                PressSpace(*game, *input);
                next(WaitTitle, tick);
            }
            break;
        case WaitTitle:
            if (Exists("IntroTitle") && !Exists("IntroPresents") && tick > presentsTick + 20)
            {
                sawTitle = true;
                titleTick = tick;
                PressSpace(*game, *input);
                next(WaitMain, tick);
            }
            break;
        case WaitMain:
            if (CurrentDialog() == "Main")
            {
                mainTick = tick;
                menuMs = msSinceStart();
                PointAt(320, 322); // the "Help" button
                next(HoverHelp, tick);
            }
            break;
        case HoverHelp:
            if (tick == phaseTick + 3)
            {
                // The cursor shows the hand the button asks for.
                const CEntity* hand = enEntityManager::Instance()->FindEntityByName("Hand");
                const CEntity* arrow = enEntityManager::Instance()->FindEntityByName("Arrow");
                hoveredHelp = hand && arrow && hand->m_bVisible && !arrow->m_bVisible;
            }
            if (tick >= phaseTick + 4 && tick < phaseTick + 7)
                input->mouse.rgbButtons[0] = 0x80; // held for three steps, let go on the fourth
            if (tick == phaseTick + 7)
            {
                helpClickTick = tick;
                next(WaitHelp, tick);
            }
            break;
        case WaitHelp:
            if (CurrentDialog() == "Help")
            {
                const CEntity* page = enEntityManager::Instance()->FindEntityByName("HelpDialog");
                helpLayout = PageLayoutFaults(page);
                for (const std::string& fault : BonusesUntold(page))
                    helpLayout.push_back(fault);
                input->Press(kEscape);
                next(WaitMainAgain, tick);
            }
            break;
        case WaitMainAgain:
            if (CurrentDialog() == "Main")
            {
                PointAt(320, 426); // the "Quit" button
                next(HoverQuit, tick);
            }
            break;
        case HoverQuit:
            if (tick == phaseTick + 3)
                input->TapButton(0); // a quick click: pressed and let go between two polls
            if (tick == phaseTick + 6)
                next(Done, tick);
            break;
        case Done:
            break;
        }
    };
    g_Drift = 200;
    const int code = game->Run();
    EXPECT_EQ(code, 0);
    RecordProperty("PresentsTick", presentsTick);
    RecordProperty("TitleTick", titleTick);
    RecordProperty("MainTick", mainTick);
    RecordProperty("FirstIntroFrameMs", firstIntroFrameMs);
    RecordProperty("MenuMs", menuMs);
    EXPECT_TRUE(sawFilm);
    EXPECT_TRUE(sawPresents);
    EXPECT_TRUE(sawTitle);
    // The whole intro takes about 400 steps; shortened, the menu comes within 150.
    EXPECT_GT(mainTick, 0);
    EXPECT_LT(mainTick, 150) << "presents " << presentsTick << ", title " << titleTick;
    EXPECT_TRUE(hoveredHelp);
    EXPECT_GT(helpClickTick, 0);
    for (const std::string& fault : helpLayout)
        ADD_FAILURE() << "the rules page: " << fault;
    EXPECT_EQ(phase, Done) << "stopped in phase " << phase;
    EXPECT_LE(game->ticks, phaseTick + 5) << "Quit ends the program within a few steps of its click";
    game.reset();
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    const std::vector<std::string> missing = MissingThings(exe.LogMessages());
    EXPECT_TRUE(missing.empty()) << missing.front();
}

// Whether the buildings lit in turn hold one whole round of the welcome tour: 1 to 20 in order.
bool HasWholeRound(const std::vector<int>& lit)
{
    std::vector<int> round(20);
    for (std::size_t i = 0; i < round.size(); ++i)
        round[i] = static_cast<int>(i) + 1;
    return std::search(lit.begin(), lit.end(), round.begin(), round.end()) != lit.end();
}

TEST_F(MenuScenesTest, AFirstStartAsksTheNameWelcomesThePlayerAndStartsTheGameAtLevelOne)
{
    enum Phase
    {
        WaitNewProfile,
        TypeName,
        PressOk,
        WaitWelcome,
        WaitMain,
        PressPlay,
        WaitHelpStart,
        PressStart,
        WaitLevel,
    };
    Phase phase = WaitNewProfile;
    int phaseTick = 0;
    std::string greeting;
    std::vector<int> toured; // the buildings the welcome tour lit, in order, each once in a row
    int welcomeTick = -1;
    int nameBoxLength = -1;
    bool backShown = true;
    Clicker clicker(*this);
    const RunResult first = RunScript(
        *this,
        [&](ProbeGame& game, FakeInputBackend& input, int tick)
        {
            const std::string dialog = CurrentDialog();
            auto next = [&](Phase p)
            {
                phase = p;
                phaseTick = tick;
            };
            switch (phase)
            {
            case WaitNewProfile:
                if (dialog == "NewProfile" && !CFrontendManager::Instance()->m_bFading)
                    next(TypeName);
                break;
            case TypeName:
                if (tick == phaseTick + 1)
                {
                    if (const auto* box = dynamic_cast<const CAIEditBox*>(
                            CFrontendManager::Instance()->FindControl("NewProfile\\Edit")))
                        nameBoxLength = box->m_iMaxCharacters;
                    // No page to go back to: the disabled Back shows nothing.
                    const CAIFrontendControl* back = CFrontendManager::Instance()->FindControl("NewProfile\\Cancel");
                    backShown = !back || MenuEntityShowsSomething(back->m_pOwner);
                    for (char c : std::string("Zoe"))
                        game.m_hWnd->PostMessage(plat::wm::Char, static_cast<unsigned char>(c), 0);
                }
                if (tick == phaseTick + 3)
                    next(PressOk);
                break;
            case PressOk:
                if (clicker.Click(input, tick, 215, 392))
                    next(WaitWelcome);
                break;
            case WaitWelcome:
                // The map behind the welcome page tours its buildings: one whole round of it is
                // watched before OK.
                if (dialog == "Welcome" && CAIZAxisDialog::s_pInstance)
                {
                    const int lit = CAIZAxisDialog::s_pInstance->m_iHovered;
                    if (lit > 0 && (toured.empty() || toured.back() != lit))
                        toured.push_back(lit);
                    if (welcomeTick < 0)
                        welcomeTick = tick;
                }
                if (dialog == "Welcome" && !CFrontendManager::Instance()->m_bFading && welcomeTick >= 0 &&
                    (HasWholeRound(toured) || tick > welcomeTick + 600) && clicker.Click(input, tick, 320, 392))
                    next(WaitMain);
                break;
            case WaitMain:
                if (dialog == "Main" && !CFrontendManager::Instance()->m_bFading)
                {
                    greeting = Greeting();
                    next(PressPlay);
                }
                break;
            case PressPlay:
                if (clicker.Click(input, tick, 320, 166))
                    next(WaitHelpStart);
                break;
            case WaitHelpStart:
                // No saved game yet: Play goes through the start-game dialog to the new-game help.
                if (dialog == "HelpStart" && !CFrontendManager::Instance()->m_bFading)
                    next(PressStart);
                break;
            case PressStart:
                if (clicker.Click(input, tick, 320, 392))
                    next(WaitLevel);
                break;
            case WaitLevel:
                for (const CMessagesBroker::tMessage& m : CMessagesBroker::Instance()->m_CurrentMessages)
                    if (m.m_Type == MT_LoadLevel)
                        return true;
                return tick > phaseTick + 300;
            }
            return false;
        });
    EXPECT_EQ(first.code, 0);
    EXPECT_EQ(phase, WaitLevel) << "stopped in phase " << phase << " after " << first.ticks << " steps";
    EXPECT_EQ(greeting, "WELCOME,\nZoe !");
    EXPECT_EQ(nameBoxLength, kMaxPlayerNameLength); // names read from files are cut to the same
    EXPECT_FALSE(backShown) << "a first start has no page to go back to";
    EXPECT_TRUE(HasWholeRound(toured)) << "the welcome tour lights every building in turn, twentieth included";
    // The start's messages, in order, among everything else that became current.
    const std::vector<std::string> expected = {
        std::to_string(MT_ResetScene) + ":", std::to_string(MT_FrontendStop) + ":",
        std::to_string(MT_LoadScene) + ":Game.xml", std::to_string(MT_LoadLevel) + ":1,1"};
    auto at = first.messages.begin();
    for (const std::string& message : expected)
    {
        at = std::find(at, first.messages.end(), message);
        EXPECT_NE(at, first.messages.end()) << message;
    }
    // The player was saved for the next run.
    const std::string profiles = userData.ReadFile("Tarvik Games/Zephon Puzzle/Profiles/Profiles.lbm");
    EXPECT_NE(profiles.find("Zoe"), std::string::npos);
}

TEST_F(MenuScenesTest, AnotherRunFindsThePlayerAndGreetsThemInTheMenuAlone)
{
    KnownPlayer("Zoe");
    std::string greeting;
    std::vector<std::string> shown;
    bool publishEnabled = true, noteShown = false;
    Clicker clicker(*this);
    const RunResult run = RunScript(
        *this,
        [&](ProbeGame&, FakeInputBackend& input, int tick)
        {
            if (CFrontendManager::Instance()->m_bFading)
                return false;
            if (CurrentDialog() == "HighScores")
            {
                // No new entry to post: Publish is grey, and a note says why.
                publishEnabled = IsControlEnabled("HighScores\\Publish");
                const CEntity* note = enEntityManager::Instance()->FindEntityByName("PublishNote");
                noteShown = note && note->m_bEffectivelyVisible && !note->m_sText.empty();
                return true;
            }
            if (CurrentDialog() != "Main")
                return false;
            if (greeting.empty())
            {
                greeting = Greeting();
                // Only the menu shows: every other dialog of the scene is hidden.
                for (const CAIDialog* dialog : CFrontendManager::Instance()->m_Dialogs)
                    if (dialog->m_pOwner && dialog->m_pOwner->m_bVisible != (dialog->m_sID == "Main"))
                        shown.push_back(dialog->m_sID);
            }
            clicker.Click(input, tick, 320, 270); // High Scores
            return false;
        });
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(greeting, "WELCOME,\nZoe !");
    EXPECT_TRUE(shown.empty()) << shown.front() << " is shown wrongly";
    EXPECT_FALSE(publishEnabled);
    EXPECT_TRUE(noteShown) << "a grey Publish says why";
}

// Publish with no score server answering: the page says that the score could not be sent and
// can be published later, under its heading, and Publish stays there for another try.
TEST_F(MenuScenesTest, APublishThatCannotBeSentSaysSoOnThePage)
{
    KnownPlayer("Zoe");
    DefaultScoreServer() = {"127.0.0.1", ClosedLoopbackPort(), 2000, 3000};
    bool entered = false, pressed = false;
    std::string failedNote, noteBefore = "<none>";
    bool publishEnabledAfter = false, stillPublishable = false;
    Clicker menuClicker(*this), publishClicker(*this);
    auto shownNote = []
    {
        const CEntity* note = enEntityManager::Instance()->FindEntityByName("PublishLaterNote");
        return note && note->m_bEffectivelyVisible ? note->m_sText : std::string();
    };
    const RunResult run = RunScript(
        *this,
        [&](ProbeGame&, FakeInputBackend& input, int tick)
        {
            if (CFrontendManager::Instance()->m_bFading)
                return false;
            const std::string dialog = CurrentDialog();
            if (dialog == "Main" && !entered)
            {
                // A game that reached level 49 entered the table.
                entered = true;
                CBroker::Instance()->SetIntSubParameter("Game\\Score\\iScore", 7000);
                GetGameManager()->m_iLevel = 49;
                GetGameManager()->AddHighScore();
                GetGameManager()->EnableScorePublishing(true);
            }
            if (dialog == "Main")
                menuClicker.Click(input, tick, 320, 270); // High Scores
            else if (dialog == "HighScores" && !pressed)
            {
                if (noteBefore == "<none>")
                    noteBefore = shownNote();
                pressed = publishClicker.Click(input, tick, 215, 392); // Publish
            }
            else if (dialog == "HighScores")
            {
                failedNote = shownNote();
                publishEnabledAfter = IsControlEnabled("HighScores\\Publish");
                stillPublishable = HasLastHighScore();
                return !failedNote.empty();
            }
            return tick > 1500;
        });
    DefaultScoreServer() = CScoreServer();
    EXPECT_EQ(run.code, 0);
    EXPECT_TRUE(pressed);
    EXPECT_EQ(noteBefore, "") << "nothing is said before a post";
    EXPECT_EQ(failedNote, "Your score could not be sent. It can be published later.");
    EXPECT_TRUE(publishEnabledAfter);
    EXPECT_TRUE(stillPublishable);
    const std::vector<std::string> log = exe.LogMessages();
    EXPECT_TRUE(std::any_of(log.begin(), log.end(),
                            [](const std::string& line) { return line.rfind("PostScore: Failed.", 0) == 0; }));
}

TEST_F(MenuScenesTest, PlayAndStartLoadTheGameSceneWhereLevelOneStartsWithAllItsContent)
{
    KnownPlayer("Zoe");
    enum Phase
    {
        WaitMain,
        PressPlay,
        WaitHelpStart,
        PressStart,
        WaitField,
        Playing,
    };
    Phase phase = WaitMain;
    int phaseTick = 0;
    std::size_t balls = 0;
    int tiles = 0, level = 0;
    std::string levelText, livesText;
    Clicker clicker(*this);
    const RunResult run = RunScript(
        *this,
        [&](ProbeGame&, FakeInputBackend& input, int tick)
        {
            const std::string dialog = CurrentDialog();
            auto next = [&](Phase p)
            {
                phase = p;
                phaseTick = tick;
            };
            switch (phase)
            {
            case WaitMain:
                if (dialog == "Main" && !CFrontendManager::Instance()->m_bFading)
                    next(PressPlay);
                break;
            case PressPlay:
                if (clicker.Click(input, tick, 320, 166))
                    next(WaitHelpStart);
                break;
            case WaitHelpStart:
                if (dialog == "HelpStart" && !CFrontendManager::Instance()->m_bFading)
                    next(PressStart);
                break;
            case PressStart:
                if (clicker.Click(input, tick, 320, 392))
                    next(WaitField);
                break;
            case WaitField:
                if (CAIGameLogic::s_pInstance && !CAIGameLogic::s_pInstance->m_bFirstTick)
                    next(Playing);
                break;
            case Playing:
                // Two seconds of play: the spawn-in ends and the timer runs.
                if (tick < phaseTick + 120)
                    return false;
                if (const CAIGameLogic* logic = CAIGameLogic::s_pInstance)
                {
                    balls = logic->m_Balls.size();
                    tiles = logic->m_iTilesLeft;
                }
                level = GetGameManager()->GetLevelNumber();
                if (const CAIFrontendControl* control = CFrontendManager::Instance()->FindControl("HUD\\Level"))
                    levelText = control->m_pOwner ? control->m_pOwner->m_sText : "";
                if (const CAIFrontendControl* control = CFrontendManager::Instance()->FindControl("HUD\\Lives"))
                    livesText = control->m_pOwner ? control->m_pOwner->m_sText : "";
                return true;
            }
            return false;
        });
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(phase, Playing) << "stopped in phase " << phase << " after " << run.ticks << " steps";
    EXPECT_EQ(level, 1);
    EXPECT_GT(balls, 0u);
    EXPECT_GT(tiles, 0);
    EXPECT_EQ(levelText, "Level 1");
    EXPECT_EQ(livesText, "Lives 3");
    const std::vector<std::string> missing = MissingThings(exe.LogMessages());
    EXPECT_TRUE(missing.empty()) << missing.front();
}

} // namespace

TEST_F(MenuScenesTest, TheGameSceneHasItsHudControlsAndACursorThatShowsTheArmedHammer)
{
    KnownPlayer("Zoe");
    enum Phase
    {
        WaitMain,
        PressPlay,
        WaitHelpStart,
        PressStart,
        WaitField,
        ClickHammer,
        Done,
    };
    Phase phase = WaitMain;
    int phaseTick = 0;
    std::vector<std::string> missingControls;
    std::string hudDialog, hammerSlotState;
    bool arrowFirst = false, hammerShown = false, arrowHidden = false;
    int hammersLeft = -1;
    Clicker clicker(*this);
    // The game cursor moves by the mouse's own movement: the script puts it where it wants.
    auto putCursor = [](float x, float y)
    {
        if (CEntity* cursor = enEntityManager::Instance()->FindEntityByName("Game Cursor"))
        {
            cursor->m_mLocal.m[3][0] = x;
            cursor->m_mLocal.m[3][1] = y;
        }
    };
    auto childShown = [](const char* name)
    {
        const CEntity* cursor = enEntityManager::Instance()->FindEntityByName("Game Cursor");
        const CEntity* child = cursor ? cursor->FindChild(name) : nullptr;
        return child && child->m_bEffectivelyVisible;
    };
    const RunResult run = RunScript(
        *this,
        [&](ProbeGame&, FakeInputBackend& input, int tick)
        {
            const std::string dialog = CurrentDialog();
            auto next = [&](Phase p)
            {
                phase = p;
                phaseTick = tick;
            };
            switch (phase)
            {
            case WaitMain:
                if (dialog == "Main" && !CFrontendManager::Instance()->m_bFading)
                    next(PressPlay);
                break;
            case PressPlay:
                if (clicker.Click(input, tick, 320, 166))
                    next(WaitHelpStart);
                break;
            case WaitHelpStart:
                if (dialog == "HelpStart" && !CFrontendManager::Instance()->m_bFading)
                    next(PressStart);
                break;
            case PressStart:
                if (clicker.Click(input, tick, 320, 392))
                    next(WaitField);
                break;
            case WaitField:
                // Past the spawn-in, with every control of the HUD registered under its ID.
                if (!CAIGameLogic::s_pInstance || CAIGameLogic::s_pInstance->m_bFirstTick || tick < phaseTick + 200)
                    break;
                {
                    CFrontendManager* frontend = CFrontendManager::Instance();
                    std::vector<std::string> ids = {"HUD\\Level", "HUD\\Lives",       "HUD\\Score",
                                                    "HUD\\Timer\\Progress", "HUD\\Combometer", "Menu"};
                    for (int i = 1; i <= 5; ++i)
                        for (const char* form : {"HUD\\Bonus%i\\Button", "HUD\\Bonus%i\\Progress", "HUD\\sBonus%iLevel"})
                        {
                            char id[40];
                            std::snprintf(id, sizeof id, form, i);
                            ids.push_back(id);
                        }
                    for (const std::string& id : ids)
                        if (!frontend->FindControl(id))
                            missingControls.push_back(id);
                    const CAIDialog* hud = frontend->FindDialog("HUD");
                    hudDialog = hud ? hud->m_sID : "";
                }
                arrowFirst = childShown("Arrow") && !childShown("Hammer");
                // One hammer, as the field gives one for a full charge.
                CBroker::Instance()->SetIntSubParameter("Bonuses\\Bonus1\\iAmount", 1);
                putCursor(26, 216); // over the hammer's button
                next(ClickHammer);
                break;
            case ClickHammer:
                putCursor(26, 216);
                if (tick == phaseTick + 2)
                    if (const CAIFrontendControl* numeral = CFrontendManager::Instance()->FindControl("HUD\\sBonus1Level"))
                        hammerSlotState = numeral->m_pOwner ? numeral->m_pOwner->m_sText : "";
                if (tick >= phaseTick + 3 && tick < phaseTick + 6)
                    input.mouse.rgbButtons[0] = 0x80;
                if (tick < phaseTick + 10)
                    break;
                // Armed: the field asks for the hammer cursor every step.
                hammerShown = childShown("Hammer");
                arrowHidden = !childShown("Arrow");
                CBroker::Instance()->GetIntSubParameter("Bonuses\\Bonus1\\iAmount", hammersLeft);
                next(Done);
                return true;
            case Done:
                return true;
            }
            return false;
        });
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(phase, Done) << "stopped in phase " << phase << " after " << run.ticks << " steps";
    EXPECT_TRUE(missingControls.empty()) << missingControls.front();
    EXPECT_EQ(hudDialog, "HUD");
    EXPECT_EQ(hammerSlotState, "I");
    EXPECT_TRUE(arrowFirst);
    EXPECT_TRUE(hammerShown);
    EXPECT_TRUE(arrowHidden);
    EXPECT_EQ(hammersLeft, 0) << "arming takes the whole stock";
}

TEST_F(MenuScenesTest, ADoubleClickOnOkForANameThatExistsNeverStartsThatPlayerAfresh)
{
    // Zoe has a saved game.
    userData.WriteFile(
        "Tarvik Games/Zephon Puzzle/Profiles/Profiles.lbm",
        LbmFromText(R"(<Profiles sLastActiveProfile="Zoe" Version="1">)"
                    R"(<Profile Name="Zoe" iLevel="4" sTime="01/01/26"><Game><iLives Value="2"/>)"
                    R"(<Score><iScore Value="1234"/></Score></Game></Profile></Profiles>)"));
    enum Phase
    {
        WaitMain,
        PressPlayers,
        WaitProfiles,
        PressNew,
        WaitNewProfile,
        TypeName,
        PressOk,
        WaitQuestion,
        PressAgain,
        Settle,
        Done,
    };
    Phase phase = WaitMain;
    int phaseTick = 0;
    bool questionShown = false, savedGameKept = false;
    std::string dialogAfter;
    Clicker clicker(*this);
    const RunResult run =
        RunScript(*this,
                  [&](ProbeGame& game, FakeInputBackend& input, int tick)
                  {
                      const std::string dialog = CurrentDialog();
                      auto next = [&](Phase p)
                      {
                          phase = p;
                          phaseTick = tick;
                      };
                      switch (phase)
                      {
                      case WaitMain:
                          if (dialog == "Main" && !Fading())
                              next(PressPlayers);
                          break;
                      case PressPlayers:
                          if (clicker.Click(input, tick, 112, 240)) // "Click here", under the greeting
                              next(WaitProfiles);
                          break;
                      case WaitProfiles:
                          if (dialog == "Profiles" && !Fading())
                              next(PressNew);
                          break;
                      case PressNew:
                          if (clicker.Click(input, tick, 215, 392))
                              next(WaitNewProfile);
                          break;
                      case WaitNewProfile:
                          if (dialog == "NewProfile" && !Fading())
                              next(TypeName);
                          break;
                      case TypeName:
                          if (tick == phaseTick + 1)
                              for (char c : std::string("Zoe"))
                                  game.m_hWnd->PostMessage(plat::wm::Char, static_cast<unsigned char>(c), 0);
                          if (tick == phaseTick + 3)
                              next(PressOk);
                          break;
                      case PressOk:
                          if (clicker.Click(input, tick, 215, 392))
                              next(WaitQuestion);
                          break;
                      case WaitQuestion:
                          // The second click of the double click lands as soon as the question is there.
                          if (dialog == "ReplaceProfile" && !Fading())
                          {
                              questionShown = true;
                              next(PressAgain);
                          }
                          break;
                      case PressAgain:
                          if (clicker.Click(input, tick, 215, 392))
                              next(Settle);
                          break;
                      case Settle:
                          if (tick < phaseTick + 40)
                              break;
                          dialogAfter = dialog;
                          savedGameKept = GetGameManager()->FindProfile("Zoe") >= 0 &&
                                          !GetGameManager()->HasNoSavedGame("Zoe");
                          next(Done);
                          return true;
                      case Done:
                          return true;
                      }
                      return tick > phaseTick + 600;
                  });
    EXPECT_EQ(run.code, 0);
    ASSERT_EQ(phase, Done) << "stopped in phase " << phase << " after " << run.ticks << " steps";
    EXPECT_TRUE(questionShown);
    EXPECT_TRUE(savedGameKept) << "the click meant for Ok started Zoe afresh";
    EXPECT_EQ(dialogAfter, "NewProfile") << "the second click said No";
}
