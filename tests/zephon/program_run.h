// Scripted runs of the real program for the scene tests: a run that ends when its script says
// so (the intro shortened by keys, the messages of the run recorded), a clicker, the greeting
// and the log lines that report missing content, over the shared whole-program fixture (the GL
// device under the headless driver).
#pragma once

#include "core/messages_broker.h"
#include "tests/zephon/program_run_fixture.h"

#include <functional>
#include <string>
#include <vector>

namespace program_run
{

using ::ProgramRunTest;

constexpr int kEscape = 0x01, kSpace = 0x39; // keyboard scan codes

// The greeting the menu shows.
inline std::string Greeting()
{
    return ProgramRunTest::ControlText("Main\\WelcomeMessage");
}

// The lines of a log that report something the data names but the program could not find.
inline std::vector<std::string> MissingThings(const std::vector<std::string>& lines)
{
    return ProblemLines(lines);
}

// One run of the program on the GL device: the intro shortened by keys, then `script` once per
// step with the step number, until it returns true (or the step limit); the run ends with the
// program's own close, which saves the players' files.
struct RunResult
{
    int code = -1;
    int ticks = 0;
    std::vector<std::string> messages; // every message as it became current: "Type:argument"
};

inline RunResult RunScript(ProgramRunTest& test, const std::function<bool(ProbeGame&, FakeInputBackend&, int)>& script,
                           int tickLimit = 2500)
{
    RunResult result;
    bool finished = false;
    test.glDevice = true;
    result.code = test.RunProgram(
        [&](ProbeGame& game, FakeInputBackend& input, int tick)
        {
            for (const CMessagesBroker::tMessage& m : CMessagesBroker::Instance()->m_CurrentMessages)
                result.messages.push_back(std::to_string(m.m_Type) + ":" + m.m_Argument);
            input.Release(kSpace);
            input.mouse.rgbButtons[0] = 0;
            if (finished)
                return;
            // Space shortens each intro screen.
            if (tick % 10 == 0 && ProgramRunTest::Exists("Intro"))
                ProgramRunTest::PressSpace(game, input);
            if (tick > tickLimit || script(game, input, tick))
            {
                finished = true;
                CMessagesBroker::Instance()->Post("ExitApplication");
            }
        });
    result.ticks = test.ticks;
    return result;
}

// A scripted player: waits for a dialog, then clicks a point of it (pointer there, the button
// held for three steps).
class Clicker
{
  public:
    explicit Clicker(ProgramRunTest& test) : m_Test(test) {}
    // True on the step the click is over.
    bool Click(FakeInputBackend& input, int tick, float x, float y)
    {
        if (m_Start < 0)
        {
            m_Start = tick;
            m_Test.PointAt(x, y);
        }
        if (tick >= m_Start + 3 && tick < m_Start + 6)
            input.mouse.rgbButtons[0] = 0x80;
        if (tick < m_Start + 7)
            return false;
        m_Start = -1;
        return true;
    }

  private:
    ProgramRunTest& m_Test;
    int m_Start = -1;
};

} // namespace program_run
