#include "frontend/intro_screen_timing.h"

#include "app/d3d_application.h"
#include "app/input/input_manager.h"
#include "core/debug_log.h"
#include "core/xml.h"

void CIntroScreenTiming::Read(const enXml* element)
{
    if (!element)
        return;
    element->GetIntValue(CNameAtom("iScreenDelay"), m_iScreenDelay);
    element->GetIntValue(CNameAtom("iBlankDelay"), m_iBlankDelay);
    element->GetIntValue(CNameAtom("iFadeTime"), m_iFadeTime);
    if (m_iFadeTime < 1)
    {
        CDebugLog::Instance()->Print(2, "Warning: iFadeTime %d is below 1, 1 is used. (%s)", m_iFadeTime,
                                     element->GetFileName().c_str());
        m_iFadeTime = 1;
    }
}

int CIntroScreenTiming::Level(int t, bool endAfterLast) const
{
    const int B = m_iBlankDelay, F = m_iFadeTime, D = m_iScreenDelay;
    const int end = B + 2 * F + D;
    if (endAfterLast ? t > end : t >= end)
        return -1;
    if (t < B)
        return 0;
    if (t < B + F)
        return (t - B) * 255 / F;
    if (t < B + F + D)
        return 255;
    if (t < end)
        return (2 * F + D + B - t) * 255 / F;
    return 0; // the external intro's last tick, t == end
}

int CIntroScreenTiming::Skip(int t, bool videoPlaying) const
{
    const int B = m_iBlankDelay, F = m_iFadeTime, D = m_iScreenDelay;
    if (t < B || videoPlaying)
        return B + 2 * F + D;
    if (t < B + F)
        return D + 2 * (B + F) - t;
    if (t < B + F + D)
        return B + F + D;
    return t;
}

bool IntroKeyPressed()
{
    return CInputManager::Instance()->AnyKeyPressed();
}

bool IntroVideoPlaying()
{
    return g_pD3DApp && g_pD3DApp->m_bVideoPlaying;
}
