// The tooltip: a control that draws a framed text balloon. The owner entity's model is a
// nine-piece frame from an X file (frames "LT", "T", "RT", "L", "M", "R", "B", "RB"; the
// left-bottom corner is the model's origin; pieces of unit size in the x-z plane) whose pieces
// are stretched and moved to surround the text of the child entity "Text" with the margins. The
// whole balloon is mirrored in x when it would leave the 640-wide screen on the right and in y
// when it would leave it at the top, and moved in when it still would not stand whole on the
// screen; the text keeps its alignment and the other children (decorations) are mirrored with
// it. Laid out at the first tick and after every SetText.
#pragma once

#include "frontend/frontend_control.h"

#include "platform/gfx/states.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class CEntity;

class CAIToolTip : public CAIFrontendControl
{
  public:
    explicit CAIToolTip(const enXml* element);
    ~CAIToolTip() override;

    // The first tick lays the balloon out at the owner's world position.
    void Tick() override;
    // The text of the owner and of every descendant with a label, then a new layout.
    void SetText(const std::string& text);
    // Places the balloon's anchor at (x, y) on the screen and fits the frame around the text.
    void Layout(float x, float y);

    float m_fCornerX = 0, m_fCornerY = 0;
    float m_fMarginLeft = 0, m_fMarginRight = 0, m_fMarginTop = 0, m_fMarginBottom = 0;
    bool m_bLayoutPending = true;
    // The flips of the last layout.
    bool m_bFlipX = false, m_bFlipY = false;

  private:
    // Each decoration's local matrix as authored (kept at its first layout, by entity ID), so
    // every layout mirrors from the same placement.
    std::vector<std::pair<std::int32_t, gfx::Matrix>> m_AuthoredPlacements;
    const gfx::Matrix& AuthoredPlacement(const CEntity* child);
};
