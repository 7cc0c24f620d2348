// The behaviour that lets an entity's data play sound effects: one list of effect names, played
// all at once, or one after another with a delay, in order or at random, optionally waiting for
// the previous effect to end, optionally looping, and optionally killing its owner once the list
// is done. The effects it starts play to their end even when the behaviour or its entity goes.
#pragma once

#include "entities/ai.h"
#include "media/sound_channel.h"

#include <string>
#include <vector>

class enXml;

class CAIPlaySound : public C_AI
{
  public:
    // Keys: sSoundsNames (separated by ',' or ';'), iDelay (ticks), bRandomChoice,
    // bWaitForPrevFinish, bLoop, bDieOnFinish.
    explicit CAIPlaySound(const enXml* element);
    ~CAIPlaySound() override;

    void Tick() override;

    std::vector<std::string> m_SoundsNames;
    int m_iDelay = 0;
    int m_iTickCounter = 0; // ticks since the last start, or since the previous effect ended
    bool m_bRandomChoice = false;
    bool m_bWaitForPrevFinish = false;
    unsigned int m_uPlayedCount = 0; // effects started so far
    bool m_bLoop = false;
    bool m_bDieOnFinish = false;
    CSoundChannel m_Channel; // the last effect started one at a time
    bool m_bFirstTick = true;

  private:
    // Chooses the next effect (at random or in order) and starts it; counts it either way.
    void PlayNext();
};
