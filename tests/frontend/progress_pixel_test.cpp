// Progress bars drawn on the GL device under the headless driver: a horizontal and a vertical
// bar at 25 % show that part of their model, a sector at 50 % half of its square.
#include "tests/frontend/frontend_pixel_fixture.h"

#include <memory>

namespace
{

using namespace gfx;

class ProgressPixelTest : public FrontendPixelTest
{
  protected:
    void SetUp() override
    {
        FrontendPixelTest::SetUp();
        if (HasFatalFailure())
            return;

        exe.WriteFile("Models/blue.tga", TgaImage(1, 1, {0xFF0000FF}, false));
        // A bar 80 wide and 40 high and a square of 80, authored flat in x-z.
        Quad("Bar", 40, 20);
        Quad("Square", 40, 40);
    }
    void Quad(const std::string& name, int halfX, int halfZ)
    {
        const std::string x = std::to_string(halfX), z = std::to_string(halfZ);
        exe.WriteFile("Models/" + name + ".x",
                      "xof 0302txt 0032 Mesh Quad { 4; -" + x + ";0;-" + z + ";, " + x + ";0;-" + z + ";, " +
                          x + ";0;" + z + ";, -" + x + ";0;" + z +
                          ";; 2; 3;0,1,2;, 3;0,2,3;; MeshTextureCoords { 4; 0;0;, "
                          "1;0;, 1;1;, 0;1;; } MeshMaterialList { 1; 2; 0,0;; Material "
                          "{ 1;1;1;1;; 0; 0;0;0;; 0;0;0;; TextureFilename { "
                          "\"blue.tga\"; } } } }");
        Document("Models/" + name + ".xml", "<Model Name=\"" + name + "\">" + Key("FileName", name + ".x") +
                                                Key("b2D", "true") + Key("sCullMode", "None") + "</Model>");
    }
    // An entity with the model at (x, y) on the screen carrying the behaviour.
    void Control(const std::string& name, const std::string& model, int x, int y,
                 const std::string& behaviour, const std::string& keys)
    {
        ASSERT_NE(enEntityManager::Instance()->CreateEntityFromFile(Document(
                      "Entities/" + name + ".xml",
                      "<Entity Name=\"" + name + "\"><Model FileName=\"" + model + ".xml\"/>" +
                          Key("p3Position", std::to_string(x) + "," + std::to_string(y) + ",0") +
                          "<AIList><PrefixAIList><AI Name=\"" + behaviour + "\">" + Key("sID", name) + keys +
                          "</AI></PrefixAIList><AIPhysics Name=\"CAINoPhysics\"/></AIList></Entity>")),
                  nullptr);
    }

    bool Blue(int x, int y) { return Pixel(x, y) == 0xFF0000FFu; }
};

TEST_F(ProgressPixelTest, BarsAtAQuarterShowAQuarterOfTheirModelFromTheLeftAndFromTheBottom)
{
    // Bars over x 160..240 and 360..440, y 130..170 on the screen.
    Control("Across", "Bar", 200, 150, "CAIProgress", Key("fInitialValue", "25"));
    Control("Up", "Bar", 400, 150, "CAIProgress", Key("fInitialValue", "25") + Key("bVertical", "true"));
    Steps(3);
    // Horizontal: x 160..180 shown.
    EXPECT_TRUE(Blue(162, 150));
    EXPECT_TRUE(Blue(177, 150));
    EXPECT_FALSE(Blue(183, 150));
    EXPECT_FALSE(Blue(235, 150));
    // Vertical: the bottom quarter, y 160..170, shown.
    EXPECT_TRUE(Blue(400, 168));
    EXPECT_TRUE(Blue(400, 162));
    EXPECT_FALSE(Blue(400, 157));
    EXPECT_FALSE(Blue(400, 133));
}

TEST_F(ProgressPixelTest, ASectorAtHalfShowsHalfItsSquare)
{
    // The square covers x 260..340, y 310..390; the plane turns about its centre.
    Control("Clock", "Square", 300, 350, "CAISectorProgress", Key("fInitialValue", "50"));
    Steps(3);
    int shown = 0;
    for (int y = 312; y < 390; y += 4)
        for (int x = 262; x < 340; x += 4)
            shown += Blue(x, y) ? 1 : 0;
    EXPECT_EQ(shown, 20 * 20 / 2);
    EXPECT_NE(Blue(300, 320), Blue(300, 380)); // one half, split across the middle row
}

} // namespace
