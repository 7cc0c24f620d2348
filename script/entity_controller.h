// The handle through which scripts act on an entity: a small value naming one entity (never
// owning it) with the operations state scripts use to move, turn, scale, show, label, spawn and
// kill it. Amounts are per call (scripts call from a state's tick), angles in degrees. A handle
// outlives its entity easily (copies, children, spawned entities), so every operation first
// checks that the entity still lives (same address and serial number in the entity manager);
// on a dead or null entity it does nothing and answers its neutral value.
#pragma once

#include "platform/gfx/states.h"
#include "platform/vec.h"

#include <cstdint>
#include <string>

class CEntity;
struct lua_State;

class CEntityController
{
  public:
    CEntityController() = default;
    explicit CEntityController(CEntity* entity) { SetEntity(entity); }
    virtual ~CEntityController() = default;
    CEntityController(const CEntityController&) = default;
    CEntityController& operator=(const CEntityController&) = default;

    CEntity* GetEntity() const { return m_pEntity; }
    void SetEntity(CEntity* entity);

    CEntityController GetChild(const std::string& name) const;
    bool IsValid() const;
    void SetEntityScale(float x, float y, float z);
    void ScaleEntity(float x, float y, float z);
    void MoveForward(float speed, float acceleration);
    void MoveByVector(float speed, float acceleration, float x, float y, float z);
    void SetUVShift(float u, float v);
    void LimitChildAngle(float yaw1, float yaw2, float pitch1, float pitch2);
    void Deccelerate(float amount);
    CEntity* MakeShot(const std::string& name, float x, float y, float z, float a, float b, float c);
    void RepulseFromEntities(const std::string& hitGroups, float strength, float maxShift);
    void KillEntity();
    void Rotate(float x, float y, float z, float angle);
    void RotateLocal(float x, float y, float z, float angle);
    void TurnTowardsDirection(float x, float y, float z, float maxAngle);
    CEntity* SpawnEntity(const std::string& name, float x, float y, float z, float a, float b, float c);
    CEntityController SpawnChildEntity(const std::string& name, float x, float y, float z, float a, float b,
                                       float c);
    void SpawnEntities(const std::string& names);
    void ShiftByVector(float x, float y, float z);
    void GetPosition(float& x, float& y, float& z) const;
    void SetPosition(float x, float y, float z);
    void GetDirection(float& x, float& y, float& z) const;
    void SetDirection(float x, float y, float z);
    void SetVisible(bool visible);
    void SetAlphaFactor(int alpha, bool recursive);
    void SetTextLabel(const std::string& text);
    void ApplyAccelerationLocal(float x, float y, float z, float amount);

    // Turns the matrix's facing (its negated Y row) toward `direction` by at most `maxAngle`
    // degrees (clamped to -180..180).
    static void RotateTowards(gfx::Matrix& matrix, const plat::Vec3& direction, float maxAngle);
    // The placement of the spawning operations: rotations about X, then Y, then Z (degrees),
    // then the position.
    static gfx::Matrix EulerMatrix(float x, float y, float z, float a, float b, float c);

    // Registers the script class "CEntityController" with its 27 operations.
    static void RegisterLua(lua_State* L);

  private:
    // The entity while it still lives, else null.
    CEntity* Live() const;

    CEntity* m_pEntity = nullptr;
    std::int32_t m_iEntityID = -1;
};
