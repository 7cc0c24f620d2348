// Flies its owner in a random direction while spinning it about a random axis. Direction,
// speed, axis and spin rate are drawn once, at construction, from the program's generator
// (seven draws, always in the same order); each tick the accumulated rotation and offset are
// applied to the trajectory.
#pragma once

#include "entities/ai.h"
#include "platform/gfx/states.h"
#include "platform/vec.h"

class enXml;

class CAIRandomMoveRotate : public C_AI
{
  public:
    explicit CAIRandomMoveRotate(const enXml* element);
    void Tick() override;

    float m_fInitialDistance = 0.0f;
    float m_fMinMoveSpeed = 0.0f; // per tick
    float m_fMaxMoveSpeed = 0.1f; // per tick
    float m_fAcceleration = 0.0f; // per tick squared
    bool m_bStopOnZeroSpeed = false;
    float m_fMinRotateSpeed = 0.0f;  // degrees per tick
    float m_fMaxRotateSpeed = 10.0f; // degrees per tick
    plat::Vec3 m_vVelocity;          // per tick
    gfx::Matrix m_mRotationStep = gfx::Matrix::Identity();
    plat::Vec3 m_vPosition; // offset travelled so far
    gfx::Matrix m_mRotation = gfx::Matrix::Identity();
};
