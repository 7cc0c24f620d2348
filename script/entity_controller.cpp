#include "script/entity_controller.h"

#include "core/debug_log.h"
#include "core/quaternion.h"
#include "core/split_string.h"
#include "entities/entity.h"
#include "entities/entity_manager.h"
#include "entities/hit_manager.h"
#include "entities/texture_shift.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{

constexpr float kEpsilon = 1.1920929e-7f;
constexpr double kPi = 3.14159265358979323846;

plat::Vec3 Row(const gfx::Matrix& m, int row)
{
    return {m.m[row][0], m.m[row][1], m.m[row][2]};
}
void SetRow(gfx::Matrix& m, int row, const plat::Vec3& v)
{
    m.m[row][0] = v.x;
    m.m[row][1] = v.y;
    m.m[row][2] = v.z;
}
plat::Vec3 Scaled(const plat::Vec3& v, float s)
{
    return {v.x * s, v.y * s, v.z * s};
}
plat::Vec3 Add(const plat::Vec3& a, const plat::Vec3& b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
float Dot(const plat::Vec3& a, const plat::Vec3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
float Length(const plat::Vec3& v)
{
    return std::sqrt(Dot(v, v));
}
plat::Vec3 Cross(const plat::Vec3& a, const plat::Vec3& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
// Length 1, or unchanged when zero.
plat::Vec3 Normalised(const plat::Vec3& v)
{
    const float length = Length(v);
    return length > 0 ? Scaled(v, 1.0f / length) : v;
}
plat::Vec3 Facing(const gfx::Matrix& m)
{
    return {-m.m[1][0], -m.m[1][1], -m.m[1][2]};
}
float Degrees(double radians)
{
    return float(radians * 180.0 / kPi);
}

// Each of the three axis rows times the rotation (row vector times matrix); the position stays.
void RotateRows(gfx::Matrix& m, const CQuaternion& q)
{
    plat::Vec3 r[3];
    q.ToRotationRows(r);
    for (int i = 0; i < 3; ++i)
    {
        const plat::Vec3 v = Row(m, i);
        SetRow(m, i, Add(Add(Scaled(r[0], v.x), Scaled(r[1], v.y)), Scaled(r[2], v.z)));
    }
}
void RotateRows(gfx::Matrix& m, const plat::Vec3& axis, float angle)
{
    CQuaternion q;
    q.FromAxisAngle(axis.x, axis.y, axis.z, angle);
    RotateRows(m, q);
}

// A step from a standing start: the speed, limited by the acceleration.
float StartingStep(float speed, float acceleration)
{
    if (speed == 0.0f)
        return 0.0f;
    if (std::fabs(speed) <= std::fabs(acceleration))
        return speed;
    return std::copysign(std::fabs(acceleration), speed);
}

// The amount that brings `value` inside the bounds (in either order); 0 when inside.
float IntoRange(float value, float bound1, float bound2)
{
    const float low = std::min(bound1, bound2), high = std::max(bound1, bound2);
    if (value < low)
        return low - value;
    if (value > high)
        return high - value;
    return 0.0f;
}

plat::Vec3 BoxCentre(const plat::Box3& box)
{
    return Scaled(Add(box.vMin, box.vMax), 0.5f);
}

} // namespace

void CEntityController::SetEntity(CEntity* entity)
{
    m_pEntity = entity;
    m_iEntityID = entity ? entity->m_iID : -1;
}

CEntity* CEntityController::Live() const
{
    const enEntityManager* manager = enEntityManager::s_pInstance;
    if (!m_pEntity || !manager || !manager->ContainsEntity(m_pEntity))
        return nullptr;
    // The address may have been taken by a newer entity: the serial number tells.
    return m_pEntity->m_iID == m_iEntityID ? m_pEntity : nullptr;
}

bool CEntityController::IsValid() const
{
    return Live() != nullptr;
}

CEntityController CEntityController::GetChild(const std::string& name) const
{
    CEntity* entity = Live();
    return CEntityController(entity ? entity->FindChild(name) : nullptr);
}

void CEntityController::SetEntityScale(float x, float y, float z)
{
    CEntity* entity = Live();
    if (!entity)
        return;
    const float lengths[3] = {x, y, z};
    for (int i = 0; i < 3; ++i)
    {
        const plat::Vec3 row = Row(entity->m_mLocal, i);
        const float length = Length(row);
        if (length > 0)
            SetRow(entity->m_mLocal, i, Scaled(row, lengths[i] / length));
    }
    entity->UpdateMatrices(true);
}

void CEntityController::ScaleEntity(float x, float y, float z)
{
    CEntity* entity = Live();
    if (!entity)
        return;
    const float factors[3] = {x, y, z};
    for (int i = 0; i < 3; ++i)
        SetRow(entity->m_mLocal, i, Scaled(Row(entity->m_mLocal, i), factors[i]));
    entity->UpdateMatrices(true);
}

void CEntityController::MoveForward(float speed, float acceleration)
{
    CEntity* entity = Live();
    if (!entity)
        return;
    const plat::Vec3 facing = Facing(entity->m_mLocal);
    plat::Vec3 step;
    if (acceleration == 0.0f)
        step = Scaled(facing, speed);
    else
    {
        CDebugLog::Instance()->Print(
            1, "Error! CEntityController::MoveForward() Trying to accelerate entity w/o enEntityLinearVelocity. (%s)",
            entity->m_sName.c_str());
        step = Scaled(Normalised(facing), StartingStep(speed, acceleration));
    }
    SetRow(entity->m_mLocal, 3, Add(Row(entity->m_mLocal, 3), step));
    entity->UpdateMatrices(true);
}

void CEntityController::MoveByVector(float speed, float acceleration, float x, float y, float z)
{
    CEntity* entity = Live();
    if (!entity)
        return;
    const plat::Vec3 direction = Normalised({x, y, z});
    float amount = speed;
    if (acceleration != 0.0f)
    {
        CDebugLog::Instance()->Print(
            1, "Error! CEntityController::MoveByVector() Trying to accelerate entity w/o enEntityLinearVelocity. (%s)",
            entity->m_sName.c_str());
        amount = StartingStep(speed, acceleration);
    }
    SetRow(entity->m_mLocal, 3, Add(Row(entity->m_mLocal, 3), Scaled(direction, amount)));
    entity->UpdateMatrices(true);
}

void CEntityController::SetUVShift(float u, float v)
{
    CEntity* entity = Live();
    if (entity && entity->m_pModel)
        WriteTextureShift(*entity->m_pModel, 0, u, v);
}

void CEntityController::LimitChildAngle(float yaw1, float yaw2, float pitch1, float pitch2)
{
    CEntity* entity = Live();
    if (!entity)
        return;
    gfx::Matrix& local = entity->m_mLocal;

    auto flatFacing = [&local]() {
        const plat::Vec3 f = Facing(local);
        const float length = std::sqrt(f.x * f.x + f.y * f.y);
        return length > 0 ? plat::Vec2{f.x / length, f.y / length} : plat::Vec2{f.x, f.y};
    };

    const plat::Vec2 d = flatFacing();
    float yaw = Degrees(std::acos(std::clamp(-d.y, -1.0f, 1.0f)));
    if (d.x < 0)
        yaw = -yaw;
    const float yawDelta = IntoRange(yaw, yaw1, yaw2);
    if (std::fabs(yawDelta) > kEpsilon)
        RotateRows(local, {0, 0, 1}, yawDelta);
    entity->UpdateWorldFromLocal();

    const plat::Vec3 f = Normalised(Facing(local));
    const plat::Vec2 h = flatFacing();
    if (h.x == 0.0f && h.y == 0.0f)
        return;
    float pitch = Degrees(std::acos(std::clamp(f.x * h.x + f.y * h.y, 0.0f, 1.0f)));
    if (f.z < 0)
        pitch = -pitch;
    const float pitchDelta = IntoRange(pitch, pitch1, pitch2);
    if (std::fabs(pitchDelta) > kEpsilon)
        RotateRows(local, {h.y, -h.x, 0}, pitchDelta);
    entity->UpdateWorldFromLocal();
}

void CEntityController::Deccelerate(float /*amount*/)
{
    if (CEntity* entity = Live())
        CDebugLog::Instance()->Print(
            1, "Error! CEntityController::Deccelerate() Trying to deccelerate entity w/o enEntityLinearVelocity. (%s)",
            entity->m_sName.c_str());
}

CEntity* CEntityController::MakeShot(const std::string& name, float x, float y, float z, float a, float b, float c)
{
    CEntity* entity = Live();
    return entity ? entity->SpawnEntity(name, EulerMatrix(x, y, z, a, b, c), true) : nullptr;
}

void CEntityController::RepulseFromEntities(const std::string& hitGroups, float strength, float maxShift)
{
    CEntity* entity = Live();
    const enHitManager* hits = enHitManager::s_pInstance;
    if (!entity || !hits)
        return;
    const std::uint32_t mask = enHitManager::ParseHitGroups(hitGroups);
    if (mask == 0)
        return;
    plat::Vec3 push;
    for (const enHitManager::tHit& hit : hits->GetHits())
    {
        const CEntity* other = hit.first == entity ? hit.second : hit.second == entity ? hit.first : nullptr;
        if (!other || (other->m_dwOHG & mask) == 0)
            continue;
        const plat::Vec3 centre = BoxCentre(entity->m_WorldBox), otherCentre = BoxCentre(other->m_WorldBox);
        const plat::Vec3 d = Normalised({centre.x - otherCentre.x, centre.y - otherCentre.y, centre.z - otherCentre.z});
        const float weight = strength * std::min(hit.volume, 1.0f);
        push.x += weight * d.x;
        push.y += weight * d.y;
    }
    const float length = Length(push);
    if (std::fabs(maxShift) > kEpsilon && length > maxShift && length > kEpsilon)
        push = Scaled(push, maxShift / length);
    entity->m_mLocal.m[3][0] += push.x;
    entity->m_mLocal.m[3][1] += push.y;
    entity->UpdateMatrices(true);
}

void CEntityController::KillEntity()
{
    if (CEntity* entity = Live())
        entity->Kill();
}

void CEntityController::Rotate(float x, float y, float z, float angle)
{
    CEntity* entity = Live();
    if (!entity)
        return;
    RotateRows(entity->m_mWorld, {x, y, z}, angle);
    entity->UpdateLocalFromWorld();
}

void CEntityController::RotateLocal(float x, float y, float z, float angle)
{
    CEntity* entity = Live();
    if (!entity)
        return;
    RotateRows(entity->m_mLocal, {x, y, z}, angle);
    entity->UpdateWorldFromLocal();
}

void CEntityController::TurnTowardsDirection(float x, float y, float z, float maxAngle)
{
    CEntity* entity = Live();
    if (!entity)
        return;
    RotateTowards(entity->m_mWorld, {x, y, z}, maxAngle);
    entity->UpdateLocalFromWorld();
}

CEntity* CEntityController::SpawnEntity(const std::string& name, float x, float y, float z, float a, float b,
                                        float c)
{
    CEntity* entity = Live();
    return entity ? entity->SpawnEntity(name, EulerMatrix(x, y, z, a, b, c), false) : nullptr;
}

CEntityController CEntityController::SpawnChildEntity(const std::string& name, float x, float y, float z, float a,
                                                      float b, float c)
{
    CEntity* entity = Live();
    return CEntityController(entity ? entity->SpawnChildEntity(name, EulerMatrix(x, y, z, a, b, c)) : nullptr);
}

void CEntityController::SpawnEntities(const std::string& names)
{
    CEntity* entity = Live();
    if (!entity)
        return;
    std::vector<std::string> list;
    SplitString(names, ",;", list);
    entity->SpawnEntities(list);
}

void CEntityController::ShiftByVector(float x, float y, float z)
{
    CEntity* entity = Live();
    if (!entity)
        return;
    SetRow(entity->m_mLocal, 3, Add(Row(entity->m_mLocal, 3), {x, y, z}));
    entity->UpdateMatrices(true);
}

void CEntityController::GetPosition(float& x, float& y, float& z) const
{
    const CEntity* entity = Live();
    const plat::Vec3 p = entity ? Row(entity->m_mLocal, 3) : plat::Vec3{};
    x = p.x, y = p.y, z = p.z;
}

void CEntityController::SetPosition(float x, float y, float z)
{
    CEntity* entity = Live();
    if (!entity)
        return;
    SetRow(entity->m_mLocal, 3, {x, y, z});
    entity->UpdateMatrices(true);
}

void CEntityController::GetDirection(float& x, float& y, float& z) const
{
    const CEntity* entity = Live();
    const plat::Vec3 f = entity ? Facing(entity->m_mLocal) : plat::Vec3{};
    x = f.x, y = f.y, z = f.z;
}

void CEntityController::SetDirection(float x, float y, float z)
{
    CEntity* entity = Live();
    if (!entity)
        return;
    CQuaternion q;
    q.FromVectors(Facing(entity->m_mLocal), {x, y, z});
    RotateRows(entity->m_mLocal, q);
    entity->UpdateMatrices(true);
}

void CEntityController::SetVisible(bool visible)
{
    CEntity* entity = Live();
    if (!entity)
        return;
    entity->m_bVisible = visible;
    entity->UpdateVisibility();
}

void CEntityController::SetAlphaFactor(int alpha, bool recursive)
{
    if (CEntity* entity = Live())
        entity->SetAlpha(std::clamp(alpha, 0, 255), recursive);
}

void CEntityController::SetTextLabel(const std::string& text)
{
    if (CEntity* entity = Live())
        entity->m_sText = text;
}

void CEntityController::ApplyAccelerationLocal(float x, float y, float z, float amount)
{
    CEntity* entity = Live();
    if (!entity)
        return;
    const plat::Vec3 v = Scaled(Normalised({x, y, z}), amount);
    const gfx::Matrix& m = entity->m_mLocal;
    const plat::Vec3 shift = Add(Add(Scaled(Row(m, 0), v.x), Scaled(Row(m, 1), v.y)), Scaled(Row(m, 2), v.z));
    SetRow(entity->m_mLocal, 3, Add(Row(m, 3), shift));
    entity->UpdateWorldFromLocal();
}

void CEntityController::RotateTowards(gfx::Matrix& matrix, const plat::Vec3& direction, float maxAngle)
{
    maxAngle = std::clamp(maxAngle, -180.0f, 180.0f);
    const plat::Vec3 f = Normalised(Facing(matrix)), t = Normalised(direction);
    const float c = Dot(f, t);
    if (std::fabs(c - 1.0f) < 0.0001f)
        return;
    const float angle = Degrees(std::acos(std::clamp(c, -1.0f, 1.0f)));
    const float turn = maxAngle >= angle ? angle : maxAngle;
    if (std::fabs(turn) < 0.01f)
        return;
    plat::Vec3 axis = Cross(f, t);
    if (Length(axis) < 1e-6f)
    {
        // Opposite directions: any axis across the facing turns it.
        axis = Cross(f, std::fabs(f.x) < 0.9f ? plat::Vec3{1, 0, 0} : plat::Vec3{0, 1, 0});
    }
    RotateRows(matrix, axis, turn);
}

gfx::Matrix CEntityController::EulerMatrix(float x, float y, float z, float a, float b, float c)
{
    const double ra = a * (1.0 / 180.0) * kPi, rb = b * (1.0 / 180.0) * kPi, rc = c * (1.0 / 180.0) * kPi;
    const double ca = std::cos(ra), sa = std::sin(ra), cb = std::cos(rb), sb = std::sin(rb), cc = std::cos(rc),
                 sc = std::sin(rc);
    gfx::Matrix m = gfx::Matrix::Identity();
    const double rows[3][3] = {{cb * cc, cb * sc, -sb},
                               {sa * sb * cc - ca * sc, sa * sb * sc + ca * cc, sa * cb},
                               {ca * sb * cc + sa * sc, ca * sb * sc - sa * cc, ca * cb}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            m.m[i][j] = float(rows[i][j]);
    m.m[3][0] = x, m.m[3][1] = y, m.m[3][2] = z;
    return m;
}
