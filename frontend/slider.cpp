#include "frontend/slider.h"

#include "app/input/input_manager.h"
#include "app/input/mouse_cursor.h"
#include "core/broker.h"
#include "core/xml.h"
#include "entities/entity.h"
#include "entities/hit_manager.h"
#include "render/x_bounds.h"

#include <algorithm>

CAISlider::CAISlider(const enXml* element)
    : CAIFrontendControl(element), m_TrackBox(EmptyBox()), m_ThumbBox(EmptyBox())
{
    Register();
    if (!element)
        return;
    element->GetFloatValue(CNameAtom("fRangeMin"), m_fRangeMin);
    element->GetFloatValue(CNameAtom("fRangeMax"), m_fRangeMax);
    element->GetStringValue(CNameAtom("sBrokerValue"), m_sBrokerValue);
    element->GetStringValue(CNameAtom("sMouseCursor"), m_sMouseCursor);
}

CAISlider::~CAISlider()
{
    Unregister();
}

bool CAISlider::Press()
{
    m_bDragging = true;
    return true;
}

bool CAISlider::Unpress()
{
    m_bDragging = false;
    return true;
}

void CAISlider::CacheTrackBounds()
{
    if (m_bBoundsCached || !m_pOwner)
        return;
    if (CEntity* track = m_pOwner->FindChild("Track"))
        m_TrackBox = track->m_WorldBox;
    if (CEntity* thumb = m_pOwner->FindChild("Thumb"))
        m_ThumbBox = thumb->m_ModelBox;
    m_bBoundsCached = !IsEmptyBox(m_TrackBox) && !IsEmptyBox(m_ThumbBox);
}

void CAISlider::PlaceThumb(float worldX)
{
    CEntity* thumb = m_pOwner ? m_pOwner->FindChild("Thumb") : nullptr;
    if (!thumb)
        return;
    thumb->m_mWorld.m[3][0] = worldX;
    thumb->UpdateLocalFromWorld();
    // The trajectory too: a physics behaviour copies it into the local matrix every tick.
    for (int i = 0; i < 3; ++i)
        thumb->m_mTrajectory.m[3][i] = thumb->m_mLocal.m[3][i];
}

void CAISlider::SetValue(float value)
{
    m_fValue = std::clamp(value, std::min(m_fRangeMin, m_fRangeMax), std::max(m_fRangeMin, m_fRangeMax));
    CacheTrackBounds();
    if (!m_pOwner || !m_bBoundsCached || !m_pOwner->FindChild("Track") || !m_pOwner->FindChild("Thumb"))
        return;
    if (!HasTravel())
    {
        m_fValue = m_fRangeMin;
        PlaceThumb(Left());
        return;
    }
    PlaceThumb(Left() + (Right() - Left()) * (m_fValue - m_fRangeMin) / (m_fRangeMax - m_fRangeMin));
}

void CAISlider::Tick()
{
    ++m_iTickCount;
    if (m_iTickCount == 1)
        return;
    if (m_iTickCount == 2)
        SetValue(m_fValue);
    float brokerValue = 0;
    CBroker* broker = GetBroker();
    if (!m_sBrokerValue.empty() && broker && broker->GetFloatSubParameter(m_sBrokerValue, brokerValue) &&
        brokerValue != m_fValue)
        SetValue(brokerValue);
    HandleInput();
}

void CAISlider::HandleInput()
{
    if (!m_pOwner)
        return;
    CEntity* track = m_pOwner->FindChild("Track");
    CEntity* thumb = m_pOwner->FindChild("Thumb");
    if (!track || !thumb)
        return;
    CacheTrackBounds();
    if (!m_pOwner->m_bEffectivelyVisible || !IsOwnerDialogCurrent())
        return;
    const bool overTrack = enHitManager::Instance()->GetMouseHitEntity() == track;
    CInputManager* input = CInputManager::Instance();
    CInputDeviceMouse* mouse = input->GetMouse();
    CInputDeviceJoystick* joystick = input->GetJoystick();
    if (!m_bDragging && overTrack &&
        ((mouse && mouse->IsButtonPressed(0)) || (joystick && joystick->IsButtonPressed(0))))
        m_bDragging = true;
    if ((overTrack || m_bDragging) && !m_sMouseCursor.empty())
        if (CBroker* broker = GetBroker())
            broker->SetStringSubParameter("Mouse\\sCursor", m_sMouseCursor);
    if (!m_bDragging)
        return;
    if (!((mouse && mouse->IsButtonDown(0)) || (joystick && joystick->IsButtonDown(0))))
    {
        m_bDragging = false;
        return;
    }
    const float left = Left(), right = Right();
    if (HasTravel())
    {
        const float x = std::clamp(GetMousePosition().x, std::min(left, right), std::max(left, right));
        PlaceThumb(x);
        m_fValue = m_fRangeMin + (m_fRangeMax - m_fRangeMin) * (x - left) / (right - left);
    }
    else
    {
        PlaceThumb(left);
        m_fValue = m_fRangeMin;
    }
    if (!m_sBrokerValue.empty())
        if (CBroker* broker = GetBroker())
            broker->SetFloatSubParameter(m_sBrokerValue, m_fValue);
}
