// Random play: the real program's loop and input layer take many thousands of steps of random
// input (pointer moves, quick and slow clicks of both buttons, keys tapped and held, typed
// characters) across whatever the player can reach from the menu: the menu's dialogs, the game,
// its pause and the dialogs of a level's end. Quitting is held back until the run is over (a
// quit asked for is counted, the loop goes on). The program must never fault, must keep
// stepping, and must end cleanly when asked; the play field's invariants hold after every step
// while a field runs; the log names nothing missing.
// The 20,000 steps run as four parts of 5,000 from seeds of their own, so that ctest runs them
// side by side. ZEPHON_RANDOM_PLAY_SEED picks another first seed by hand (part k plays seed + k;
// the failure message names the seed), and ZEPHON_RANDOM_PLAY_TICKS another length of a part.
#include "core/messages_broker.h"
#include "game/dialogs/pause_dialog.h"
#include "game/field/ai_game_logic.h"
#include "platform/ascii.h"
#include "tests/game/field_invariants.h"
#include "tests/zephon/program_run_fixture.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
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

constexpr int kParts = 4;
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
    int exitsHeldBack = 0;
};

TEST_P(RandomPlayTest, RandomInputAcrossTheScenesNeverBreaksTheProgramOrTheField)
{
    const std::uint32_t seed = SeedFromEnvironment() + static_cast<std::uint32_t>(GetParam());
    const int kTicks = TicksFromEnvironment();
    SCOPED_TRACE("ZEPHON_RANDOM_PLAY_SEED=" + std::to_string(seed));
    KnownPlayer("Rita");

    RandomPlayer player(*this, seed);
    std::set<std::string> dialogs;
    int fieldTicks = 0, pausedTicks = 0, fieldsStarted = 0, endAskedAt = -1;
    std::string firstFault;
    const CAIGameLogic* lastField = nullptr;
    const int code = RunProgram(
        [&](ProbeGame& game, FakeInputBackend& input, int tick)
        {
            CMessagesBroker* messages = CMessagesBroker::Instance();
            if (tick <= kTicks)
            {
                // A quit asked for is held back: the run goes on.
                const auto before = messages->m_PendingMessages.size();
                messages->m_PendingMessages.remove_if([](const CMessagesBroker::tMessage& m)
                                                      { return m.m_Type == MT_ExitApplication; });
                exitsHeldBack += static_cast<int>(before - messages->m_PendingMessages.size());
            }
            if (const CAIGameLogic* field = CAIGameLogic::s_pInstance; field && !field->m_bFirstTick)
            {
                ++fieldTicks;
                if (field != lastField)
                    ++fieldsStarted;
                lastField = field;
                const std::string faults = FieldInvariantFaults(*field, 7);
                if (!faults.empty() && firstFault.empty())
                    firstFault = "step " + std::to_string(tick) + ": " + faults;
            }
            pausedTicks += GetGameManager()->m_bPaused;
            if (!CurrentDialog().empty())
                dialogs.insert(CurrentDialog());

            if (tick < kTicks)
                player.Step(game, input);
            else if (tick == kTicks || (tick - kTicks) % 100 == 0)
            {
                // The run is over: every button and key let go, then the program is asked to end.
                input.keys = {};
                input.tappedKeys = {};
                input.tappedButtons = {};
                for (auto& button : input.mouse.rgbButtons)
                    button = 0;
                if (endAskedAt < 0)
                    endAskedAt = tick;
                messages->Post("ExitApplication");
                if (tick > kTicks + 1000)
                    game.Exit(); // it did not end by its message: the test fails below
            }
        });
    EXPECT_EQ(code, 0);
    EXPECT_GE(ticks, kTicks) << "the loop stopped stepping early";
    EXPECT_LT(ticks, kTicks + 1000) << "the program did not end when asked";
    EXPECT_EQ(firstFault, "");
    std::vector<std::string> allowed = kContentBeingMade;
    allowed.push_back("PostScore: Failed. No answer from 127.0.0.1");
    const std::vector<std::string> problems = ProblemLines(log, allowed);
    EXPECT_TRUE(problems.empty()) << problems.size() << " lines, the first: " << problems.front();

    std::string seen;
    for (const std::string& d : dialogs)
        seen += d + " ";
    RecordProperty("Seed", std::to_string(seed));
    RecordProperty("Dialogs", seen);
    RecordProperty("FieldSteps", fieldTicks);
    RecordProperty("FieldsStarted", fieldsStarted);
    RecordProperty("PausedSteps", pausedTicks);
    RecordProperty("QuitsHeldBack", exitsHeldBack);
    std::printf("seed %u: dialogs %s; %d steps with a field (%d fields), %d paused, %d quits held back\n", seed,
                seen.c_str(), fieldTicks, fieldsStarted, pausedTicks, exitsHeldBack);
    // Every part starts in the menu; which other scenes it reaches is its seed's luck (the
    // property lists them).
    EXPECT_TRUE(dialogs.count("Main"));
}

INSTANTIATE_TEST_SUITE_P(Parts, RandomPlayTest, testing::Range(0, kParts),
                         [](const testing::TestParamInfo<int>& info) { return "Part" + std::to_string(info.param); });

} // namespace
