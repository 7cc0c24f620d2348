// Timed lights: short-lived point lights that fade in, hold and fade out step by step, at most
// seven at a time (an eighth replaces the weakest), put on the device for every lit model
// together with the fixed lights, within the device's limit of active lights.
#pragma once

#include "core/singleton.h"
#include "platform/gfx/device.h"
#include "platform/vec.h"

#include <cstdint>
#include <list>
#include <vector>

// One timed light. Its strength k runs 0..1 over the fade-in, stays 1 through the hold and runs
// back to 0 over the fade-out; all three colours of the light are the base colour times k
// (alpha kept).
struct tDynamicLight
{
    // A point light at (-x, y, z) (the engine draws with x negated) with attenuation 1 and the
    // given range, at age 0.
    tDynamicLight(const plat::Vec3& position, const gfx::ColorValue& colour, float range, std::int32_t fadeIn,
                  std::int32_t hold, std::int32_t fadeOut);

    // The light's colours for its current age.
    void UpdateColour();
    // The strength for the current age.
    float Strength() const;
    // The faded colour's length times the range: the weakest light goes first.
    float Weight() const;
    // Steps the light shines in all.
    // Summed in 64 bits: three authored times near the int limit must not overflow.
    std::int64_t Lifetime() const { return std::int64_t(m_iFadeIn) + m_iHold + m_iFadeOut; }

    gfx::Light m_Light;
    gfx::ColorValue m_BaseColour;
    std::int32_t m_iFadeIn = 0, m_iHold = 0, m_iFadeOut = 0;
    std::int64_t m_iAge = 0; // steps since the light was added
};

class CLightManager : public tmSingleton<CLightManager>
{
  public:
    static constexpr std::size_t kMaxDynamicLights = 7;

    // Appends a timed light, first dropping the weakest when seven shine already.
    void AddDynamicLight(const plat::Vec3& position, const gfx::ColorValue& colour, float range,
                         std::int32_t fadeIn, std::int32_t hold, std::int32_t fadeOut);
    // One game step: every timed light ages by one; those at the end of their life go.
    void Update();
    // The fixed lights, then the timed lights, on indices from 0 and enabled, as far as the
    // device's MaxActiveLights allows; the remaining indices below it are disabled.
    void ApplyLights(gfx::Device* device, bool bUseFixed, bool bUseDynamic);

    // Lights kept elsewhere, applied before the timed ones (none so far).
    std::list<const gfx::Light*> m_FixedLights;
    std::uint32_t m_dwFixedLights = 0;
    std::vector<tDynamicLight> m_DynamicLights; // in the order of their addition
};
