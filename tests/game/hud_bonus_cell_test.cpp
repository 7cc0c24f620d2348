// The bonus cells (button, level value, numeral, the new-bonus animation and the blinking) and
// the cards panel (the card places' atlas cells, the atlas per five levels, the cards shown).
#include "game/hud/bonus_cell.h"
#include "game/hud/cards_panel.h"
#include "render/model.h"
#include "render/texture_cache.h"
#include "tests/game/hud_fixture.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace
{

// ----- the bonus cell -----

class BonusCellTest : public HudTest
{
  public:
    // The cell of bonus 2 with its button, progress bar and numeral.
    CAIBonusCell* Cell(const std::string& keys = "")
    {
        button = Make("Button", "CAIStatic", Key("sID", "HUD\\Bonus2\\Button"));
        Make("Progress", "CAIStatic", Key("sID", "HUD\\Bonus2\\Progress"));
        numeral = Caption("HUD\\sBonus2Level");
        CEntity* cell = Make("Cell", "CAIBonusCell", Key("iBonusNumber", "2") + keys);
        return dynamic_cast<CAIBonusCell*>(cell->m_PrefixAIs.front());
    }
    static void Amount(int amount) { Broker()->SetIntSubParameter("Bonuses\\Bonus2\\iAmount", amount); }
    // The broker keeps floats as text to six digits: compared within 1e-3.
    static float Progress() { return Float("Bonuses\\Bonus2\\fLevelProgress"); }
    CEntity* button = nullptr;
    CEntity* numeral = nullptr;
};

TEST_F(BonusCellTest, TheStockEnablesTheButtonAndGivesTheNumeralAndTheLevelInThirds)
{
    CAIBonusCell* cell = Cell();
    struct Row
    {
        int amount;
        bool enabled;
        const char* numeral;
        float progress;
        int animations; // made so far
        bool blinking;
    };
    const Row rows[] = {
        {0, false, "", 0.0f, 0, false},
        {2, true, "II", 66.666664f, 1, true}, // a jump of two: one blink, one animation
        {2, true, "II", 66.666664f, 1, true},
        {3, true, "III", 99.999996f, 2, true},
        {1, true, "I", 33.333332f, 2, false}, // a fall ends the blinking
        {5, true, "", 166.66666f, 3, true},   // above 3: no numeral, a value above 100
        {0, false, "", 0.0f, 3, false},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.amount);
        Amount(row.amount);
        Step();
        EXPECT_EQ(IsControlEnabled("HUD\\Bonus2\\Button"), row.enabled);
        EXPECT_EQ(numeral->m_sText, row.numeral);
        EXPECT_EQ(Count("New Bonus Animation"), row.animations);
        EXPECT_EQ(cell->m_iBlinkCountdown > 0, row.blinking);
        if (!row.blinking)
        {
            EXPECT_NEAR(Progress(), row.progress, 1e-3f);
            EXPECT_EQ(button->GetAlpha(), 255);
        }
    }
}

TEST_F(BonusCellTest, ARiseBlinksTheButtonAndTheBarForTwoSecondsEndingShown)
{
    CAIBonusCell* cell = Cell();
    Step();
    Amount(2);
    std::vector<int> alphas;
    for (int tick = 0; tick < 125; ++tick)
    {
        Step();
        alphas.push_back(button->GetAlpha());
        // Dimmed, the bar shows the old third.
        EXPECT_NEAR(Progress(), alphas.back() == 255 ? 66.666664f : 33.333332f, 1e-3f) << tick;
    }
    // Dimmed for 9 ticks, then shown and dimmed in turns of 10, shown at the end: the button,
    // and the icon on it, never vanish from the slot.
    for (int tick = 0; tick < 125; ++tick)
    {
        const bool dimmed = tick < 119 && ((tick + 1) / 10) % 2 == 0;
        EXPECT_EQ(alphas[static_cast<std::size_t>(tick)], dimmed ? CAIBonusCell::kBlinkDimmedAlpha : 255)
            << "tick " << tick;
        EXPECT_GE(alphas[static_cast<std::size_t>(tick)], 64) << "tick " << tick;
    }
    EXPECT_EQ(cell->m_iBlinkCountdown, 0);
}

TEST_F(BonusCellTest, ABlinkPhaseShorterThanATickMeansNoBlinking)
{
    CAIBonusCell* cell = Cell(Key("fBlinkDelay", "0.01") + Key("fBlinkTime", "0.5"));
    ASSERT_EQ(cell->m_iBlinkDelay, 0);
    Step();
    Amount(1);
    for (int tick = 0; tick < 35; ++tick)
    {
        Step();
        EXPECT_EQ(button->GetAlpha(), 255) << tick;
        EXPECT_NEAR(Progress(), 33.333332f, 1e-3f) << tick;
    }
    EXPECT_EQ(cell->m_iBlinkCountdown, 0);
}

TEST_F(BonusCellTest, ACellWithoutANumberDoesNothing)
{
    Make("Cell", "CAIBonusCell");
    Amount(2);
    Step();
    EXPECT_EQ(Float("Bonuses\\Bonus0\\fLevelProgress"), -99.0f);
    EXPECT_EQ(Count("New Bonus Animation"), 0);
}

// ----- the cards panel -----

class CardsPanelTest : public HudTest
{
  public:
    CardsPanelTest()
    {
        exe.WriteFile("Entities/Cards/First.tga", TgaImage(1, 1, {0xFF0000FF}, false));
        exe.WriteFile("Entities/Cards/Second.tga", TgaImage(1, 1, {0xFF00FF00}, false));
    }
    // A panel of six card places (and a seventh child that is none) with two atlases.
    CEntity* Panel()
    {
        panel = Manager()->CreateEntityFromFile(EntityFile(
            "Panel" + std::to_string(++panels) + ".xml", "Cards",
            AIList(AI("CAICardsPanel",
                      Key("iNumCards", "6") + Key("sLevelBrokerPath", "Game\\Crystal\\iLevel") +
                          Key("sTexture1", "Cards\\First.tga") + Key("sTexture2", "Cards\\Second.tga")),
                   "CAINoPhysics") +
                Children({"Card", "Card", "Card", "Card", "Card", "Card", "Other"})));
        return panel;
    }
    std::vector<CEntity*> Places() const
    {
        std::vector<CEntity*> places;
        for (CEntity* child = panel->GetFirstChild(); child; child = child->GetNextSibling())
            places.push_back(child);
        return places;
    }
    static std::string Atlas(const CEntity* card)
    {
        const gfx::Texture* texture = card->m_pModel->m_pCustomMesh->m_pTexture;
        return texture ? CTextureCache::Instance()->GetTextureName(texture) : "";
    }
    CEntity* panel = nullptr;
    int panels = 0;
};

TEST_F(CardsPanelTest, EachPlaceShowsItsCellOfTheFiveByFourAtlas)
{
    Panel();
    Step();
    const std::vector<CEntity*> places = Places();
    const float expected[6][2] = {{0, 0}, {0.2f, 0}, {0.4f, 0}, {0.6f, 0}, {0.8f, 0}, {0, 0.25f}};
    for (int i = 0; i < 6; ++i)
    {
        const CModel* model = places[static_cast<std::size_t>(i)]->m_pModel.get();
        EXPECT_TRUE(model->bTextureTransform[0]) << i;
        EXPECT_FLOAT_EQ(model->m_matTexture[0].m[2][0], expected[i][0]) << i;
        EXPECT_FLOAT_EQ(model->m_matTexture[0].m[3][0], expected[i][0]) << i;
        EXPECT_FLOAT_EQ(model->m_matTexture[0].m[2][1], expected[i][1]) << i;
        EXPECT_FLOAT_EQ(model->m_matTexture[0].m[3][1], expected[i][1]) << i;
    }
    EXPECT_FALSE(places[6]->m_pModel->bTextureTransform[0]); // not a card place
}

TEST_F(CardsPanelTest, TheAtlasChangesEveryFiveLevels)
{
    struct Case
    {
        int level;
        const char* atlas; // the end of the texture's name; empty: none
    };
    const Case cases[] = {
        {1, "first.tga"}, {5, "first.tga"}, {6, "second.tga"}, {10, "second.tga"}, {11, ""},
        // Level 0 is played as level 1; the ends of int neither overflow nor find an atlas.
        {0, "first.tga"}, {-4, ""}, {INT_MIN, ""}, {INT_MAX, ""}};
    Panel();
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.level);
        Game()->m_iLevel = test.level;
        Step();
        const std::string atlas = Atlas(Places()[5]);
        std::string lower;
        for (char c : atlas)
            lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (*test.atlas)
            EXPECT_TRUE(lower.size() >= 10 && lower.ends_with(test.atlas)) << atlas;
        else
            EXPECT_EQ(atlas, "");
        EXPECT_EQ(Atlas(Places()[6]), ""); // only the card places
    }
}

TEST_F(CardsPanelTest, NoAtlasWithoutAGameAndEveryNewPanelShowsItsLevelsAtlas)
{
    Game()->m_iLevel = -1;
    Panel();
    Step();
    EXPECT_EQ(Atlas(Places()[0]), ""); // -1 is the level remembered at the start

    Game()->m_iLevel = 2;
    Step();
    EXPECT_NE(Atlas(Places()[0]), "");
    delete panel;
    // The HUD built again on the same level (the level played again): its new cards come
    // without a texture and must get the atlas too.
    Panel();
    Step();
    EXPECT_NE(Atlas(Places()[0]), "");
    EXPECT_EQ(Atlas(Places()[0]), Atlas(Places()[5]));
}

TEST_F(CardsPanelTest, ThePlacesUpToTheCardsCollectedAreShown)
{
    Panel();
    struct Case
    {
        int collected; // -1: the key is missing
        int shown;
    };
    const Case cases[] = {{-1, 0}, {3, 3}, {6, 6}, {25, 6}, {0, 0}};
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.collected);
        if (test.collected >= 0)
            Broker()->SetIntSubParameter("Game\\Crystal\\iLevel", test.collected);
        Step();
        const std::vector<CEntity*> places = Places();
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(places[static_cast<std::size_t>(i)]->m_bVisible, i < test.shown) << i;
        EXPECT_TRUE(places[6]->m_bVisible);
    }
}

} // namespace
