// The HUD's combo meter. It consumes the combos the play field reports under sCombosBrokerPath,
// raises its target level by 5 per combo, lets the target fall off over time and moves the
// shown level toward it at a limited speed. When the shown level climbs to 100 it sets off the
// rain ("Rain Bonus") and the white wave, drains over the special-effect phase, then counts a
// time-out down on screen during which combos are lost, and resets. It publishes the shown
// level, a lamp flag and the two phase flags in the broker.
#pragma once

#include "entities/ai.h"
#include "platform/vec.h"

#include <cstdint>
#include <string>

class enXml;

class CAICombometer3 : public C_AI
{
  public:
    static constexpr int kRefreshPeriod = 20;
    // Where the time-out's seconds are written, and how.
    static constexpr float kDigitsX = 44.0f, kDigitsY = 104.0f;
    static constexpr std::uint32_t kDigitsFlags = 37;

    explicit CAICombometer3(const enXml* element);

    void Tick() override;

    // Every kRefreshPeriod ticks of the shared counter: the level's tuning from the broker.
    void RefreshTuning();
    // One step of the shown level toward the target; starts the rain on crossing 100 upward.
    void Approach();
    void StartRainWave();
    // The time-out's count-down (with the full reset at its end) and its digits; whether the
    // time-out runs.
    bool TimeOutStep();
    // Back to an empty, idle meter; the rain goes.
    void Reset();

    // Tuning (per tick, in ticks).
    float m_fFalloffB = 0.1f;
    float m_fFalloffK = 0.0f;
    std::string m_sIndicatorBrokerPath;
    std::string m_sScaleBrokerPath; // kept, no effect
    std::string m_sLampBrokerPath;
    std::string m_sCombosBrokerPath;
    std::string m_sPrizesBrokerPath; // kept, no effect
    float m_fInertialSpeed = 1.0f;
    int m_iFalloffComboDelay = 0;
    int m_iSpecialEffectTicks = 100;
    int m_iSpecialEffectScrollDelay = 3; // kept, no effect
    int m_iTimeOutTicks = 100;
    plat::Vec3 m_vRainWaveSourcePos{0, 0, 0};

    // Running state.
    float m_fTarget = 0.0f;
    float m_fShown = 0.0f;
    int m_iFalloffWait = 0;
    int m_iEffectCountdown = 0;
    int m_iTimeOutCountdown = 0;
    std::int32_t m_iRainBonusEntityID = -1;

    // Paces the tuning refresh, for all combo meters of the run.
    static inline int s_iRefreshCounter = 0;

  private:
    // Kills the held "Rain Bonus" when it still exists and forgets it.
    void KillRain();
    void PublishIndicator(float value);
};
