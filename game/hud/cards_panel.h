// The HUD's row of cards collected in the current level: its first iNumCards children are card
// places, each showing its own cell of a 5 by 4 atlas texture; the atlas changes every five
// levels (sTexture1 for levels 1 to 5, sTexture2 for 6 to 10, ...), and a place is shown once
// that many cards are collected (the int at sLevelBrokerPath).
#pragma once

#include "entities/ai.h"

#include <string>
#include <vector>

class enXml;

class CAICardsPanel : public C_AI
{
  public:
    static constexpr int kAtlasColumns = 5;
    static constexpr int kLevelsPerAtlas = 5;

    explicit CAICardsPanel(const enXml* element);

    void Tick() override;
    // Points each card place at its own atlas cell.
    void SetupCardCells();
    // Puts the atlas of the game's level on the card places once per change of the level seen
    // by this panel, and on its first tick: a new HUD's cards start without a texture.
    void UpdateAtlas();

    std::string m_sLevelBrokerPath;
    int m_iNumCards = 20;
    std::vector<std::string> m_aTextures; // resolved paths; empty where the key is absent
    bool m_bFirstTick = true;
    // The level whose atlas this panel put on last; -1 (no game) puts none on.
    int m_iAppliedLevel = -1;
};
