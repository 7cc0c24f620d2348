// The field meshes of a small level drawn on the GL device under the headless driver: the
// background under the cells, the network strips between their centres and the border band
// around the block, each found on the back buffer where its geometry puts it.
#include "entities/entity.h"
#include "entities/entity_manager.h"
#include "game/field/field_mesh_builder.h"
#include "tests/entities/gl_entity_fixture.h"

#include <cmath>

namespace
{

using namespace gfx;

constexpr int kSide = tFieldLattice::kSize; // cells along each side of the lattice
constexpr std::uint32_t kRed = 0xFFFF0000u, kGreen = 0xFF00FF00u, kBlue = 0xFF0000FFu, kBlack = 0xFF000000u;

class FieldMeshPixelTest : public GlEntityPixelTest
{
  protected:
    // An entity whose 2D model carries a custom mesh with a texture of one colour, at depth z.
    CEntity* MeshEntity(const std::string& name, std::uint32_t colour, float z, const tFieldMesh& mesh)
    {
        exe.WriteFile("Models/" + name + ".tga", TgaImage(1, 1, {colour}, false));
        Document("Models/" + name + ".xml", "<Model Name=\"" + name + "\">" + Key("bUseCustomMesh", "true") +
                                                Key("b2D", "true") + Key("sCullMode", "None") +
                                                Key("sCustomTexture", name + ".tga") + "</Model>");
        CEntity* entity = enEntityManager::Instance()->CreateEntityFromFile(
            Document("Entities/" + name + ".xml", "<Entity Name=\"" + name + "\"><Model FileName=\"" + name +
                                                      ".xml\"/><AIList><AIPhysics Name=\"CAINoPhysics\"/>"
                                                      "</AIList></Entity>"));
        EXPECT_NE(entity, nullptr);
        if (!entity)
            return nullptr;
        CModel::tCustomMesh* custom = entity->m_pModel->m_pCustomMesh.get();
        custom->m_Vertices = mesh.m_Vertices;
        custom->m_Indices = mesh.m_Indices;
        entity->m_mLocal.m[3][2] = z;
        return entity;
    }
    std::uint32_t At(plat::Vec2 p) { return Pixel(static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y))); }
};

TEST_F(FieldMeshPixelTest, BackgroundNetworkAndBorderAreDrawnWhereTheirGeometryLies)
{
    // A 3 by 3 block of cells in the middle of the lattice, centred on the screen.
    tFieldLattice lattice;
    const float cs = std::cos(3.14159265358979f / 4.0f);
    const float sn = std::sin(3.14159265358979f / 4.0f);
    for (int r = 0; r < kSide; ++r)
        for (int c = 0; c < kSide; ++c)
        {
            const float y = 25.6f * static_cast<float>(r) + 12.8f - 409.6f;
            const float x = 25.6f * static_cast<float>(c) + 12.8f - 409.6f;
            lattice.m_bHole[r * kSide + c] = r < 15 || r > 17 || c < 15 || c > 17;
            lattice.m_Centre[r * kSide + c] = {x * cs - y * sn + 320.0f, y * cs + x * sn + 240.0f};
        }
    tFieldMesh background, border, network;
    CFieldMeshBuilder::tBorderWork work;
    CFieldMeshBuilder::BuildBackground(lattice, background);
    CFieldMeshBuilder::BuildBorder(lattice, 6.0f, 0.0f, border, work);
    CFieldMeshBuilder::BuildNetwork(lattice, 10.0f, 1.6f, network);
    ASSERT_NE(MeshEntity("Background", kRed, 0.5f, background), nullptr);
    ASSERT_NE(MeshEntity("Border", kGreen, 0.4f, border), nullptr);
    ASSERT_NE(MeshEntity("Network", kBlue, 0.4f, network), nullptr);

    enEntityManager::Instance()->Update();
    ASSERT_EQ(device->Clear(0, nullptr, clear::Target | clear::ZBuffer, kBlack, 1.0f, 0), result::Ok);
    ASSERT_EQ(device->BeginScene(), result::Ok);
    enEntityManager::Instance()->RenderAll();
    device->EndScene();

    auto plus = [](plat::Vec2 a, float dx, float dy) { return plat::Vec2{a.x + dx, a.y + dy}; };
    const plat::Vec2 middle = lattice.Centre(16, 16);
    // Inside a cell but away from its links: the background.
    EXPECT_EQ(At(plus(middle, 0.0f, -11.0f)), kRed);
    EXPECT_EQ(At(plus(middle, 11.0f, 0.0f)), kRed);
    // Halfway between two linked centres, and on a centre: the network over the background.
    const plat::Vec2 neighbour = lattice.Centre(16, 17);
    EXPECT_EQ(At({(middle.x + neighbour.x) / 2, (middle.y + neighbour.y) / 2}), kBlue);
    EXPECT_EQ(At(middle), kBlue);
    // The outer edge of the block's top row faces row 14, half a cell from the row's centres,
    // along (1, -1): the band lies from that edge to 6 beyond, nothing further out.
    const plat::Vec2 top = lattice.Centre(15, 16);
    const float h = 12.8f * std::sqrt(2.0f) / 2.0f; // half a cell along each axis
    const float d = 1.0f / std::sqrt(2.0f);
    EXPECT_EQ(At(plus(top, h + 3.0f * d, -h - 3.0f * d)), kGreen);
    EXPECT_EQ(At(plus(top, h + 10.0f * d, -h - 10.0f * d)), kBlack);
    EXPECT_EQ(At(plus(top, h - 3.0f * d, -h + 3.0f * d)), kRed) << "the band stays out of the cells";
    // Far from the block: nothing.
    EXPECT_EQ(Pixel(40, 40), kBlack);
}

} // namespace
