// Scripted runs of the real program for the scene tests: a run that ends when its script says
// so (the intro shortened by keys, the messages of the run recorded), a clicker, the greeting
// and the log lines that report missing content, over the shared whole-program fixture (the GL
// device under the headless driver).
#pragma once

#include "core/messages_broker.h"
#include "entities/entity.h"
#include "entities/motion_math.h"
#include "render/d3d_font.h"
#include "tests/zephon/program_run_fixture.h"

#include <algorithm>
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

// What keeps a page from reading whole: a part of `page` (a child with what it shows: a text line,
// a picture, a button with its caption) that leaves the page's "Panel" or overlaps another part.
// One line a fault, none when the page lies clear.
inline std::vector<std::string> PageLayoutFaults(const CEntity* page)
{
    const CEntity* panel = page ? page->FindChild("Panel") : nullptr;
    if (!panel)
        return {"the page has no panel"};
    struct Part
    {
        std::string name;
        plat::Box3 box;
        bool any = false;
    };
    // A text's box as its font measures it where the entity stands (the text's own world box is
    // kept only for entities that are pointed at); a picture's, its model's world box.
    auto boxOf = [](const CEntity* entity)
    {
        if (!entity->m_bTextLabel)
            return entity->m_WorldBox;
        const gfx::Matrix& m = entity->m_mWorld;
        const CD3DFont::tExtent extent =
            entity->m_pFont ? entity->m_pFont->GetTextExtent(entity->m_sText, motion::RowLength(m, 0),
                                                             motion::RowLength(m, 1))
                            : CD3DFont::tExtent{};
        plat::Vec3 min{m.m[3][0], m.m[3][1], 0};
        if (entity->m_dwTextFlags & D3DFONT_CENTERED_X)
            min.x -= extent.fWidth / 2;
        if (entity->m_dwTextFlags & D3DFONT_CENTERED_Y)
            min.y -= extent.fHeight / 2;
        return plat::Box3{min, {min.x + extent.fWidth, min.y + extent.fHeight, 0}};
    };
    const std::function<void(const CEntity*, Part&)> take = [&take, &boxOf](const CEntity* entity, Part& part)
    {
        if (!entity->m_bEffectivelyVisible)
            return;
        if (entity->m_pModel || (entity->m_bTextLabel && !entity->m_sText.empty()))
        {
            const plat::Box3 b = boxOf(entity);
            if (!part.any)
                part.box = b;
            part.box.vMin = {std::min(part.box.vMin.x, b.vMin.x), std::min(part.box.vMin.y, b.vMin.y), 0};
            part.box.vMax = {std::max(part.box.vMax.x, b.vMax.x), std::max(part.box.vMax.y, b.vMax.y), 0};
            part.any = true;
        }
        for (const CEntity* child = entity->GetFirstChild(); child; child = child->GetNextSibling())
            take(child, part);
    };
    std::vector<Part> parts;
    for (const CEntity* child = page->GetFirstChild(); child; child = child->GetNextSibling())
    {
        Part part{child->m_bTextLabel ? "\"" + child->m_sText + "\"" : child->m_sName, {}, false};
        if (child != panel && (take(child, part), part.any))
            parts.push_back(part);
    }
    const plat::Box3& edge = panel->m_WorldBox;
    auto text = [](const Part& p)
    {
        return p.name + " (" + std::to_string(p.box.vMin.x) + ", " + std::to_string(p.box.vMin.y) + " to " +
               std::to_string(p.box.vMax.x) + ", " + std::to_string(p.box.vMax.y) + ")";
    };
    std::vector<std::string> faults;
    for (std::size_t i = 0; i < parts.size(); ++i)
    {
        const plat::Box3& b = parts[i].box;
        if (b.vMin.x < edge.vMin.x || b.vMin.y < edge.vMin.y || b.vMax.x > edge.vMax.x ||
            b.vMax.y > edge.vMax.y)
            faults.push_back(text(parts[i]) + " leaves the panel");
        for (std::size_t j = i + 1; j < parts.size(); ++j)
        {
            const plat::Box3& o = parts[j].box;
            if (b.vMin.x < o.vMax.x && o.vMin.x < b.vMax.x && b.vMin.y < o.vMax.y && o.vMin.y < b.vMax.y)
                faults.push_back(text(parts[i]) + " overlaps " + text(parts[j]));
        }
    }
    if (parts.empty())
        faults.push_back("the page shows nothing on its panel");
    return faults;
}

// A rules page that leaves a bonus untold: each of the five HUD bonuses must be named on one of
// the page's shown lines ("Hammer: ...") and what follows its name, up to the next bonus named
// there, must say what it does (the words listed for it). One line a fault, none when the page
// tells all five.
inline std::vector<std::string> BonusesUntold(const CEntity* page)
{
    std::vector<std::string> lines;
    const std::function<void(const CEntity*)> take = [&](const CEntity* entity)
    {
        if (entity->m_bEffectivelyVisible && entity->m_bTextLabel && !entity->m_sText.empty())
            lines.push_back(entity->m_sText);
        for (const CEntity* child = entity->GetFirstChild(); child; child = child->GetNextSibling())
            take(child);
    };
    if (page)
        take(page);
    const struct
    {
        const char* name;
        std::vector<const char*> says; // what it does, in words the page must use
    } bonuses[] = {{"Hammer", {"tile", "break"}},
                   {"Key", {"lock", "open"}},
                   {"Clock", {"time"}},
                   {"Wizard", {"tiles", "move"}},
                   {"Roulette", {"colour", "tiles", "locks"}}};
    std::vector<std::string> faults;
    for (const auto& bonus : bonuses)
    {
        const std::string named = std::string(bonus.name) + ":";
        std::string told;
        for (const std::string& line : lines)
            if (const std::size_t at = line.find(named); at != std::string::npos)
            {
                told = line.substr(at + named.size());
                for (const auto& other : bonuses)
                    told = told.substr(0, told.find(std::string(other.name) + ":"));
                break;
            }
        if (told.empty())
        {
            faults.push_back(std::string("no line says what the ") + bonus.name + " does");
            continue;
        }
        for (const char* word : bonus.says)
            if (told.find(word) == std::string::npos)
                faults.push_back(std::string("the ") + bonus.name + "'s line (\"" + told + "\") lacks \"" +
                                 word + "\"");
    }
    return faults;
}

} // namespace program_run
