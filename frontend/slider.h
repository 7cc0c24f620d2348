// The slider: a "Thumb" child dragged along x over a "Track" child with mouse button 0 or
// joystick button 0. Its value lies in [fRangeMin, fRangeMax], is written to the broker float
// sBrokerValue while dragging, and follows that float when something else changes it.
#pragma once

#include "frontend/frontend_control.h"
#include "platform/vec.h"

#include <string>

class CAISlider : public CAIFrontendControl
{
  public:
    explicit CAISlider(const enXml* element);
    ~CAISlider() override;

    void Tick() override;
    bool Press() override;
    bool Unpress() override;

    // Clamps into the range and places the thumb once the child boxes are known.
    void SetValue(float value);
    float GetValue() const { return m_fValue; }
    // Copies the track's world box and the thumb's own box once both are valid.
    void CacheTrackBounds();
    void HandleInput();

    float m_fRangeMin = 0.0f;
    float m_fRangeMax = 100.0f;
    std::string m_sBrokerValue;
    bool m_bDragging = false;
    bool m_bBoundsCached = false;
    plat::Box3 m_TrackBox;
    plat::Box3 m_ThumbBox;
    std::string m_sMouseCursor;
    float m_fValue = 0.0f;
    int m_iTickCount = 0;

  private:
    // The thumb's world x at the track's left and right ends.
    float Left() const { return m_TrackBox.vMin.x - m_ThumbBox.vMin.x; }
    float Right() const { return m_TrackBox.vMax.x - m_ThumbBox.vMax.x; }
    // Whether the thumb can move and the range has a width: otherwise the value stays at the
    // range minimum and the thumb at the left end, never a division by zero.
    bool HasTravel() const { return Right() != Left() && m_fRangeMax != m_fRangeMin; }
    void PlaceThumb(float worldX);
};
