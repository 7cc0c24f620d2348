// Random play: the real program's loop and input layer take many thousands of steps of random
// input (pointer moves, quick and slow clicks of both buttons, keys tapped and held, typed
// characters) across the menu's dialogs, the game, its pause, the picture puzzle, the world map
// and the dialogs of a level's end. Quitting is held back until the run is over (a quit asked for
// is counted, the loop goes on). The program must never fault, must keep stepping, and must end
// cleanly when asked; the play field's invariants hold after every step while a field runs; the
// log names nothing missing.
// The 20,000 steps run as four parts of 5,000 from seeds of their own, so that ctest runs them
// side by side, and each part starts in a scene of its own, reached first by a scripted player:
// the menu; a saved game continued in the game scene; a saved game continued in its picture
// puzzle; and the world map after that puzzle is put together. Each part must play a while in
// the scene it starts in, and the game's part must reach the pause menu. ZEPHON_RANDOM_PLAY_SEED
// picks another first seed by hand (part k plays seed + k; the failure message names the seed),
// and ZEPHON_RANDOM_PLAY_TICKS another length of a part.
#include "core/messages_broker.h"
#include "game/dialogs/pause_dialog.h"
#include "game/field/ai_game_logic.h"
#include "game/map/ai_zaxis_dialog.h"
#include "platform/ascii.h"
#include "tests/game/field_invariants.h"
#include "tests/zephon/program_run_fixture.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace
{

// A key as both paths see it: the keyboard's scan code and the window's virtual key.
struct Key
{
    int scanCode;
    std::uintptr_t virtualKey;
};

// Escape, Enter, Space, Tab, the arrows and the F-keys that open no modal development dialog
// (F2 opens the device settings and F4 the options; both are left out).
constexpr Key kKeys[] = {{0x01, 0x1B}, {0x1C, 0x0D}, {0x39, 0x20}, {0x0F, 0x09}, {0xC8, 0x26}, {0xD0, 0x28},
                         {0xCB, 0x25}, {0xCD, 0x27}, {0x3B, 0x70}, {0x3D, 0x72}, {0x3F, 0x74}, {0x40, 0x75},
                         {0x41, 0x76}, {0x42, 0x77}, {0x43, 0x78}, {0x44, 0x79}, {0x57, 0x7A}, {0x58, 0x7B}};
// Escape, Enter and Space come more often: they lead from scene to scene.
constexpr int kLeadingKeys = 3;

std::uint32_t SeedFromEnvironment()
{
    const char* text = std::getenv("ZEPHON_RANDOM_PLAY_SEED");
    return text && *text ? static_cast<std::uint32_t>(std::strtoul(text, nullptr, 0)) : 20261213u;
}

constexpr int kTicksPerPart = 5000;

int TicksFromEnvironment()
{
    const char* text = std::getenv("ZEPHON_RANDOM_PLAY_TICKS");
    const int ticks = text && *text ? std::atoi(text) : 0;
    return ticks > 0 ? ticks : kTicksPerPart;
}

// The visible controls of the dialog that takes input now.
std::vector<const CEntity*> ControlsOfTheCurrentDialog()
{
    std::vector<const CEntity*> out;
    const std::string dialog = ProgramRunTest::CurrentDialog();
    for (const CAIFrontendControl* control : CFrontendManager::Instance()->m_Controls)
        if (control->m_pOwner && control->m_pOwner->m_bEffectivelyVisible &&
            plat::EqualsNoCaseAscii(control->m_sOwnerID, dialog))
            out.push_back(control->m_pOwner);
    return out;
}

// The random player: each step it may move the pointer, start or end a click, tap or hold a
// key, or type a character.
class RandomPlayer
{
  public:
    RandomPlayer(ProgramRunTest& test, std::uint32_t seed) : m_Test(test), m_Random(seed) {}

    void Step(ProbeGame& game, FakeInputBackend& input)
    {
        // Held buttons and keys are let go when their time is up.
        if (m_ButtonHeld >= 0 && --m_ButtonTicks <= 0)
        {
            input.mouse.rgbButtons[m_ButtonHeld] = 0;
            m_ButtonHeld = -1;
        }
        if (m_KeyHeld >= 0 && --m_KeyTicks <= 0)
        {
            input.Release(m_KeyHeld);
            m_KeyHeld = -1;
        }
        if (Chance(25))
            MovePointer(input);
        if (m_ButtonHeld < 0 && Chance(12))
        {
            const int button = Chance(80) ? 0 : 1;
            if (Chance(50))
                input.TapButton(button); // a quick click: down and up between two reads
            else
            {
                m_ButtonHeld = button;
                m_ButtonTicks = Between(2, 40);
                input.mouse.rgbButtons[button] = 0x80;
            }
        }
        if (Chance(3))
        {
            const Key& key = kKeys[Chance(50) ? Between(0, kLeadingKeys - 1) : Between(0, std::size(kKeys) - 1)];
            game.m_hWnd->PostMessage(plat::wm::KeyDown, key.virtualKey, 0);
            if (m_KeyHeld < 0 && Chance(30))
            {
                m_KeyHeld = key.scanCode;
                m_KeyTicks = Between(2, 30);
                input.Press(key.scanCode);
            }
            else
                input.TapKey(key.scanCode);
        }
        if (Chance(1))
        {
            static const char kTyped[] = "abcXYZ019 _-\b\b";
            game.m_hWnd->PostMessage(plat::wm::Char,
                                     static_cast<unsigned char>(kTyped[Between(0, sizeof kTyped - 2)]), 0);
        }
    }

  private:
    bool Chance(int percent) { return Between(0, 99) < percent; }
    int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_Random); }
    void MovePointer(FakeInputBackend& input)
    {
        // The game scene's cursor follows the mouse's relative movement.
        input.mouse.lX = Between(-40, 40);
        input.mouse.lY = Between(-40, 40);
        const int how = Between(0, 9);
        std::vector<const CEntity*> controls;
        if (how < 4)
            controls = ControlsOfTheCurrentDialog();
        if (!controls.empty()) // onto one of the current dialog's controls
        {
            const CEntity* control = controls[Between(0, static_cast<int>(controls.size()) - 1)];
            m_X = std::clamp(static_cast<int>(control->m_mWorld.m[3][0]) + Between(-6, 6), 0, 639);
            m_Y = std::clamp(static_cast<int>(control->m_mWorld.m[3][1]) + Between(-6, 6), 0, 479);
        }
        else if (how < 6) // anywhere on the screen
        {
            m_X = Between(0, 639);
            m_Y = Between(0, 479);
        }
        else if (how < 8) // over the play field's area
        {
            m_X = Between(160, 635);
            m_Y = Between(5, 475);
        }
        else // a small step
        {
            m_X = std::clamp(m_X + Between(-12, 12), 0, 639);
            m_Y = std::clamp(m_Y + Between(-12, 12), 0, 479);
        }
        m_Test.PointAt(static_cast<float>(m_X), static_cast<float>(m_Y));
    }

    ProgramRunTest& m_Test;
    std::mt19937 m_Random;
    int m_X = 320, m_Y = 240;
    int m_ButtonHeld = -1, m_ButtonTicks = 0;
    int m_KeyHeld = -1, m_KeyTicks = 0;
};

// Where the player is: the scenes random play must cover.
enum Scene
{
    InMenu,   // the start-up scene's dialogs
    InGame,   // the play field
    InPause,  // the game's pause menu and its panels, or any other pause of the game
    InPuzzle, // the picture puzzle after a level
    OnMap,    // the world map over the game after a puzzle
    kScenes
};
constexpr const char* kSceneNames[kScenes] = {"menu", "game", "pause", "puzzle", "map"};

Scene CurrentScene()
{
    if (!CAIGameLogic::s_pInstance)
        return InMenu;
    if (CAIZAxisDialog::s_pInstance)
        return OnMap;
    if (GetGameManager()->m_bPaused)
        return InPause;
    return ProgramRunTest::Puzzle() ? InPuzzle : InGame;
}

// The scene each part starts in.
constexpr Scene kStarts[] = {InMenu, InGame, InPuzzle, OnMap};
constexpr int kParts = static_cast<int>(std::size(kStarts));
// Steps a part must spend in the scene it starts in: it plays there, not only passes through.
constexpr int kStepsAtTheStart = 60;

class RandomPlayTest : public ProgramRunTest, public testing::WithParamInterface<int>
{
  protected:
    void SetUp() override
    {
        ProgramRunTest::SetUp();
        // A score posted from the high-score table goes nowhere at once (nothing listens there).
        exe.WriteFile("Affiliate.lbm", LbmFromText("<Affiliate HighScoreAddBase=\"127.0.0.1:9\" "
                                                   "HighScoreAddPath=\"/add\" HighScorePubID=\"0\"/>"));
        CAIPauseDialog::s_ExitApplication = [this] { ++exitsHeldBack; };
    }
    void TearDown() override
    {
        CAIPauseDialog::s_ExitApplication = nullptr;
        ProgramRunTest::TearDown();
    }

    // A returning player whose game stands at a level of the game's data, in the middle of the
    // level or in its picture puzzle.
    void PlayerWithSavedGame(int level, bool inPuzzle)
    {
        const std::string profile =
            "<Profile Name=\"Rita\" iLevel=\"" + std::to_string(level) + "\" sTime=\"01/01/26\">" +
            "<Game><iLives Value=\"2\"/><Score><iScore Value=\"1500\"/></Score></Game>" +
            "<GameLogic><bPuzzleActive Value=\"" + (inPuzzle ? "true" : "false") + "\"/></GameLogic></Profile>";
        userData.WriteFile("Tarvik Games/Zephon Puzzle/Profiles/Profiles.lbm",
                           LbmFromText("<Profiles sLastActiveProfile=\"Rita\" Version=\"1\">" + profile +
                                       "</Profiles>"));
    }

    // What the scripted player does before random play begins, one step at a time; each answers
    // true when it is done.
    std::vector<std::function<bool(FakeInputBackend&)>> LeadIn(Scene start)
    {
        using Steps = std::vector<std::function<bool(FakeInputBackend&)>>;
        if (start == InMenu)
            return {};
        // The menu's Play offers the saved game; its Continue resumes it.
        Steps steps = {
            [](FakeInputBackend&) { return CurrentDialog() == "Main" && !Fading(); },
            [this](FakeInputBackend& in) { return ClickControl(in, "Play"); },
            [](FakeInputBackend&) { return CurrentDialog() == "Load" && !Fading(); },
            [this](FakeInputBackend& in) { return ClickControl(in, "Load\\Continue"); },
        };
        if (start == InGame)
        {
            steps.push_back(
                [](FakeInputBackend&)
                {
                    const CAIGameLogic* field = CAIGameLogic::s_pInstance;
                    return field && !field->m_bFirstTick && field->m_bSlideInDone;
                });
            return steps;
        }
        steps.push_back([](FakeInputBackend&) { return Puzzle() && Puzzle()->m_iState == 1; });
        if (start == InPuzzle)
            return steps;
        // The picture put together, its dialog's OK and a key: the world map.
        Steps toMap = {
            [this](FakeInputBackend& in) { return PutPuzzleTogether(in); },
            [](FakeInputBackend&) { return CurrentDialog() == "PuzzleComplete" && !Fading(); },
            [this](FakeInputBackend& in) { return ClickControl(in, "PuzzleComplete\\Ok"); },
            [this](FakeInputBackend& in)
            {
                const CEntity* press = Puzzle() ? Puzzle()->m_pOwner->FindChild("PressAnyKeyMessage") : nullptr;
                if (!press || !press->m_bVisible)
                    return false;
                game->m_hWnd->PostMessage(plat::wm::KeyDown, 0x0D, 0);
                in.TapKey(0x1C); // Enter
                return true;
            },
            [](FakeInputBackend&)
            { return CAIZAxisDialog::s_pInstance && CAIZAxisDialog::s_pInstance->m_iState == 3; },
        };
        steps.insert(steps.end(), toMap.begin(), toMap.end());
        return steps;
    }

    int exitsHeldBack = 0;
};

TEST_P(RandomPlayTest, RandomInputAcrossTheScenesNeverBreaksTheProgramOrTheField)
{
    const std::uint32_t seed = SeedFromEnvironment() + static_cast<std::uint32_t>(GetParam());
    const int kTicks = TicksFromEnvironment();
    const Scene start = kStarts[GetParam()];
    SCOPED_TRACE("ZEPHON_RANDOM_PLAY_SEED=" + std::to_string(seed));
    if (start == InMenu)
        KnownPlayer("Rita");
    else
        PlayerWithSavedGame(start == InGame ? 12 : 5, start != InGame); // level 5 ends in the first puzzle

    const auto leadIn = LeadIn(start);
    std::size_t leadInDone = 0;
    int firstRandomTick = leadIn.empty() ? 1 : -1, lastRandomTick = -1;
    RandomPlayer player(*this, seed);
    std::set<std::string> dialogs;
    std::array<int, kScenes> sceneSteps{};
    int fieldTicks = 0, fieldsStarted = 0;
    std::string firstFault;
    const CAIGameLogic* lastField = nullptr;
    const int code = RunProgram(
        [&](ProbeGame& game, FakeInputBackend& input, int tick)
        {
            CMessagesBroker* messages = CMessagesBroker::Instance();
            const bool playing = firstRandomTick > 0 && tick - firstRandomTick < kTicks;
            if (firstRandomTick < 0 || playing)
            {
                // A quit asked for is held back: the run goes on.
                const auto before = messages->m_PendingMessages.size();
                messages->m_PendingMessages.remove_if([](const CMessagesBroker::tMessage& m)
                                                      { return m.m_Type == MT_ExitApplication; });
                exitsHeldBack += static_cast<int>(before - messages->m_PendingMessages.size());
            }
            // The field's invariants hold while it is in play; a picture puzzle clears the field
            // and takes it out of play (a puzzle resumed from a saved game keeps the tile count of
            // the level it cleared until the next level starts).
            if (const CAIGameLogic* field = CAIGameLogic::s_pInstance;
                field && !field->m_bFirstTick && field->m_iPuzzleEntityID < 0)
            {
                ++fieldTicks;
                if (field != lastField)
                    ++fieldsStarted;
                lastField = field;
                const std::string faults = FieldInvariantFaults(*field, 7);
                if (!faults.empty() && firstFault.empty())
                    firstFault = "step " + std::to_string(tick) + ": " + faults;
            }

            if (firstRandomTick < 0)
            {
                // The scripted player leads to the part's scene (the intro shortened by keys).
                input.Release(0x39);
                input.mouse.rgbButtons[0] = 0;
                if (tick % 10 == 0 && Exists("Intro"))
                {
                    game.m_hWnd->PostMessage(plat::wm::KeyDown, 0x20, 0);
                    input.Press(0x39);
                }
                if (leadIn[leadInDone](input) && ++leadInDone == leadIn.size())
                    firstRandomTick = tick + 1;
                else if (tick > 4000)
                    game.Exit(); // it never got there: the test fails below
                return;
            }
            if (playing)
            {
                ++sceneSteps[CurrentScene()];
                if (!CurrentDialog().empty())
                    dialogs.insert(CurrentDialog());
                player.Step(game, input);
                lastRandomTick = tick;
            }
            else if (tick - firstRandomTick == kTicks || (tick - firstRandomTick - kTicks) % 100 == 0)
            {
                // The run is over: every button and key let go, then the program is asked to end.
                input.keys = {};
                input.tappedKeys = {};
                input.tappedButtons = {};
                for (auto& button : input.mouse.rgbButtons)
                    button = 0;
                messages->Post("ExitApplication");
                if (tick - firstRandomTick > kTicks + 1000)
                    game.Exit(); // it did not end by its message: the test fails below
            }
        });
    EXPECT_EQ(code, 0);
    ASSERT_GT(firstRandomTick, 0) << "the scripted player did not reach the " << kSceneNames[start] << " (step "
                                  << leadInDone << " of its way)";
    EXPECT_EQ(lastRandomTick - firstRandomTick + 1, kTicks) << "the loop stopped stepping early";
    EXPECT_LT(ticks - firstRandomTick, kTicks + 1000) << "the program did not end when asked";
    EXPECT_EQ(firstFault, "");
    const std::vector<std::string> problems =
        ProblemLines(log, {"PostScore: Failed. No answer from 127.0.0.1",
                           "Player failed to complete level. Restarting."}); // a time-out or no move left
    EXPECT_TRUE(problems.empty()) << problems.size() << " lines, the first: " << problems.front();

    std::string seen, where;
    for (const std::string& d : dialogs)
        seen += d + " ";
    for (int scene = 0; scene < kScenes; ++scene)
        where += std::string(kSceneNames[scene]) + " " + std::to_string(sceneSteps[scene]) + " ";
    RecordProperty("Seed", std::to_string(seed));
    RecordProperty("LeadInSteps", firstRandomTick - 1);
    RecordProperty("Dialogs", seen);
    RecordProperty("StepsByScene", where);
    RecordProperty("FieldsStarted", fieldsStarted);
    RecordProperty("QuitsHeldBack", exitsHeldBack);
    std::printf("seed %u, from the %s after %d steps: %s; dialogs %s; %d steps with a field in play (%d fields), "
                "%d quits held back\n",
                seed, kSceneNames[start], firstRandomTick - 1, where.c_str(), seen.c_str(), fieldTicks,
                fieldsStarted, exitsHeldBack);
    // Each part plays a while in the scene it starts in; the game's part opens the pause menu.
    EXPECT_GE(sceneSteps[start], kStepsAtTheStart) << where;
    if (start == InGame)
    {
        EXPECT_GT(sceneSteps[InPause], 0) << where;
    }
}

INSTANTIATE_TEST_SUITE_P(Parts, RandomPlayTest, testing::Range(0, kParts),
                         [](const testing::TestParamInfo<int>& info)
                         {
                             std::string scene = kSceneNames[kStarts[info.param]];
                             scene[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(scene[0])));
                             return "Part" + std::to_string(info.param) + "From" + scene;
                         });

} // namespace
