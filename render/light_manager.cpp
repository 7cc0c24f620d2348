#include "render/light_manager.h"

#include <cmath>

tDynamicLight::tDynamicLight(const plat::Vec3& position, const gfx::ColorValue& colour, float range,
                             std::int32_t fadeIn, std::int32_t hold, std::int32_t fadeOut)
    : m_BaseColour(colour), m_iFadeIn(fadeIn), m_iHold(hold), m_iFadeOut(fadeOut)
{
    m_Light = gfx::Light{};
    m_Light.Type = gfx::LightType::Point;
    m_Light.Position = {-position.x, position.y, position.z};
    m_Light.Diffuse = m_Light.Specular = m_Light.Ambient = colour;
    m_Light.Range = range;
    m_Light.Attenuation0 = 1.0f;
    UpdateColour();
}

float tDynamicLight::Strength() const
{
    const std::int64_t a = m_iAge;
    if (a < m_iFadeIn)
        return float(a) / float(m_iFadeIn);
    if (a <= std::int64_t(m_iFadeIn) + m_iHold)
        return 1.0f;
    if (a < Lifetime())
        return 1.0f - float(a - m_iFadeIn - m_iHold) / float(m_iFadeOut);
    return 0.0f;
}

void tDynamicLight::UpdateColour()
{
    const float k = Strength();
    const gfx::ColorValue c{k * m_BaseColour.r, k * m_BaseColour.g, k * m_BaseColour.b, m_BaseColour.a};
    m_Light.Diffuse = m_Light.Specular = m_Light.Ambient = c;
}

float tDynamicLight::Weight() const
{
    const gfx::ColorValue& c = m_Light.Diffuse;
    return std::sqrt(c.r * c.r + c.g * c.g + c.b * c.b) * m_Light.Range;
}

void CLightManager::AddDynamicLight(const plat::Vec3& position, const gfx::ColorValue& colour, float range,
                                    std::int32_t fadeIn, std::int32_t hold, std::int32_t fadeOut)
{
    if (m_DynamicLights.size() == kMaxDynamicLights)
    {
        std::size_t weakest = 0;
        float least = 0.0f;
        for (std::size_t i = 0; i < m_DynamicLights.size(); ++i)
        {
            m_DynamicLights[i].UpdateColour();
            const float weight = m_DynamicLights[i].Weight();
            if (i == 0 || weight < least)
            {
                weakest = i;
                least = weight;
            }
        }
        m_DynamicLights.erase(m_DynamicLights.begin() + static_cast<std::ptrdiff_t>(weakest));
    }
    m_DynamicLights.emplace_back(position, colour, range, fadeIn, hold, fadeOut);
}

void CLightManager::Update()
{
    for (std::size_t i = 0; i < m_DynamicLights.size();)
    {
        tDynamicLight& light = m_DynamicLights[i];
        if (++light.m_iAge < light.Lifetime())
        {
            light.UpdateColour();
            ++i;
        }
        else
            m_DynamicLights.erase(m_DynamicLights.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void CLightManager::ApplyLights(gfx::Device* device, bool bUseFixed, bool bUseDynamic)
{
    if (!device)
        return;
    gfx::DeviceCaps caps;
    if (device->GetDeviceCaps(&caps) != gfx::result::Ok)
        return;
    const std::uint32_t maxLights = caps.MaxActiveLights;
    std::uint32_t n = 0;
    if (bUseFixed)
    {
        // The fixed lights are not bounded by the limit: the device refuses what lies beyond it.
        for (const gfx::Light* light : m_FixedLights)
        {
            device->SetLight(n, light);
            device->LightEnable(n, true);
            ++n;
        }
        n = m_dwFixedLights;
        if (n >= maxLights)
            return;
    }
    if (bUseDynamic)
    {
        for (const tDynamicLight& light : m_DynamicLights)
        {
            if (n >= maxLights)
                break;
            device->SetLight(n, &light.m_Light);
            device->LightEnable(n, true);
            ++n;
        }
        n = (bUseFixed ? m_dwFixedLights : 0) + static_cast<std::uint32_t>(m_DynamicLights.size());
        if (n >= maxLights)
            return;
    }
    for (; n < maxLights; ++n)
        device->LightEnable(n, false);
}
