// A new game started over a saved one and the program closed by SIGTERM while the start page
// fades, before the new game's level has loaded: the new game was never played, and the close
// leaves the players' files byte for byte as they were.
#include "core/messages_broker.h"
#include "frontend/frontend_manager.h"
#include "game/field/ai_game_logic.h"
#include "game/progress/game_game_manager.h"
#include "tests/zephon/program_run.h"
#include "tests/zephon/saved_players.h"

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <map>
#include <string>

namespace
{

using namespace program_run;

class NewGameCloseTest : public ProgramRunTest
{
};

} // namespace

TEST_F(NewGameCloseTest, SigtermDuringTheNewGamesFadeKeepsTheSavedGame)
{
    // Five players saved, Ann the last active one with her game at level 12.
    const std::filesystem::path players = userData.Path() / "Tarvik Games/Zephon Puzzle";
    SaveFivePlayers(players);
    const std::map<std::string, std::string> before = SavedPlayerBytes(players);

    enum Phase
    {
        WaitMain,
        PressPlay,
        WaitLoad,
        PressNew,
        WaitHelpStart,
        PressStart,
        WaitNewGame,
        Closing,
    };
    Phase phase = WaitMain;
    int closedAt = -1;
    Clicker clicker(*this);
    const RunResult run = RunScript(
        *this,
        [&](ProbeGame&, FakeInputBackend& input, int tick)
        {
            const std::string dialog = CurrentDialog();
            const bool still = !CFrontendManager::Instance()->m_bFading;
            const auto& current = CMessagesBroker::Instance()->m_CurrentMessages;
            switch (phase)
            {
            case WaitMain:
                if (dialog == "Main" && still)
                    phase = PressPlay;
                break;
            case PressPlay:
                if (clicker.Click(input, tick, 320, 166))
                    phase = WaitLoad;
                break;
            case WaitLoad:
                if (dialog == "Load" && still)
                    phase = PressNew;
                break;
            case PressNew:
                if (ClickControl(input, "Load\\New"))
                    phase = WaitHelpStart;
                break;
            case WaitHelpStart:
                if (dialog == "HelpStart" && still)
                    phase = PressStart;
                break;
            case PressStart:
                if (clicker.Click(input, tick, 320, 392))
                    phase = WaitNewGame;
                break;
            case WaitNewGame:
                // Start has replaced Ann's profile; the screen fades out before the level loads.
                if (GetGameManager()->HasNoSavedGame("Ann"))
                {
                    EXPECT_EQ(CAIGameLogic::s_pInstance, nullptr);
                    EXPECT_TRUE(std::none_of(current.begin(), current.end(),
                                             [](const CMessagesBroker::tMessage& m)
                                             { return m.m_Type == MT_LoadLevel; }));
                    std::raise(SIGTERM); // as a user's system ends it
                    closedAt = tick;
                    phase = Closing;
                }
                break;
            case Closing:
                EXPECT_TRUE(std::none_of(current.begin(), current.end(),
                                         [](const CMessagesBroker::tMessage& m)
                                         { return m.m_Type == MT_LoadLevel; }))
                    << "the level loaded before the close";
                break;
            }
            return false;
        },
        2500);
    EXPECT_EQ(run.code, 0);
    ASSERT_EQ(phase, Closing) << "stopped in phase " << phase << " after " << run.ticks << " steps";
    EXPECT_LE(run.ticks, closedAt + 3) << "the close ended the program";
    ExpectPlayersKept(before, players);
    EXPECT_TRUE(std::any_of(log.begin(), log.end(),
                            [](const std::string& line)
                            {
                                return line.find("The program closed before the new game's level loaded: the "
                                                 "profiles are saved as they were before it.") !=
                                       std::string::npos;
                            }));
}
