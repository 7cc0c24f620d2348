// The celebration fireworks: the pauses between launches, the launch area with its free centre,
// the colours and sounds, and when the victory and puzzle-complete dialogs launch them.
#include "game/dialogs/firework_launcher.h"
#include "game/dialogs/puzzle_complete_dialog.h"
#include "game/dialogs/victory_dialog.h"
#include "render/model.h"
#include "tests/game/dialog_fixture.h"
#include "tests/support/xml_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace
{

// A "FireWork" element of these keys, and a colour table when given.
std::string FireWork(const std::string& keys, const std::string& colours = "")
{
    return "<FireWork>" + keys + colours + "</FireWork>";
}
std::string Delays(int min, int max)
{
    return Key("iFireWorkDelayMin", std::to_string(min)) + Key("iFireWorkDelayMax", std::to_string(max));
}

class FireworkTest : public DialogTest
{
  public:
    FireworkTest()
    {
        RegisterPlainEntities({"Spark", "Star"});
        Sounds({"Boom"});
    }
    static CFireworkLauncher Launcher(const std::string& fireWork)
    {
        CFireworkLauncher launcher;
        launcher.ReadSettings(XmlFromText("<AI Name=\"Test\">" + fireWork + "</AI>").get());
        return launcher;
    }
    // The launched entities of either list, oldest first.
    static std::vector<CEntity*> Launched()
    {
        std::vector<CEntity*> found;
        for (const auto* list : {&Manager()->GetActiveEntities(), &Manager()->GetNewEntities()})
            for (CEntity* entity : *list)
                if (entity->m_sName == "Spark" || entity->m_sName == "Star")
                    found.push_back(entity);
        return found;
    }
};

TEST_F(FireworkTest, LaunchesComeAtRandomPausesBetweenTheShortestAndTheLongestDelay)
{
    CFireworkLauncher launcher = Launcher(FireWork(Key("sFireWorkEntities", "Spark") + Delays(30, 60)));
    std::vector<int> launchTicks;
    for (int tick = 1; tick <= 3000; ++tick)
    {
        const std::size_t before = Launched().size();
        launcher.Step();
        if (Launched().size() > before)
            launchTicks.push_back(tick);
    }
    ASSERT_GE(launchTicks.size(), 50u);
    EXPECT_EQ(launchTicks.front(), 1) << "the first launch comes at once";
    std::set<int> pauses;
    for (std::size_t i = 1; i < launchTicks.size(); ++i)
        pauses.insert(launchTicks[i] - launchTicks[i - 1]);
    EXPECT_GE(*pauses.begin(), 30);
    EXPECT_LE(*pauses.rbegin(), 60);
    EXPECT_GT(pauses.size(), 10u) << "the pauses vary";

    CFireworkLauncher everyTick = Launcher(FireWork(Key("sFireWorkEntities", "Spark;Star") + Delays(0, 0)));
    const std::size_t before = Launched().size();
    for (int tick = 0; tick < 20; ++tick)
        everyTick.Step();
    EXPECT_EQ(Launched().size(), before + 20);
}

TEST_F(FireworkTest, NothingLandsInsideTheFreeCentreAndEverythingInsideTheMargins)
{
    CFireworkLauncher launcher =
        Launcher(FireWork(Key("sFireWorkEntities", "Spark,Star") + Key("fRestrictCenterWidth", "200") +
                          Key("fRestrictCenterHeight", "100") + Key("fFireworkMarginLeft", "10") +
                          Key("fFireworkMarginTop", "20")));
    for (int tick = 0; tick < 400; ++tick)
        launcher.Step();
    const std::vector<CEntity*> launched = Launched();
    ASSERT_EQ(launched.size(), 400u);
    std::set<std::string> names;
    for (const CEntity* entity : launched)
    {
        const float x = entity->m_mLocal.m[3][0], y = entity->m_mLocal.m[3][1];
        EXPECT_FALSE(x > 220 && x < 420 && y > 190 && y < 290) << x << ", " << y;
        EXPECT_TRUE(x >= 10 && x <= 640 && y >= 20 && y <= 480) << x << ", " << y;
        EXPECT_FLOAT_EQ(entity->m_mLocal.m[3][2], 0.16f);
        EXPECT_EQ(x, std::floor(x));
        names.insert(entity->m_sName);
    }
    EXPECT_EQ(names.size(), 2u);
}

TEST_F(FireworkTest, ACentreCoveringTheWholeAreaSkipsTheLaunchInsteadOfDrawingForever)
{
    CFireworkLauncher launcher =
        Launcher(FireWork(Key("sFireWorkEntities", "Spark") + Key("sFireWorkSounds", "Boom") + Delays(5, 5) +
                          Key("fRestrictCenterWidth", "2000") + Key("fRestrictCenterHeight", "2000")));
    launcher.Step();
    EXPECT_TRUE(Launched().empty());
    EXPECT_EQ(Plays("Boom"), 0);
    EXPECT_EQ(launcher.m_iCountdown, 5) << "the next try waits as a launch would";
}

TEST_F(FireworkTest, EachLaunchTakesAColourFromTheTableAndPlaysOneOfTheSounds)
{
    CFireworkLauncher launcher = Launcher(FireWork(
        Key("sFireWorkEntities", "Spark;Unregistered") + Key("sFireWorkSounds", "Boom") + Delays(0, 0),
        "<VertexColorsTable><Colour Value=\"FF00FF00\"/><Colour/></VertexColorsTable>"));
    ASSERT_EQ(launcher.m_VertexColorsTable, (std::vector<std::uint32_t>{0xFF00FF00u, 0xFFFFFFFFu}));
    for (int tick = 0; tick < 40; ++tick)
        launcher.Step();
    std::set<std::uint32_t> colours;
    for (const CEntity* entity : Launched())
        colours.insert(entity->m_pModel->GetTextureFactor());
    EXPECT_EQ(colours, (std::set<std::uint32_t>{0xFF00FF00u, 0xFFFFFFFFu}));
    EXPECT_LT(Launched().size(), 40u) << "an unregistered name creates nothing";
    EXPECT_EQ(Plays("Boom"), 40) << "its sound plays all the same";

    // Without a colour table a launched model keeps its own colour.
    CFireworkLauncher plain = Launcher(FireWork(Key("sFireWorkEntities", "Star") + Delays(0, 0)));
    plain.Step();
    const CEntity* star = Launched().back();
    ASSERT_EQ(star->m_sName, "Star");
    EXPECT_EQ(star->m_pModel->GetTextureFactor(), CModel().GetTextureFactor());

    // Without a "FireWork" element nothing is launched.
    CFireworkLauncher none = Launcher(Key("sFireWorkEntities", "Spark"));
    const std::size_t before = Launched().size();
    none.Step();
    EXPECT_EQ(Launched().size(), before);
}

TEST_F(FireworkTest, TheVictoryDialogLaunchesOnlyWhileItIsTheCurrentDialogAndStartsTheVictoryMusic)
{
    static int s_iMusic = 0;
    s_iMusic = 0;
    CAIVictoryDialog::s_pPlayVictoryMusic = [] { ++s_iMusic; };
    Panel("Victory", "CAIVictoryDialog",
          Key("sID", "Victory") + FireWork(Key("sFireWorkEntities", "Spark") + Delays(0, 0)), false);
    Panel("Other", "CAIDialog", Key("sID", "Other"), false);
    Run(3);
    EXPECT_TRUE(Launched().empty());
    Frontend()->ActivateDialog("Victory");
    EXPECT_EQ(s_iMusic, 1);
    Run(3);
    EXPECT_EQ(Launched().size(), 3u);
    Frontend()->ActivateDialog("Other");
    Run(3);
    EXPECT_EQ(Launched().size(), 3u);
    Frontend()->ActivateDialog("Victory");
    Step();
    EXPECT_EQ(Launched().size(), 4u);
    EXPECT_EQ(s_iMusic, 2);
    CAIVictoryDialog::s_pPlayVictoryMusic = nullptr;
}

TEST_F(FireworkTest, ThePuzzleCompleteDialogLaunchesThroughItsSlidesInAndOut)
{
    CEntity* owner =
        Panel("Puzzle Complete", "CAIPuzzleCompleteDialog",
              Key("sID", "PuzzleComplete") + Key("iPanelMoveTime", "3") + Key("fMoveAmount", "50") +
                  FireWork(Key("sFireWorkEntities", "Spark") + Delays(0, 0)));
    auto* dialog = Behaviour<CAIPuzzleCompleteDialog>(owner);
    Run(2);
    EXPECT_EQ(dialog->m_Panel.m_iState, CAIPuzzleCompleteDialog::kOpening);
    EXPECT_EQ(Launched().size(), 2u);
    Step();
    Button("PuzzleComplete\\Ok");
    Run(2);
    EXPECT_EQ(dialog->m_Panel.m_iState, CAIPuzzleCompleteDialog::kClosing);
    EXPECT_EQ(Launched().size(), 6u);
}

} // namespace
