// Sets its owner's axis lengths from a curve of scale points keyed by time, eased by a cosine
// between neighbouring points; the curve loops, runs back and forth, or ends (holding its last
// scale or killing the entity). The points are <Point fTime=".." p3Scale=".."/> children of
// the element's <Spline>, times in seconds.
#pragma once

#include "entities/ai.h"
#include "platform/vec.h"

#include <map>

class enXml;

class CAIScaleBySpline : public C_AI
{
  public:
    explicit CAIScaleBySpline(const enXml* element);
    void Tick() override;
    // The curve's scale at `time` ticks.
    plat::Vec3 Evaluate(float time) const;

    std::map<float, plat::Vec3> m_Points; // by time in ticks
    bool m_bApplyToTrajectory = true;
    plat::Vec3 m_vAxisWeights{1.0f, 1.0f, 1.0f};
    bool m_bLooped = true;
    bool m_bPingPong = false;
    bool m_bDieOnFinish = false;
    float m_fTime = 0.0f;
    bool m_bBackwards = false;
    bool m_bFinished = false;
    plat::Vec3 m_vScale{1.0f, 1.0f, 1.0f};

  private:
    void ApplyScale(bool toTrajectory);
};
