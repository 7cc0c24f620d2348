// Two effects drawn on the GL device under the headless driver: the sky's colours sampled from
// its noise texture and spread over the frame, and an energy line's lit strip.
#include "game/effects/ai_energy_line.h"
#include "game/effects/ai_sky_effect.h"
#include "game/game_behaviours.h"
#include "platform/gfx/math.h"
#include "tests/entities/gl_entity_fixture.h"
#include "tests/entities/test_behaviours.h"

#include <cstdlib>

namespace
{

class EffectsPixelTest : public GlEntityPixelTest
{
  protected:
    void SetUp() override
    {
        GlEntityPixelTest::SetUp();
        if (HasFatalFailure())
            return;
        RegisterGameBehaviours();
        exe.WriteFile("Models/White.tga", TgaImage(1, 1, {0xFFFFFFFF}, false));
        // A 2 by 1 noise: red, then blue.
        exe.WriteFile("Models/Noise.tga", TgaImage(2, 1, {0xFFFF0000, 0xFF0000FF}, false));
        Document("Models/Mesh.xml", "<Model Name=\"Mesh\">" + Key("bUseCustomMesh", "true") + Key("b2D", "true") +
                                        Key("sCullMode", "None") + Key("bZBufferEnable", "false") +
                                        Key("sCustomTexture", "White.tga") + "</Model>");
    }
    CEntity* Make(const std::string& name, const std::string& ai, const std::string& position)
    {
        return enEntityManager::Instance()->CreateEntityFromFile(
            Document("Models/" + name + ".xml",
                     "<Entity Name=\"" + name + "\"><Model FileName=\"Mesh.xml\"/>" + Key("p3Position", position) +
                         "<AIList><PrefixAIList>" + ai +
                         "</PrefixAIList><AIPhysics Name=\"CAINoPhysics\"/></AIList></Entity>"));
    }
    void Frame()
    {
        enEntityManager::Instance()->Update();
        ASSERT_EQ(device->Clear(0, nullptr, gfx::clear::Target | gfx::clear::ZBuffer, 0xFF000000, 1.0f, 0),
                  gfx::result::Ok);
        ASSERT_EQ(device->BeginScene(), gfx::result::Ok);
        enEntityManager::Instance()->RenderAll();
        device->EndScene();
    }
    // Whether two colours differ by at most `tolerance` in each channel.
    static bool Near(std::uint32_t a, std::uint32_t b, int tolerance)
    {
        for (int shift = 0; shift < 24; shift += 8)
            if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > tolerance)
                return false;
        return true;
    }
};

TEST_F(EffectsPixelTest, TheSkyColoursTheFrameFromItsNoise)
{
    // Two cells across: the columns sample red (u 0), blue (u 0.5) and red again (u 1 wraps).
    ASSERT_NE(Make("Sky", AI("CAISkyEffect", Key("sNoiseTexture", "Noise.tga") + Key("iNumCellsX", "2") +
                                                  Key("iNumCellsY", "1")),
                   "320,240,0.5"),
              nullptr);
    Frame(); // the entity joins
    Frame(); // the grid, coloured
    EXPECT_TRUE(Near(Pixel(2, 240), 0xFFFF0000, 8)) << std::hex << Pixel(2, 240);
    EXPECT_TRUE(Near(Pixel(320, 10), 0xFF0000FF, 8)) << std::hex << Pixel(320, 10);
    EXPECT_TRUE(Near(Pixel(637, 470), 0xFFFF0000, 8)) << std::hex << Pixel(637, 470);
    EXPECT_TRUE(Near(Pixel(160, 240), 0xFF7F007F, 8)) << std::hex << Pixel(160, 240);
}

TEST_F(EffectsPixelTest, AnEnergyLineLightsItsStripBehindTheFront)
{
    CEntity* line = Make("Line",
                         AI("CAIEnergyLine", Key("sTexture", "White.tga") + Key("fAdditionalPointsDeviation", "0") +
                                                 Key("fLineWidth", "20")),
                         "0,0,0.5");
    ASSERT_NE(line, nullptr);
    line->m_mLocal = gfx::MatrixTranslation(100.0f, 240.0f, 0.5f);
    line->m_mLocal.m[0][0] = 440.0f;
    Frame(); // the strip
    CAIEnergyLine* energy = nullptr;
    for (C_AI* ai : line->m_PrefixAIs)
        energy = energy ? energy : dynamic_cast<CAIEnergyLine*>(ai);
    ASSERT_NE(energy, nullptr);
    energy->m_fFront = 2.0f; // the front far past the end: everything behind it is lit
    Frame();
    EXPECT_EQ(Pixel(320, 240), 0xFFFFFFFFu);
    EXPECT_EQ(Pixel(320, 234), 0xFFFFFFFFu);
    EXPECT_EQ(Pixel(500, 246), 0xFFFFFFFFu);
    EXPECT_EQ(Pixel(320, 256), 0xFF000000u); // beyond half the width
    EXPECT_EQ(Pixel(90, 240), 0xFF000000u);  // before the start
    EXPECT_EQ(Pixel(550, 240), 0xFF000000u); // past the end
}

} // namespace
