// Keeping a picture whole on the 640 by 480 screen: the least move along each axis, and an
// entity with its drawn children (a balloon card and its text) moved as one, a child in its
// parent's frame.
#include "entities/screen_fit.h"
#include "tests/entities/entity_fixture.h"

namespace
{

TEST(ScreenFitRule, TheLeastMoveBringsASpanInsideAndAnOversizedOneKeepsItsStart)
{
    const struct
    {
        const char* what;
        float low, high, margin, move;
    } cases[] = {
        {"inside", 100, 300, 0, 0},
        {"touching both edges", 0, 640, 0, 0},
        {"cut at the start", -40, 160, 0, 40},
        {"cut at the end", 560, 760, 0, -120},
        {"cut at the end, with a margin", 500, 636, 8, -4},
        {"cut at the start, with a margin", 4, 100, 8, 4},
        {"wider than the screen: its start at the screen's", -300, 500, 0, 300},
        {"wider than the screen, already at its start", 0, 700, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(screen::FitSpan(c.low, c.high, screen::kWidth, c.margin), c.move) << c.what;
}

class ScreenFitTest : public EntityTest
{
  protected:
    ScreenFitTest()
    {
        // A 2D card 200 wide and 64 high, centred on its entity, with a text child.
        exe.WriteFile("Models/Card.x",
                      "xof 0302txt 0032 Mesh Quad { 4; -0.5;0;-0.5;, 0.5;0;-0.5;, 0.5;0;0.5;, -0.5;0;0.5;; "
                      "2; 3;0,1,2;, 3;0,2,3;; MeshMaterialList { 1; 2; 0,0;; Material { 1;1;1;1;; 0; "
                      "0;0;0;; 0;0;0;; } } }");
        Document("Models/Card.xml", "<Model Name=\"Card\">" + Key("FileName", "Card.x") + Key("b2D", "true") +
                                        Key("p3Scale", "200,1,64") + "</Model>");
        EntityFile("Text.xml", "Text", Key("bTextLabel", "true") + Key("p3Position", "0,-4,0") + "<AIList/>");
    }
    // A document of its own each time: documents are cached by name.
    CEntity* Card(float x, float y, const std::string& more = "")
    {
        return Manager()->CreateEntityFromFile(EntityFile(
            "Card" + std::to_string(++made) + ".xml", "Card",
            "<Model FileName=\"Card.xml\"/>" + Key("p3Position", std::to_string(x) + "," + std::to_string(y) + ",0") +
                "<SubEntityList><SubEntity FileName=\"Text.xml\"/>" + more + "</SubEntityList><AIList/>"));
    }
    int made = 0;
};

TEST_F(ScreenFitTest, ABalloonIsMovedInWholeAndOneOnTheScreenStays)
{
    const struct
    {
        const char* what;
        float x, y, toX, toY;
        bool moves;
    } cases[] = {
        {"in the middle", 320, 240, 320, 240, false},
        {"at the top-left corner", 0, 0, 100, 32, true},
        {"half off the right edge", 600, 200, 540, 200, true},
        {"below the bottom", 320, 470, 320, 448, true},
    };
    for (const auto& c : cases)
    {
        CEntity* card = Card(c.x, c.y);
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(screen::KeepOnScreen(card), c.moves) << c.what;
        EXPECT_FLOAT_EQ(card->m_mLocal.m[3][0], c.toX) << c.what;
        EXPECT_FLOAT_EQ(card->m_mLocal.m[3][1], c.toY) << c.what;
        // The text came along: it stands where the card's document put it, in the card.
        const CEntity* text = card->FindChild("Text");
        EXPECT_FLOAT_EQ(text->m_mWorld.m[3][0], c.toX) << c.what;
        EXPECT_FLOAT_EQ(text->m_mWorld.m[3][1], c.toY - 4) << c.what;
        EXPECT_GE(card->m_WorldBox.vMin.x, 0.0f) << c.what;
        EXPECT_LE(card->m_WorldBox.vMax.y, 480.0f) << c.what;
        delete card;
    }
}

TEST_F(ScreenFitTest, AChildMovesInItsParentsFrameAndHiddenPartsDoNotCount)
{
    // A map moved 500 to the right holds the card at 120: on the screen at 620, cut at the edge.
    CEntity* map = Manager()->CreateEntityFromFile(EntityFile("Map.xml", "Map", Key("p3Position", "500,0,0") + "<AIList/>"));
    map->UpdateMatrices(false);
    CEntity* card = Card(120, 240);
    map->AppendChild(card);
    EXPECT_TRUE(screen::KeepOnScreen(card));
    EXPECT_FLOAT_EQ(card->m_mLocal.m[3][0], 40.0f);
    EXPECT_FLOAT_EQ(card->m_mWorld.m[3][0], 540.0f);

    // A hidden part far away (a decoration switched off) does not move it.
    EntityFile("Far.xml", "Far", "<Model FileName=\"Card.xml\"/>" + Key("p3Position", "2000,0,0") +
                                     Key("bVisible", "false") + "<AIList/>");
    CEntity* other = Card(320, 240, "<SubEntity FileName=\"Far.xml\"/>");
    EXPECT_FALSE(screen::KeepOnScreen(other));
    EXPECT_FLOAT_EQ(other->m_mLocal.m[3][0], 320.0f);
    EXPECT_FALSE(screen::KeepOnScreen(nullptr));
}

} // namespace
