// The roulette wheel of the HUD bonus "Roulette": on its first tick it lays its sectors out as
// child entities ("Color<code>.xml" beside its own document), picks the prize at once and holds
// the game; it then spins every sector with an exponential slow-down so that the chosen sector
// comes to rest where sector 0 started, shows and sounds that sector's message, fades out, kills
// its entity, releases the game and pays the prize through the play field's hooks: nothing,
// every tile destroyed (code 6), every lock opened (code 7) or the balls of colour code - 1.
#pragma once

#include "entities/ai.h"

#include <cstdint>
#include <string>
#include <vector>

class CAIGameLogic;
class enXml;

class CAIRoulette : public C_AI
{
  public:
    explicit CAIRoulette(const enXml* element);
    void Tick() override;

    // Creates the sector entities, turned by -i x 2 pi / n each.
    void SpawnSectors();
    // Picks the sector (only winning ones when the early-level option applies) and the angle
    // the wheel turns until it rests on it.
    void ChooseOutcome();
    // One step of the fade; at its end the kill, the release and the prize.
    void FadeOff();

    float m_fSpeedFactor = 0.1f;
    int m_iAddInitialRotations = 3;
    std::vector<int> m_aSectorCodes;
    std::string m_sXmlFileName;
    std::vector<std::string> m_aMessages;
    std::vector<std::string> m_aSounds;
    int m_iFadeTicks = 100;
    bool m_bWinOnly = false;
    int m_iWinOnlyMaxLevel = 0;

    // The sectors by serial ID, so one deleted by someone else is passed over.
    std::vector<std::int32_t> m_aSectorEntities;
    int m_iOutcome = 0;
    float m_fTargetAngle;
    float m_fAngle = 0.0f;
    int m_iFadeCountdown = 0;
    bool m_bFirstTick = true;
    bool m_bStopped = false;
    bool m_bFinished = false; // killed and paid: later ticks do nothing

  private:
    // The prize of the outcome at the middle of the frame.
    void ApplyPrize(CAIGameLogic* logic);
};
