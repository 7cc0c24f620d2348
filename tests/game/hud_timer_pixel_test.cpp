// The round timer drawn on the GL device under the headless driver: at 50 the disc shows only
// its left half, at 100 the whole disc.
#include "core/broker.h"
#include "game/game_behaviours.h"
#include "tests/frontend/frontend_pixel_fixture.h"

#include <string>

namespace
{

class TimerPixelTest : public FrontendPixelTest
{
  protected:
    void SetUp() override
    {
        FrontendPixelTest::SetUp();
        if (HasFatalFailure())
            return;
        RegisterGameBehaviours();
        exe.WriteFile("Models/blue.tga", TgaImage(1, 1, {0xFF0000FF}, false));
        // Two halves of a square of 80 round the origin, authored flat in x-z.
        Half("Left", -40, 0);
        Half("Right", 0, 40);
        for (const char* half : {"Left", "Right"})
            Document(std::string("Entities/") + half + ".xml",
                     std::string("<Entity Name=\"") + half + "\"><Model FileName=\"" + half +
                         ".xml\"/><AIList><AIPhysics Name=\"CAINoPhysics\"/></AIList></Entity>");
        enEntityManager::Instance()->CreateEntityFromFile(
            Document("Entities/Timer.xml",
                     "<Entity Name=\"Timer\">" + Key("p3Position", "320,240,0") +
                         "<AIList><PrefixAIList><AI Name=\"CAITimer\">" + Key("sBrokerPath", "Game\\fTime") +
                         "</AI></PrefixAIList><AIPhysics Name=\"CAINoPhysics\"/></AIList><SubEntityList>"
                         "<SubEntity FileName=\"Left.xml\"/><SubEntity "
                         "FileName=\"Right.xml\"/></SubEntityList></Entity>"));
    }
    void Half(const std::string& name, int x0, int x1)
    {
        const std::string a = std::to_string(x0), b = std::to_string(x1);
        exe.WriteFile("Models/" + name + ".x",
                      "xof 0302txt 0032 Mesh Quad { 4; " + a + ";0;-40;, " + b + ";0;-40;, " + b +
                          ";0;40;, " + a +
                          ";0;40;; 2; 3;0,1,2;, 3;0,2,3;; MeshTextureCoords { 4; 0;0;, 1;0;, 1;1;, 0;1;; } "
                          "MeshMaterialList { 1; 2; 0,0;; Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; "
                          "TextureFilename { \"blue.tga\"; } } } }");
        Document("Models/" + name + ".xml", "<Model Name=\"" + name + "\">" + Key("FileName", name + ".x") +
                                                Key("b2D", "true") + Key("sCullMode", "None") +
                                                Key("bCachable", "false") + "</Model>");
    }
    bool Blue(int x, int y) { return Pixel(x, y) == 0xFF0000FFu; }
    // How many points of a 4-pixel grid over one half of the square (x 280..320 or 320..360) are blue.
    int BlueIn(int x0)
    {
        int blue = 0;
        for (int y = 202; y < 280; y += 4)
            for (int x = x0 + 2; x < x0 + 40; x += 4)
                blue += Blue(x, y) ? 1 : 0;
        return blue;
    }
};

TEST_F(TimerPixelTest, AtFiftyOnlyTheLeftHalfOfTheDiscIsLeft)
{
    CBroker::Instance()->SetFloatSubParameter("Game\\fTime", 50);
    Steps(2);
    EXPECT_EQ(BlueIn(280), 20 * 10);
    EXPECT_EQ(BlueIn(320), 0);

    CBroker::Instance()->SetFloatSubParameter("Game\\fTime", 100);
    Steps(1);
    EXPECT_EQ(BlueIn(280), 20 * 10);
    EXPECT_EQ(BlueIn(320), 20 * 10);
}

} // namespace
