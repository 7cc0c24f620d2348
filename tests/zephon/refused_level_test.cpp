// A level that cannot be played, reached as a player reaches it in the real program: a new game
// started over a saved one, its first level damaged in the pack, is said on the field (no HUD), on
// standard error and by the menu's page, whose OK leaves the main menu to stay (the page does not
// come back), and the players' files stay byte for byte as they were, the close's save included.
// And a run that fails after a game was set up (a fatal message once the play field has read its
// parameters, with the new game's LoadLevel message handled after it) writes the players' files no
// more.
#include "frontend/dialog.h"
#include "frontend/frontend_manager.h"
#include "game/field/ai_game_logic.h"
#include "platform/message_box.h"
#include "tests/support/pack_fixture.h"
#include "tests/zephon/program_run.h"
#include "tests/zephon/saved_players.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace
{

using namespace program_run;

class RefusedLevelTest : public ProgramRunTest
{
  public:
    // Five players saved, Ann the last active one with her game at level 12; the pack's level 1
    // damaged when `damageLevelOne`.
    void SetUpPlayers(bool damageLevelOne)
    {
        SaveFivePlayers(Players());
        before = SavedPlayerBytes(Players());
        if (damageLevelOne)
        {
            std::string pack = exe.ReadFile("ZephonPuzzle.grp");
            ASSERT_TRUE(FlipBitInPackEntry(pack, "Levels/e1l1.lbm"));
            exe.WriteFile("ZephonPuzzle.grp", pack);
        }
    }
    std::filesystem::path Players() const { return userData.Path() / "Tarvik Games/Zephon Puzzle"; }

    // The menu's way to a new game over Ann's: Play, New Game, Start; false until it is done.
    bool StartNewGame(FakeInputBackend& input, int tick)
    {
        const std::string dialog = CurrentDialog();
        const bool still = !Fading();
        switch (m_Step)
        {
        case 0:
            if (dialog == "Main" && still)
                m_Step = 1;
            return false;
        case 1:
            if (m_Clicker.Click(input, tick, 320, 166))
                m_Step = 2;
            return false;
        case 2:
            if (dialog == "Load" && still && ClickControl(input, "Load\\New"))
                m_Step = 3;
            return false;
        case 3:
            if (dialog == "HelpStart" && still)
                m_Step = 4;
            return false;
        case 4:
            if (m_Clicker.Click(input, tick, 320, 392))
                m_Step = 5;
            return false;
        default:
            return true;
        }
    }

    std::map<std::string, std::string> before;

  private:
    int m_Step = 0;
    Clicker m_Clicker{*this};
};

TEST_F(RefusedLevelTest, ANewGameOnALevelDamagedInThePackIsSaidAndSavesNothing)
{
    SetUpPlayers(true);
    enum Phase
    {
        NewGame,
        WaitRefused,
        WaitPage,
        WaitMain,
        InMain,
        Stayed,
    };
    Phase phase = NewGame;
    // The main menu after the page's OK: it stays, the page not brought back by the menu's
    // switches (which the menu checks on each of its steps).
    constexpr int kStepsInMain = 100;
    int mainSince = 0;
    std::string shown; // after the OK: the dialog shown or fading in
    bool pageLeft = false;
    bool plateSaid = false, hudHidden = false, pageKeptFiles = false;
    std::vector<std::string> pageFaults{"the page was not seen"};
    testing::internal::CaptureStderr();
    const RunResult run = RunScript(
        *this,
        [&](ProbeGame&, FakeInputBackend& input, int tick)
        {
            switch (phase)
            {
            case NewGame:
                if (StartNewGame(input, tick))
                    phase = WaitRefused;
                break;
            case WaitRefused:
                if (const CAIGameLogic* field = CAIGameLogic::s_pInstance; field && field->m_bLevelRefused)
                {
                    const CEntity* plate =
                        enEntityManager::Instance()->GetEntityByID(field->m_iRefusedMessageID);
                    plateSaid = plate && plate->m_sText == "This level cannot be played";
                    // No game runs: the HUD, which would show the saved game put back, is hidden.
                    const CAIDialog* hud = CFrontendManager::Instance()->FindDialog("HUD");
                    hudHidden = hud && hud->m_pOwner && !hud->m_pOwner->m_bVisible;
                    phase = WaitPage;
                }
                break;
            case WaitPage:
                // Back in the menu, its page says why; nothing was written meanwhile.
                if (CurrentDialog() == "LevelRefused" && !Fading())
                {
                    const CEntity* page = enEntityManager::Instance()->FindEntityByName("LevelRefusedDialog");
                    pageFaults = PageLayoutFaults(page);
                    pageKeptFiles = SavedPlayerBytes(Players()) == before;
                    if (ClickControl(input, "LevelRefused\\Ok"))
                        phase = WaitMain;
                }
                break;
            case WaitMain:
                shown = Fading() ? CFrontendManager::Instance()->m_sFadeInDialogID : CurrentDialog();
                if (shown != "LevelRefused")
                    pageLeft = true;
                else if (pageLeft)
                    return true; // the page came back on the way to the menu
                if (CurrentDialog() == "Main" && !Fading())
                {
                    phase = InMain;
                    mainSince = tick;
                }
                break;
            case InMain:
                shown = Fading() ? CFrontendManager::Instance()->m_sFadeInDialogID : CurrentDialog();
                if (shown != "Main")
                    return true;
                if (tick - mainSince >= kStepsInMain)
                {
                    phase = Stayed;
                    return true;
                }
                break;
            case Stayed:
                return true;
            }
            return false;
        },
        3000);
    const std::string said = testing::internal::GetCapturedStderr();

    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(phase, Stayed) << "stopped after " << run.ticks << " steps in phase " << phase
                             << (phase >= WaitMain ? ", \"" + shown + "\" shown after the page's OK" : "");
    EXPECT_TRUE(plateSaid);
    EXPECT_TRUE(hudHidden);
    for (const std::string& fault : pageFaults)
        ADD_FAILURE() << "the page: " << fault;
    EXPECT_TRUE(pageKeptFiles);
    const std::string line =
        "zephon: Level 1 cannot be played: its copy in the data file " +
        (exe.Path() / "ZephonPuzzle.grp").string() +
        " is damaged (its checksum does not match its contents); the game goes back to the menu, "
        "and nothing is saved for it.\n";
    EXPECT_NE(said.find(line), std::string::npos) << said;
    // The close wrote the players as they were: Ann's saved game is there to continue.
    ExpectPlayersKept(before, Players());
}

TEST_F(RefusedLevelTest, AFailureAfterAGameWasSetUpWritesThePlayersFilesNoMore)
{
    SetUpPlayers(false);
    std::vector<std::string> boxes;
    plat::SetMessageBoxHook([&](const std::string&, const std::string& text, plat::MessageBoxIcon)
                            { boxes.push_back(text); });
    bool failed = false;
    const RunResult run = RunScript(
        *this,
        [&](ProbeGame& game, FakeInputBackend& input, int tick)
        {
            if (failed || !StartNewGame(input, tick))
                return false;
            // The play field has read its parameters (lives, score and bonuses set up) and the new
            // game's LoadLevel is the message the game manager takes next.
            const auto& current = CMessagesBroker::Instance()->m_CurrentMessages;
            const bool loadLevelNext =
                std::any_of(current.begin(), current.end(),
                            [](const CMessagesBroker::tMessage& m) { return m.m_Type == MT_LoadLevel; });
            if (!CAIGameLogic::s_pInstance || !loadLevelNext)
                return false;
            failed = true;
            game.DisplayErrorMsg(D3DAPP_E_MEDIA_NOT_FOUND, MSG_FATAL, "A failure after the game was set up.");
            // The message is taken after the failure, as a later step would take it.
            GetGameManager()->HandleMessages();
            return false;
        },
        3000);

    EXPECT_TRUE(failed) << "the new game's LoadLevel was not seen";
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(boxes.size(), 1u);
    const auto logged = [this](const std::string& text)
    {
        return std::any_of(log.begin(), log.end(),
                           [&](const std::string& l) { return l.find(text) != std::string::npos; });
    };
    EXPECT_TRUE(logged("Load level: Success")) << "the level loaded, and its game would have been saved";
    EXPECT_TRUE(logged("The profiles file is not saved: the run has failed, and the file stays as it was."));
    ExpectPlayersKept(before, Players());
}

} // namespace
