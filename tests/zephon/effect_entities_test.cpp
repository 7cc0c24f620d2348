// The built data against the names the play field, its HUD and its effects create: every entity
// of tests/data/effect_entities.txt is registered, loads from the built pack with its model,
// textures and behaviours, and, when it is an effect, ends itself; the help balloons stand whole
// on the screen, and the field's leave after a few seconds; the calm message stands in front of
// the balls; every sound of
// tests/data/game_sounds.txt is registered and packed.
#include "core/group_file.h"
#include "core/xml.h"
#include "entities/entity.h"
#include "entities/screen_fit.h"
#include "frontend/frontend_behaviours.h"
#include "frontend/frontend_control.h"
#include "frontend/frontend_manager.h"
#include "game/progress/baloon_help.h"
#include "game/game_behaviours.h"
#include "media/media_behaviours.h"
#include "platform/gfx/math.h"
#include "render/d3d_font.h"
#include "tests/entities/entity_fixture.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace
{

namespace fs = std::filesystem;

// The lines of a list file, without blank lines and "#" comments.
std::vector<std::string> ListLines(const char* name)
{
    std::ifstream in(fs::path(ZEPHON_SOURCE_DIR) / "tests" / "data" / name);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#')
            lines.push_back(line);
    return lines;
}

class EffectEntitiesTest : public EntityTest
{
  protected:
    EffectEntitiesTest() : EntityTest(2)
    {
        fs::copy_file(fs::path(ZEPHON_BUILD_DIR) / "ZephonPuzzle.grp", exe.Path() / "ZephonPuzzle.grp");
        packOpen = CGroupFile::Instance()->Open("ZephonPuzzle.grp");
        RegisterFrontendBehaviours();
        RegisterGameBehaviours();
        RegisterMediaBehaviours(); // effects may play their sounds themselves
    }
    ~EffectEntitiesTest() override { CFrontendManager::DestroyInstance(); }

    // The log's lines that report missing or broken content. Not content faults: effects that
    // act on the play field saying there is none, the harness's missing optional documents and
    // sound device, and the balloon messages, which all take one control ID because the field
    // shows one at a time (here they are all made at once).
    std::vector<std::string> Faults() const
    {
        std::vector<std::string> faults;
        std::istringstream text(log.Text());
        for (std::string line; std::getline(text, line);)
        {
            std::string lower = line;
            for (char& c : lower)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            bool bad = false;
            for (const char* fault : {"warning", "fail", "error", "cannot", "unknown", "not decoded"})
                bad |= lower.find(fault) != std::string::npos;
            bool expected = false;
            for (const char* harness : {"game logic instance", "instance of CAIGameLogic", "XFilesMetrics.xml",
                                        "Localisation.xml", "Sound Sample", "\"BaloonMessage\""})
                expected |= line.find(harness) != std::string::npos;
            if (bad && !expected)
                faults.push_back(line);
        }
        return faults;
    }

    bool packOpen = false;
};

TEST_F(EffectEntitiesTest, EveryNamedEntityLoadsAndEveryEffectEndsItself)
{
    ASSERT_TRUE(packOpen);
    const std::vector<std::string> lines = ListLines("effect_entities.txt");
    ASSERT_FALSE(lines.empty());

    std::vector<std::pair<std::string, int>> effects; // name and serial ID of each self-ending one
    for (const std::string& line : lines)
    {
        const std::size_t bar = line.find('|');
        ASSERT_NE(bar, std::string::npos) << line;
        const std::string name = line.substr(0, bar), ending = line.substr(bar + 1);
        ASSERT_TRUE(ending == "ends" || ending == "creator") << line;
        SCOPED_TRACE(name);
        EXPECT_FALSE(Manager()->GetFileNameByEntityName(name).empty());
        CEntity* entity = Manager()->CreateEntityByName(name);
        ASSERT_NE(entity, nullptr);
        EXPECT_TRUE(entity->m_pModel || entity->m_bTextLabel || !entity->m_PrefixAIs.empty()) << "shows or does nothing";
        if (ending == "ends")
            effects.emplace_back(name, entity->m_iID);
    }
    // The counter label is found among a ball's children by its own name.
    CEntity* counter = Manager()->CreateEntityByName("Ball Counter");
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->m_sName, "Counter");

    for (int tick = 0; tick < 600; ++tick)
        Tick();
    for (const auto& [name, id] : effects)
        EXPECT_FALSE(Manager()->ContainsEntityID(id)) << name << " is still there after ten seconds";
    EXPECT_EQ(Faults(), std::vector<std::string>{});
}

// The field shows one balloon message at a time: each balloon it creates by name carries the
// control "BaloonMessage", whose owner the next message deletes before it is made, so a shown
// message is always the one replaced, whichever came before it.
TEST_F(EffectEntitiesTest, EachBalloonMessageReplacesTheOneShown)
{
    ASSERT_TRUE(packOpen);
    const char* const names[] = {"Bonus1Useless Message", "Bonus2Useless Message", "Bonus4Useless Message",
                                 "Puzzle Hint Ready Message", "Bonus1Useless Message"};
    int shownID = -1;
    for (const char* name : names)
    {
        SCOPED_TRACE(name);
        if (CAIFrontendControl* shown = CFrontendManager::Instance()->FindControl("BaloonMessage"))
            delete shown->m_pOwner;
        if (shownID != -1)
        {
            EXPECT_FALSE(Manager()->ContainsEntityID(shownID)) << "the message before it is gone";
        }
        CEntity* balloon = Manager()->CreateEntityByName(name);
        ASSERT_NE(balloon, nullptr);
        const CAIFrontendControl* control = CFrontendManager::Instance()->FindControl("BaloonMessage");
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->m_pOwner, balloon);
        shownID = balloon->m_iID;
        Tick();
    }
}

// The bonus help balloon's text is the control "BaloonHelp", into which the field writes the
// name of the bonus that is ready.
TEST_F(EffectEntitiesTest, TheBonusBalloonsTextIsTheControlTheFieldFillsIn)
{
    ASSERT_TRUE(packOpen);
    CEntity* balloon = Manager()->CreateEntityByName("BaloonHelp BonusCollectedStep1");
    ASSERT_NE(balloon, nullptr);
    ASSERT_TRUE(SetControlText("BaloonHelp", "Bonus \"Roulette\" is available.\nClick to use."));
    const CAIFrontendControl* control = CFrontendManager::Instance()->FindControl("BaloonHelp");
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->m_pOwner->GetParent(), balloon);
    EXPECT_EQ(control->m_pOwner->m_sText, "Bonus \"Roulette\" is available.\nClick to use.");
}

// The help balloons that the field shows without placing them stand whole on the screen where
// their documents put them, and so do those the field places (at a ball, an arrow, a button):
// their card's origin is the tip of its tail, so one put at a HUD button in the left column is
// whole there, right of the button.
TEST_F(EffectEntitiesTest, TheHelpBalloonsStandWholeOnTheScreen)
{
    ASSERT_TRUE(packOpen);
    for (const char* name : {"BaloonHelp Timer", "BaloonHelp CollectCards", "BaloonHelp Combometer",
                             "BaloonHelp PuzzleCollect"})
    {
        SCOPED_TRACE(name);
        CEntity* balloon = Manager()->CreateEntityByName(name);
        ASSERT_NE(balloon, nullptr);
        const float x = balloon->m_mLocal.m[3][0], y = balloon->m_mLocal.m[3][1];
        EXPECT_FALSE(screen::KeepOnScreen(balloon)) << "it had to be moved in from " << x << ", " << y;
    }
    // The HUD's bonus buttons stand at x 26, y 216 to 344.
    for (const char* name : {"BaloonHelp BonusCollectedStep1", "BaloonHelp BonusCollectedSteps23"})
        for (float y : {216.0f, 344.0f})
        {
            SCOPED_TRACE(std::string(name) + " at y " + std::to_string(y));
            CEntity* balloon = Manager()->CreateEntityByName(name);
            ASSERT_NE(balloon, nullptr);
            balloon->m_mLocal.m[3][0] = 26.0f;
            balloon->m_mLocal.m[3][1] = y;
            EXPECT_FALSE(screen::KeepOnScreen(balloon));
        }
}

// A help balloon of the play field may stand over the cells it explains, so it does not stay
// there: it can be read for six seconds, then fades and ends itself, and its help counts as
// seen. The picture puzzle's balloon (13) stays until the puzzle moves on.
TEST_F(EffectEntitiesTest, TheFieldsHelpBalloonsLeaveAfterAFewSecondsAsSeen)
{
    ASSERT_TRUE(packOpen);
    CBaloonHelp* help = CBaloonHelp::Instance();
    for (int index = 0; index <= 12; ++index)
    {
        SCOPED_TRACE("help " + std::to_string(index));
        help->ResetAll();
        CEntity* balloon = help->Show(index);
        ASSERT_NE(balloon, nullptr);
        const int id = balloon->m_iID;
        for (int tick = 0; tick < 300; ++tick)
            Tick();
        EXPECT_TRUE(Manager()->ContainsEntityID(id)) << "gone before it could be read";
        EXPECT_TRUE(help->IsShown(index));
        for (int tick = 0; tick < 120; ++tick)
            Tick();
        EXPECT_FALSE(Manager()->ContainsEntityID(id)) << "still there after seven seconds";
        EXPECT_FALSE(help->IsShown(index));
        EXPECT_TRUE(help->IsDone(index));
    }
    help->ResetAll();
}

// "No more moves -- use bonuses" is drawn after the balls, its letters on a dark plate that lies
// between them and the balls and holds the whole line.
TEST_F(EffectEntitiesTest, TheCalmMessageStandsOnAPlateInFrontOfTheBalls)
{
    ASSERT_TRUE(packOpen);
    CEntity* ball = Manager()->CreateEntityByName("Ball");
    CEntity* message = Manager()->CreateEntityByName("Universal Text Message");
    ASSERT_NE(ball, nullptr);
    ASSERT_NE(message, nullptr);
    message->m_sText = "No more moves -- use bonuses";
    const CEntity* plate = nullptr;
    for (const CEntity* child = message->GetFirstChild(); child; child = child->GetNextSibling())
        if (child->m_pModel)
            plate = child;
    ASSERT_NE(plate, nullptr) << "the message has a plate";
    EXPECT_GT(message->m_iRenderPriority, plate->m_iRenderPriority);
    EXPECT_GT(plate->m_iRenderPriority, ball->m_iRenderPriority);
    message->m_mLocal = gfx::MatrixTranslation(320.0f, 236.75f, 0.74f);
    message->UpdateMatrices(true);
    message->m_bNeedsWorldBB = true; // a label keeps no box of its own: measured here
    message->UpdateWorldBoundingBox();
    if (message->m_pFont && message->m_pFont->IsUsable())
    {
        EXPECT_LE(plate->m_WorldBox.vMin.x, message->m_WorldBox.vMin.x);
        EXPECT_GE(plate->m_WorldBox.vMax.x, message->m_WorldBox.vMax.x);
    }
    EXPECT_LE(plate->m_WorldBox.vMin.y, 236.75f - 10.0f);
    EXPECT_GE(plate->m_WorldBox.vMax.y, 236.75f + 10.0f);
}

TEST_F(EffectEntitiesTest, EverySoundIsRegisteredAndPacked)
{
    ASSERT_TRUE(packOpen);
    enXml registry;
    ASSERT_TRUE(registry.LoadFromFile("Z:\\Sound\\AllSounds.xml"));
    std::map<std::string, std::string> files; // name -> file below "Sound\"
    for (const enXml* sound = registry.GetFirstChild(); sound; sound = sound->GetNextSibling())
    {
        std::string name, file;
        if (sound->GetStringAttribute(CNameAtom("Name"), name) && sound->GetStringAttribute(CNameAtom("FileName"), file))
            files.emplace(name, file);
    }
    const std::vector<std::string> names = ListLines("game_sounds.txt");
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names)
    {
        SCOPED_TRACE(name);
        const auto found = files.find(name);
        ASSERT_NE(found, files.end()) << "not in AllSounds.xml";
        EXPECT_NE(CGroupFile::Instance()->FindFile("Z:\\Sound\\" + found->second), nullptr);
    }
    // The combo sounds climb from level 1 to 20 without a gap.
    for (int level = 1; level <= 20; ++level)
        EXPECT_EQ(files.count("Combo" + std::to_string(level)), 1u) << level;
}

} // namespace
