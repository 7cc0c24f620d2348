// Moves the owner's alpha between two bounds at a constant speed: bouncing between them,
// wrapping round to the opposite bound, or once (then posting its finish messages and, when
// asked, killing the owner). An optional broker bool gates it: while the gate is shut the
// start alpha is shown and nothing moves.
#pragma once

#include "core/messages_broker.h"
#include "entities/ai.h"

#include <cstdint>
#include <string>
#include <vector>

class enXml;

class CAIBlinkAlpha : public C_AI
{
  public:
    explicit CAIBlinkAlpha(const enXml* element);
    void Tick() override;

    std::string m_sBrokerValue; // the gate; empty: always open
    float m_fStartAlpha = 255.0f;
    float m_fAlpha = 255.0f;
    float m_fSpeed = -1.0f; // per tick ("fSpeed" is per second)
    float m_fMinAlpha = 0.0f;
    float m_fMaxAlpha = 255.0f;
    std::int32_t m_iWait = 0; // ticks before the first step ("fInitialWaitTime" in seconds)
    bool m_bApplyToSubentities = false;
    bool m_bLooped = true;
    bool m_bPingPong = true;
    bool m_bFinished = false;
    bool m_bMultiplyAlpha = false;
    bool m_bKillOnFinish = false;
    std::vector<CMessagesBroker::tMessage> m_FinishMessages;

  private:
    // One step of the alpha at the speed, with what happens at a bound.
    void Step();
};
