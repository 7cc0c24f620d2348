// The sky effect: the grid over the frame, its limits, and the colours read from each texel
// format of the noise texture at the scrolled texture coordinates.
#include "game/effects/ai_sky_effect.h"
#include "platform/gfx/resources.h"
#include "render/model.h"
#include "tests/game/effects/effects_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace
{

class SkyEffectTest : public EffectsTest
{
  public:
    ~SkyEffectTest() override
    {
        if (texture)
            texture->Release();
    }
    CEntity* Sky(const std::string& keys)
    {
        CEntity* sky = Carrier(AI("CAISkyEffect", keys), "", "Sky");
        effect = Find<CAISkyEffect>(sky);
        return sky;
    }
    // A texture of `format` whose texel i holds texels[i] (its low bytes).
    gfx::Texture* Noise(gfx::Format format, std::uint32_t width, std::uint32_t height,
                        const std::vector<std::uint32_t>& texels)
    {
        if (texture)
            texture->Release();
        texture = new gfx::Texture(width, height, 1, 0, format, gfx::Pool::Managed);
        gfx::LockedRect locked;
        EXPECT_EQ(texture->LockRect(0, &locked, nullptr, 0), gfx::result::Ok);
        const std::uint32_t size = gfx::TexelBytes(format);
        for (std::size_t i = 0; i < texels.size(); ++i)
        {
            auto* row = static_cast<std::uint8_t*>(locked.pBits) + (i / width) * locked.Pitch;
            std::memcpy(row + (i % width) * size, &texels[i], size);
        }
        texture->UnlockRect(0);
        return texture;
    }
    static std::vector<CModel::tCustomVertex>& Vertices(CEntity* sky) { return sky->m_pModel->m_pCustomMesh->m_Vertices; }

    gfx::Texture* texture = nullptr;
    CAISkyEffect* effect = nullptr;
};

TEST_F(SkyEffectTest, TheGridCoversTheFrameCentredOnTheOrigin)
{
    struct Case
    {
        const char* name;
        int x, y;
        std::size_t vertices, indices;
    };
    const Case cases[] = {
        {"1 by 1: the corners and two triangles", 1, 1, 4, 6},
        {"the default 10 by 10", 10, 10, 121, 600},
        {"0 cells: nothing", 0, 5, 0, 0},
        {"negative cells: nothing", 4, -1, 0, 0},
        {"255 by 255: 65,536 vertices", 255, 255, 65536, 255 * 255 * 6},
        {"256 by 255: too many for 16-bit indices", 256, 255, 0, 0},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        CEntity* sky = Sky(Key("iNumCellsX", std::to_string(test.x)) + Key("iNumCellsY", std::to_string(test.y)));
        Tick();
        EXPECT_EQ(Vertices(sky).size(), test.vertices);
        EXPECT_EQ(sky->m_pModel->m_pCustomMesh->m_Indices.size(), test.indices);
        delete sky;
    }
    EXPECT_EQ(log.Count("CAISkyEffect: a grid of 256 by 255 cells needs more than 65536 vertices."), 1);

    CEntity* sky = Sky(Key("iNumCellsX", "1") + Key("iNumCellsY", "1"));
    Tick();
    const std::vector<CModel::tCustomVertex>& v = Vertices(sky);
    const float corners[4][4] = {{-320, -240, 0, 0}, {320, -240, 1, 0}, {-320, 240, 0, 1}, {320, 240, 1, 1}};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(v[i].x, corners[i][0]);
        EXPECT_EQ(v[i].y, corners[i][1]);
        EXPECT_EQ(v[i].u, corners[i][2]);
        EXPECT_EQ(v[i].v, corners[i][3]);
        EXPECT_EQ(v[i].nz, 1.0f);
        EXPECT_EQ(v[i].color, 0xFFFFFFFFu); // no noise texture: the colours stay
    }
    EXPECT_EQ(sky->m_pModel->m_pCustomMesh->m_Indices, (std::vector<std::uint16_t>{0, 1, 2, 2, 1, 3}));
}

TEST_F(SkyEffectTest, EachTexelFormatGivesItsColour)
{
    struct Case
    {
        const char* name;
        gfx::Format format;
        std::uint32_t texel, colour;
    };
    const Case cases[] = {
        {"A8R8G8B8 as it is", gfx::Format::A8R8G8B8, 0x80123456, 0x80123456},
        {"X8R8G8B8 as it is", gfx::Format::X8R8G8B8, 0x00ABCDEF, 0x00ABCDEF},
        {"A1R5G5B5 unscaled", gfx::Format::A1R5G5B5, 0x8000 | 31 << 10 | 1 << 5 | 16, 0xFF1F0110},
        {"X1R5G5B5 unscaled", gfx::Format::X1R5G5B5, 3 << 10 | 30 << 5 | 7, 0xFF031E07},
        {"R5G6B5: green's top five bits one up", gfx::Format::R5G6B5, 31 << 11 | 63 << 5 | 1, 0xFF1F3E01},
        {"R5G6B5: green's low bit dropped", gfx::Format::R5G6B5, 1 << 5, 0xFF000000},
        {"L8 grey", gfx::Format::L8, 0x7F, 0xFF7F7F7F},
        {"A4R4G4B4 is not read: the colour stays", gfx::Format::A4R4G4B4, 0x1234, 0xFFFFFFFF},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        CEntity* sky = Sky(Key("iNumCellsX", "1") + Key("iNumCellsY", "1"));
        effect->m_pNoiseTexture = Noise(test.format, 2, 2, {0, test.texel, 0, 0});
        // Vertex 0 samples column 0 + 0.5 x 2 = 1 of row 0.
        effect->m_vNoiseMoveSpeed = {0.5f, 0.0f, 0.0f};
        Tick();
        EXPECT_EQ(Vertices(sky)[0].color, test.colour);
        delete sky;
    }
}

TEST_F(SkyEffectTest, TheOffsetScrollsAndACoordinateOfExactlyOneWrapsToTheFirstTexel)
{
    // A 4 by 4 texture of distinct texels on a grid of 4 by 4 cells.
    std::vector<std::uint32_t> texels(16);
    for (std::uint32_t i = 0; i < 16; ++i)
        texels[i] = 0xFF000000u | i;
    struct Case
    {
        const char* name;
        float speedX, speedY;
        int ticks;
    };
    const Case cases[] = {
        {"still: u of 1 is column 0", 0.0f, 0.0f, 3},
        {"forward, wrapped many times", 0.25f, 0.75f, 50},
        {"backward: truncation toward zero, positive modulo", -0.125f, -0.5f, 7},
        {"backward, wrapped many times", -0.375f, -1.25f, 41},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        CEntity* sky = Sky(Key("iNumCellsX", "4") + Key("iNumCellsY", "4"));
        effect->m_pNoiseTexture = Noise(gfx::Format::A8R8G8B8, 4, 4, texels);
        effect->m_vNoiseMoveSpeed = {test.speedX, test.speedY, 0.0f};
        for (int i = 0; i < test.ticks; ++i)
            Tick();
        EXPECT_LT(std::fabs(effect->m_vNoiseOffset.x), 2.0f);
        EXPECT_LT(std::fabs(effect->m_vNoiseOffset.y), 2.0f);
        // The speeds are exact binary fractions: the whole offset is known exactly.
        const double ox = static_cast<double>(test.speedX) * test.ticks, oy = static_cast<double>(test.speedY) * test.ticks;
        const std::vector<CModel::tCustomVertex>& v = Vertices(sky);
        for (std::size_t i = 0; i < v.size(); ++i)
        {
            const auto index = [](double coordinate) {
                long long t = static_cast<long long>(std::trunc(coordinate * 4));
                return static_cast<std::uint32_t>(((t % 4) + 4) % 4);
            };
            const std::uint32_t column = index(v[i].u + ox), row = index(v[i].v + oy);
            EXPECT_EQ(v[i].color, texels[row * 4 + column]) << i;
        }
        if (test.ticks == 3)
        {
            EXPECT_EQ(v[4].u, 1.0f);
            EXPECT_EQ(v[4].color, texels[0]); // column 0 of row 0
        }
        delete sky;
    }
}

TEST_F(SkyEffectTest, TexelIndicesTruncateThenWrapIntoTheTexture)
{
    struct Case
    {
        float coordinate;
        std::uint32_t size, index;
    };
    const Case cases[] = {
        {0.0f, 4, 0}, {3.9f, 4, 3}, {4.0f, 4, 0}, {-0.5f, 4, 0}, {-1.5f, 4, 3}, {-4.0f, 4, 0},
        {1e10f, 3, 1}, {-1e10f, 3, 2}, {std::nanf(""), 4, 0}, {INFINITY, 4, 0},
    };
    for (const Case& test : cases)
        EXPECT_EQ(CAISkyEffect::TexelIndex(test.coordinate, test.size), test.index) << test.coordinate;
}

TEST_F(SkyEffectTest, WithoutACustomMeshItWarnsOnceAndKeepsTicking)
{
    CEntity* bare = Manager()->CreateEntityFromFile(
        EntityFile("bare.xml", "Bare", Key("bTextLabel", "true") + AIList(AI("CAISkyEffect"), "CAINoPhysics")));
    ASSERT_NE(bare, nullptr);
    CEntity* sky = Sky("");
    sky->m_pModel->m_pCustomMesh.reset();
    effect->m_pNoiseTexture = Noise(gfx::Format::L8, 1, 1, {0x40});
    for (int i = 0; i < 3; ++i)
        Tick();
    // No model at all is silent; a model without a custom mesh is told once.
    EXPECT_EQ(log.Count("CAISkyEffect works only with custom mesh."), 1);
}

} // namespace
