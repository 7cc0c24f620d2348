// The progress bar: the owner's model cut by a clip plane at a percentage of its length, from
// the left edge horizontally or from the bottom vertically (flat models). The percentage comes from
// fInitialValue, from SetValue or, every tick, from the broker float sBrokerPath; it is not
// clamped. An owner without a model at the first tick is never cut.
#pragma once

#include "frontend/frontend_control.h"
#include "platform/vec.h"

#include <array>
#include <string>

class CModel;

class CAIProgress : public CAIFrontendControl
{
  public:
    explicit CAIProgress(const enXml* element);
    ~CAIProgress() override;

    void Tick() override;
    void SetValue(float value) { m_fValue = value; }

    // The plane of a horizontal or vertical bar at `value` percent over the model box `box`.
    static std::array<float, 4> BarPlane(const plat::Box3& box, float value, bool vertical);

    float m_fValue = 50.0f;
    std::string m_sBrokerPath;
    int m_iClipPlaneIndex = -1;
    bool m_bVertical = false;
    bool m_bPlanePending = true;

  protected:
    // For the sector progress: registration stays with this class.
    CAIProgress(const enXml* element, bool registerControl);
    // Adds the plane at the first tick, reads the broker; the model when the plane may be set.
    CModel* PrepareTick();
};
