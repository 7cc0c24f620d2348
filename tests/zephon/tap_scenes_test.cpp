// Taps in the real program: the pointer jumps onto a control and mouse button 0 goes down and up,
// all between two polls of the input, as a touch screen reports a tap. In the menu (the pointer
// follows the system's) a tap on "Options" opens the options, a tap on the mute box toggles it,
// "Ok" goes back and "Quit" ends the program; in the game scene (the game's cursor moves by the
// mouse's movement, here all of it in the tap's poll) taps on Play and Start reach level 1, and
// in the pause menu a tap on "Options" opens its options, where a tap on the mute box toggles it.
#include "frontend/check_box.h"
#include "tests/zephon/program_run.h"

#include <cmath>
#include <string>
#include <vector>

namespace
{

using namespace program_run;

class TapScenesTest : public ProgramRunTest
{
  public:
    // The control `id` where it stands now, when it is enabled and shown and its dialog current
    // and still: the pointer (or the game's cursor) jumps there and the button is tapped, in the
    // coming poll. False while the control is not ready.
    bool Tap(FakeInputBackend& input, const std::string& id, const std::string& dialog)
    {
        const CAIFrontendControl* control = CFrontendManager::Instance()->FindControl(id);
        if (!control || !control->m_pOwner || !control->m_bEnabled || !control->m_pOwner->m_bEffectivelyVisible ||
            CurrentDialog() != dialog || Fading())
            return false;
        const float x = control->m_pOwner->m_mWorld.m[3][0], y = control->m_pOwner->m_mWorld.m[3][1];
        if (GameCursor())
        {
            // One poll's movement takes the game's cursor all the way.
            float atX = 0, atY = 0;
            CBroker::Instance()->GetFloatSubParameter("Mouse\\fXPosition", atX);
            CBroker::Instance()->GetFloatSubParameter("Mouse\\fYPosition", atY);
            const float perCount = enGlobalOptions::Instance()->fMouseSensivity * 10.0f / 7.0f;
            input.mouse.lX = static_cast<int>(std::lround((x - atX) / perCount));
            input.mouse.lY = static_cast<int>(std::lround((y - atY) / perCount));
        }
        else
            PointAt(x, y);
        input.TapButton(0);
        return true;
    }
    static bool GameCursor()
    {
        for (const CEntity* entity : enEntityManager::Instance()->GetActiveEntities())
            if (Behaviour<CAIMouse>(entity))
                return true;
        return false;
    }
    static int CheckBoxState(const char* id)
    {
        const auto* box = dynamic_cast<const CAICheckBox*>(CFrontendManager::Instance()->FindControl(id));
        return box ? box->m_iState : -1;
    }
};

TEST_F(TapScenesTest, TapsReachButtonsAndCheckBoxesInTheMenuAndInTheGamesDialogs)
{
    KnownPlayer("Zoe");
    // The menu: each tap is made once its control is ready, in order; the last one ends the run.
    struct Step
    {
        const char* id;
        const char* dialog;
    };
    const std::vector<Step> menuTaps = {
        {"Options", "Main"}, {"Options\\Mute", "Options"}, {"Options\\Ok", "Options"}, {"Quit", "Main"}};
    std::size_t next = 0;
    int muteBefore = -1, muteAfter = -1, quitTick = -1, settle = 0;
    const RunResult menu = RunScript(*this,
                                     [&](ProbeGame&, FakeInputBackend& input, int tick)
                                     {
                                         if (next == 2 && muteAfter < 0)
                                             muteAfter = CheckBoxState("Options\\Mute");
                                         // A few steps between taps: the pointer rests elsewhere.
                                         if (next >= menuTaps.size() || ++settle < 10)
                                             return false;
                                         if (next == 1)
                                             muteBefore = CheckBoxState("Options\\Mute");
                                         if (Tap(input, menuTaps[next].id, menuTaps[next].dialog))
                                         {
                                             quitTick = tick;
                                             ++next;
                                             settle = 0;
                                         }
                                         return false;
                                     });
    EXPECT_EQ(menu.code, 0);
    EXPECT_EQ(next, menuTaps.size()) << "stopped before the tap on " << menuTaps[std::min(next, menuTaps.size() - 1)].id;
    EXPECT_LE(menu.ticks, quitTick + 5) << "the tap on Quit ends the program at once";
    EXPECT_NE(muteBefore, -1);
    EXPECT_NE(muteAfter, muteBefore) << "the tap toggled the box";

    // The game scene: Play and Start, then Escape opens the pause menu, whose options panel
    // opens at a tap; a tap there toggles the mute box.
    const std::vector<Step> gameTaps = {{"Play", "Main"},
                                        {"HelpStart\\Ok", "HelpStart"},
                                        {"", ""},
                                        {"Pause\\Options", "Pause"},
                                        {"Options\\Mute", "Options"}};
    next = 0;
    settle = 0;
    int gameMuteBefore = -1, gameMuteAfter = -1;
    const RunResult game = RunScript(
        *this,
        [&](ProbeGame&, FakeInputBackend& input, int)
        {
            input.Release(kEscape);
            if (next == gameTaps.size())
            {
                gameMuteAfter = CheckBoxState("Options\\Mute");
                return ++settle > 5;
            }
            // The pause menu and its options panel slide in: they get longer to come to rest.
            if (++settle < (next >= 3 ? 50 : 10))
                return false;
            if (next == 2)
            {
                // The level has come in and runs: Escape opens the pause menu.
                const CAIGameLogic* logic = CAIGameLogic::s_pInstance;
                if (logic && !logic->m_bFirstTick && logic->m_bSlideInDone && settle > 40)
                {
                    input.Press(kEscape);
                    ++next;
                    settle = 0;
                }
                return false;
            }
            if (next == 4)
                gameMuteBefore = CheckBoxState("Options\\Mute");
            if (Tap(input, gameTaps[next].id, gameTaps[next].dialog))
            {
                ++next;
                settle = 0;
            }
            return false;
        },
        4000);
    EXPECT_EQ(game.code, 0);
    EXPECT_EQ(next, gameTaps.size()) << "stopped before the tap on " << gameTaps[std::min(next, gameTaps.size() - 1)].id;
    EXPECT_NE(gameMuteBefore, -1);
    EXPECT_NE(gameMuteAfter, gameMuteBefore) << "the tap toggled the pause menu's box";
}

} // namespace
