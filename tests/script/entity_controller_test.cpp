#include "script/entity_controller.h"

#include "core/quaternion.h"
#include "render/model.h"
#include "tests/entities/entity_fixture.h"

#include <cmath>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace
{

plat::Vec3 Position(const CEntityController& c)
{
    plat::Vec3 p;
    c.GetPosition(p.x, p.y, p.z);
    return p;
}
plat::Vec3 Direction(const CEntityController& c)
{
    plat::Vec3 d;
    c.GetDirection(d.x, d.y, d.z);
    return d;
}
float RowLength(const gfx::Matrix& m, int row)
{
    return std::sqrt(m.m[row][0] * m.m[row][0] + m.m[row][1] * m.m[row][1] + m.m[row][2] * m.m[row][2]);
}
// The facing's angle toward +X from -Y in the XY plane, in degrees.
float Yaw(const plat::Vec3& d)
{
    return float(std::atan2(d.x, -d.y) * 180.0 / 3.14159265358979323846);
}

#define EXPECT_VEC3(actual, ex, ey, ez)                                                                              \
    do                                                                                                               \
    {                                                                                                                \
        const plat::Vec3 v_ = (actual);                                                                              \
        EXPECT_NEAR(v_.x, (ex), 1e-4f);                                                                              \
        EXPECT_NEAR(v_.y, (ey), 1e-4f);                                                                              \
        EXPECT_NEAR(v_.z, (ez), 1e-4f);                                                                              \
    } while (0)

class ControllerTest : public EntityTest
{
  protected:
    ControllerTest()
    {
        Registry({{"Child", "Child.xml"}, {"Shot", "Shot.xml"}});
        EntityFile("Child.xml", "Child", "<AIList/>");
        EntityFile("Shot.xml", "Shot", "<AIList/>");
        entity = Manager()->CreateEntityFromFile(EntityFile("E.xml", "E", "<AIList/>"));
        controller.SetEntity(entity);
    }
    // Scales the local axis rows (the facing grows with the Y row).
    void ScaleRows(float x, float y, float z)
    {
        const float f[3] = {x, y, z};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                entity->m_mLocal.m[i][j] *= f[i];
        entity->UpdateMatrices(true);
    }

    CEntity* entity = nullptr;
    CEntityController controller;
};

struct MoveCase
{
    const char* name;
    std::function<void(CEntityController&)> act;
    float x, y, z;
    const char* logged; // empty: nothing
};
// Cases print by their names.
inline void PrintTo(const MoveCase& c, std::ostream* os)
{
    *os << c.name;
}

class ControllerMoveTest : public ControllerTest, public testing::WithParamInterface<MoveCase>
{
};

} // namespace

// The entity's axes are scaled by 3 and it faces -Y.
TEST_P(ControllerMoveTest, MovesThePosition)
{
    const MoveCase& c = GetParam();
    ScaleRows(3, 3, 3);
    c.act(controller);
    EXPECT_VEC3(Position(controller), c.x, c.y, c.z);
    EXPECT_NEAR(entity->m_mWorld.m[3][0], c.x, 1e-4f); // the world follows
    const std::string text = log.Text();
    if (*c.logged)
        EXPECT_NE(text.find(std::string(c.logged) + " (E)"), std::string::npos) << text;
    else
        EXPECT_EQ(text.find("Error!"), std::string::npos) << text;
}

INSTANTIATE_TEST_SUITE_P(
    Controller, ControllerMoveTest,
    testing::Values(
        MoveCase{"ForwardScaled", [](CEntityController& c) { c.MoveForward(2, 0); }, 0, -6, 0, ""},
        MoveCase{"ForwardAccelerated", [](CEntityController& c) { c.MoveForward(2, 0.5f); }, 0, -0.5f, 0,
                 "Error! CEntityController::MoveForward() Trying to accelerate entity w/o enEntityLinearVelocity."},
        MoveCase{"BackwardAccelerated", [](CEntityController& c) { c.MoveForward(-2, 5); }, 0, 2, 0,
                 "Error! CEntityController::MoveForward() Trying to accelerate entity w/o enEntityLinearVelocity."},
        MoveCase{"ByVector", [](CEntityController& c) { c.MoveByVector(2, 0, 3, 0, 4); }, 1.2f, 0, 1.6f, ""},
        MoveCase{"ByVectorAccelerated", [](CEntityController& c) { c.MoveByVector(-4, 1, 0, 0, 9); }, 0, 0, -1,
                 "Error! CEntityController::MoveByVector() Trying to accelerate entity w/o enEntityLinearVelocity."},
        MoveCase{"ByZeroVector", [](CEntityController& c) { c.MoveByVector(5, 0, 0, 0, 0); }, 0, 0, 0, ""},
        MoveCase{"Shift", [](CEntityController& c) { c.ShiftByVector(1, 2, 3); }, 1, 2, 3, ""},
        MoveCase{"Set", [](CEntityController& c) { c.SetPosition(-1, 4, 7); }, -1, 4, 7, ""},
        MoveCase{"AccelerationAlongOwnAxes", [](CEntityController& c) { c.ApplyAccelerationLocal(0, 0, 5, 2); }, 0, 0,
                 6, ""},
        MoveCase{"Deccelerate", [](CEntityController& c) { c.Deccelerate(1); }, 0, 0, 0,
                 "Error! CEntityController::Deccelerate() Trying to deccelerate entity w/o enEntityLinearVelocity."}),
    [](const testing::TestParamInfo<MoveCase>& info) { return std::string(info.param.name); });

TEST_F(ControllerTest, TurnsTowardsADirectionByAtMostTheAngle)
{
    controller.TurnTowardsDirection(0, -5, 0, 30); // already facing there
    EXPECT_VEC3(Direction(controller), 0, -1, 0);
    std::vector<float> yaws;
    for (int i = 0; i < 4; ++i)
    {
        controller.TurnTowardsDirection(1, 0, 0, 30);
        yaws.push_back(Yaw(Direction(controller)));
    }
    EXPECT_NEAR(yaws[0], 30, 0.01f);
    EXPECT_NEAR(yaws[1], 60, 0.01f);
    EXPECT_NEAR(yaws[2], 90, 0.01f);
    EXPECT_NEAR(yaws[3], 90, 0.01f);
    // Straight behind: it turns about some axis across the facing.
    controller.TurnTowardsDirection(-1, 0, 0, 180);
    EXPECT_VEC3(Direction(controller), -1, 0, 0);
}

TEST_F(ControllerTest, RotationsAndDirections)
{
    ScaleRows(1, 2, 1);
    controller.SetDirection(1, 0, 0);
    EXPECT_VEC3(Direction(controller), 2, 0, 0);
    controller.RotateLocal(0, 0, 1, 90); // +X turns to +Y
    EXPECT_VEC3(Direction(controller), 0, 2, 0);
    controller.Rotate(0, 0, 1, -90); // the world matrix, read back into the local one
    EXPECT_VEC3(Direction(controller), 2, 0, 0);
    EXPECT_NEAR(entity->m_mWorld.m[1][1], entity->m_mLocal.m[1][1], 1e-5f);

    controller.SetEntityScale(1, 1, 1); // scale gone, orientation kept
    EXPECT_VEC3(Direction(controller), 1, 0, 0);
    for (int row = 0; row < 3; ++row)
        EXPECT_NEAR(RowLength(entity->m_mLocal, row), 1, 1e-5f);
    controller.ScaleEntity(2, 3, 4);
    EXPECT_NEAR(RowLength(entity->m_mLocal, 0), 2, 1e-5f);
    EXPECT_NEAR(RowLength(entity->m_mLocal, 1), 3, 1e-5f);
    EXPECT_NEAR(RowLength(entity->m_mLocal, 2), 4, 1e-5f);
    EXPECT_VEC3(Direction(controller), 3, 0, 0);
}

TEST_F(ControllerTest, LimitChildAngleHoldsYawAndPitch)
{
    controller.RotateLocal(0, 0, 1, 50);
    ASSERT_NEAR(Yaw(Direction(controller)), 50, 0.01f);
    controller.LimitChildAngle(30, -30, 0, 0);
    EXPECT_NEAR(Yaw(Direction(controller)), 30, 0.01f);

    controller.SetDirection(0, -1, 1); // 45 degrees up
    controller.LimitChildAngle(30, -30, 0, 0);
    EXPECT_VEC3(Direction(controller), 0, -1, 0);

    controller.SetDirection(-1, -1, -1); // yaw -45, pitch below zero
    controller.LimitChildAngle(-10, 10, 5, 20);
    const plat::Vec3 d = Direction(controller);
    EXPECT_NEAR(Yaw(d), -10, 0.01f);
    EXPECT_NEAR(std::asin(d.z) * 180.0 / 3.14159265358979323846, 5, 0.01f);
}

TEST_F(ControllerTest, UVShiftWritesTheModelsFirstTextureMatrix)
{
    controller.SetUVShift(0.25f, 0.5f); // no model: nothing
    entity->m_pModel = std::make_unique<CModel>();
    controller.SetUVShift(0.25f, 0.5f);
    const gfx::Matrix& m = entity->m_pModel->m_matTexture[0];
    EXPECT_FLOAT_EQ(m.m[2][0], 0.25f);
    EXPECT_FLOAT_EQ(m.m[3][0], 0.25f);
    EXPECT_FLOAT_EQ(m.m[2][1], 0.5f);
    EXPECT_FLOAT_EQ(m.m[3][1], 0.5f);
    EXPECT_TRUE(entity->m_pModel->bTextureTransform[0]);
    EXPECT_FALSE(entity->m_pModel->bTextureTransform[1]);
}

TEST_F(ControllerTest, AppearanceAndLabel)
{
    controller.SetVisible(false);
    EXPECT_FALSE(entity->m_bVisible);
    EXPECT_FALSE(entity->m_bEffectivelyVisible);
    entity->m_pModel = std::make_unique<CModel>();
    controller.SetAlphaFactor(300, false);
    EXPECT_EQ(entity->GetAlpha(), 255);
    controller.SetAlphaFactor(128, true);
    EXPECT_EQ(entity->GetAlpha(), 128);
    controller.SetTextLabel("Hello");
    EXPECT_EQ(entity->m_sText, "Hello");
}

TEST_F(ControllerTest, SpawnsChildrenAndEntities)
{
    const CEntityController child = controller.SpawnChildEntity("Child", 1, 2, 3, 0, 0, 90);
    ASSERT_TRUE(child.IsValid());
    EXPECT_EQ(child.GetEntity()->GetParent(), entity);
    EXPECT_VEC3(Position(child), 1, 2, 3);
    EXPECT_VEC3(Direction(child), 1, 0, 0); // turned 90 degrees about Z
    EXPECT_EQ(controller.GetChild("Child").GetEntity(), child.GetEntity());
    EXPECT_FALSE(controller.GetChild("child").IsValid()); // exact names
    EXPECT_FALSE(controller.SpawnChildEntity("Nobody", 0, 0, 0, 0, 0, 0).IsValid());

    controller.SetPosition(10, 0, 0);
    CEntity* shot = controller.MakeShot("Shot", 0, 1, 0, 0, 0, 0);
    ASSERT_NE(shot, nullptr);
    EXPECT_NEAR(shot->m_mWorld.m[3][0], 10, 1e-4f);
    EXPECT_NEAR(shot->m_mWorld.m[3][1], 1, 1e-4f);
    EXPECT_NE(controller.SpawnEntity("Shot", 0, 0, 0, 0, 0, 0), nullptr);
    EXPECT_EQ(controller.SpawnEntity("Nobody", 0, 0, 0, 0, 0, 0), nullptr);
    const std::size_t before = Manager()->GetNewCount();
    controller.SpawnEntities("Shot,;Shot");
    EXPECT_EQ(Manager()->GetNewCount(), before + 2);
}

TEST_F(ControllerTest, EulerMatrixRotatesXThenYThenZ)
{
    const gfx::Matrix m = CEntityController::EulerMatrix(1, 2, 3, 90, 0, 0);
    EXPECT_VEC3((plat::Vec3{m.m[1][0], m.m[1][1], m.m[1][2]}), 0, 0, 1);
    const gfx::Matrix n = CEntityController::EulerMatrix(0, 0, 0, 0, 90, 0);
    EXPECT_VEC3((plat::Vec3{n.m[0][0], n.m[0][1], n.m[0][2]}), 0, 0, -1);
    EXPECT_VEC3((plat::Vec3{m.m[3][0], m.m[3][1], m.m[3][2]}), 1, 2, 3);
}

TEST_F(ControllerTest, RepulsionPushesAwayFromHitsOfTheGroups)
{
    CEntity* other = Manager()->CreateEntityFromFile(EntityFile("O.xml", "O", "<AIList/>"));
    other->m_dwOHG = 0x10; // "Collidable"
    entity->m_WorldBox = {{1, 0, 0}, {3, 2, 2}};
    other->m_WorldBox = {{0, 0, 0}, {2, 2, 2}};
    enHitManager* hits = enHitManager::Instance();
    hits->m_Hits.push_back({0, 0, 0, 0.5f, other, entity});
    hits->m_Hits.push_back({0, 0, 0, 0.0f, entity, other}); // a flat hit pushes nothing

    controller.RepulseFromEntities("Ball", 4, 0); // other groups: nothing
    EXPECT_VEC3(Position(controller), 0, 0, 0);
    controller.RepulseFromEntities("Collidable", 4, 0); // unlimited
    EXPECT_VEC3(Position(controller), 2, 0, 0);
    controller.RepulseFromEntities("Collidable", 4, 0.5f);
    EXPECT_VEC3(Position(controller), 2.5f, 0, 0);
    controller.RepulseFromEntities("NoSuchGroup", 4, 0);
    EXPECT_VEC3(Position(controller), 2.5f, 0, 0);
}

// Every operation on a null entity and on one killed and deleted does nothing; IsValid tells.
TEST_F(ControllerTest, DeadAndNullEntitiesAreLeftAlone)
{
    // A newer entity at the address of the handle's (its serial number differs) is not its entity.
    const std::int32_t id = entity->m_iID;
    entity->m_iID = id + 1000;
    EXPECT_FALSE(controller.IsValid());
    controller.ShiftByVector(1, 0, 0);
    entity->m_iID = id;
    EXPECT_TRUE(controller.IsValid());
    EXPECT_VEC3(Position(controller), 0, 0, 0);

    const CEntityController child = controller.SpawnChildEntity("Child", 0, 0, 0, 0, 0, 0);
    CEntityController copy = controller;
    EXPECT_TRUE(copy.IsValid());
    copy.KillEntity();
    EXPECT_TRUE(controller.IsValid()); // killed, not yet deleted
    Tick();
    Tick();
    ASSERT_FALSE(Manager()->ContainsEntity(entity));

    CEntityController none;
    for (CEntityController* c : {&controller, &copy, const_cast<CEntityController*>(&child), &none})
    {
        EXPECT_FALSE(c->IsValid());
        c->SetEntityScale(1, 1, 1);
        c->ScaleEntity(2, 2, 2);
        c->MoveForward(1, 0);
        c->MoveForward(1, 1);
        c->MoveByVector(1, 1, 1, 0, 0);
        c->SetUVShift(1, 1);
        c->LimitChildAngle(0, 0, 0, 0);
        c->Deccelerate(1);
        EXPECT_EQ(c->MakeShot("Shot", 0, 0, 0, 0, 0, 0), nullptr);
        c->RepulseFromEntities("All", 1, 1);
        c->KillEntity();
        c->Rotate(0, 0, 1, 5);
        c->RotateLocal(0, 0, 1, 5);
        c->TurnTowardsDirection(1, 0, 0, 5);
        EXPECT_EQ(c->SpawnEntity("Shot", 0, 0, 0, 0, 0, 0), nullptr);
        EXPECT_FALSE(c->SpawnChildEntity("Child", 0, 0, 0, 0, 0, 0).IsValid());
        EXPECT_FALSE(c->GetChild("Child").IsValid());
        c->SpawnEntities("Shot");
        c->ShiftByVector(1, 1, 1);
        EXPECT_VEC3(Position(*c), 0, 0, 0);
        c->SetPosition(1, 1, 1);
        EXPECT_VEC3(Direction(*c), 0, 0, 0);
        c->SetDirection(1, 0, 0);
        c->SetVisible(false);
        c->SetAlphaFactor(0, true);
        c->SetTextLabel("x");
        c->ApplyAccelerationLocal(1, 0, 0, 1);
    }
    EXPECT_EQ(Manager()->GetNewCount(), 0u);
    EXPECT_EQ(log.Text().find("Deccelerate"), std::string::npos);
}
