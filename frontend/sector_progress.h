// The sector progress: a progress bar whose clip plane turns about p3Origin (in the model's
// x-z plane) from fAngleMin at 0 % to fAngleMax at 100 %, so the visible part is a sector.
#pragma once

#include "frontend/progress.h"
#include "platform/vec.h"

class CAISectorProgress : public CAIProgress
{
  public:
    explicit CAISectorProgress(const enXml* element);
    ~CAISectorProgress() override;

    void Tick() override;

    // The plane at `value` percent (clamped; not a number counts as 0).
    static std::array<float, 4> SectorPlane(float value, float angleMin, float angleMax, const plat::Vec3& origin);

    float m_fAngleMin = 0.0f;
    float m_fAngleMax = 360.0f;
    plat::Vec3 m_vOrigin{0, 0, 0};
};
