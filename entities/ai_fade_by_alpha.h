// A five-phase alpha timeline on the owner: hold the first alpha, fade to the second, hold it,
// fade to the third, hold it; then start again, or stop (killing the owner when asked).
#pragma once

#include "core/messages_broker.h"
#include "entities/ai.h"

#include <cstdint>
#include <vector>

class enXml;

class CAIFadeByAlpha : public C_AI
{
  public:
    explicit CAIFadeByAlpha(const enXml* element);
    void Tick() override;

    float m_fAlpha1 = 255.0f;
    std::int32_t m_iTime1 = 0; // phase lengths in ticks (the keys are in seconds)
    float m_fAlpha2 = 255.0f;
    std::int32_t m_iTime12 = 0;
    std::int32_t m_iTime2 = 0;
    float m_fAlpha3 = 255.0f;
    std::int32_t m_iTime23 = 0;
    std::int32_t m_iTime3 = 0;
    std::int32_t m_iPhase = 0;
    bool m_bApplyToSubentities = false;
    bool m_bLooped = true;
    bool m_bFinished = false;
    bool m_bKillOnFinish = false;
    std::int32_t m_iCount = 0; // ticks spent in the phase
    // Posted once, when the first fade (to the second alpha) has ended: a fade to black tells
    // whoever waits for it (for example with "FadingFinished") that the screen is covered.
    std::vector<CMessagesBroker::tMessage> m_FadedMessages;
    bool m_bFadedPosted = false;

  private:
    // Sets the owner's alpha, clamped to [0, 255] and truncated.
    void SetAlpha(float alpha);
    // Counts a tick of the phase; true when the phase of length `length` is over.
    bool PhaseOver(std::int32_t length);
};
