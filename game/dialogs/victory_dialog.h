// The victory dialog of the start-up scene, shown once the whole game is finished: while it is
// the current dialog it launches fireworks, and when it becomes current the world map, when
// there is one, plays the victory music. Esc switches to sSwitchToByEscape.
#pragma once

#include "frontend/dialog.h"
#include "game/dialogs/firework_launcher.h"

class CAIVictoryDialog : public CAIDialog
{
  public:
    // Reads the firework settings.
    explicit CAIVictoryDialog(const enXml* element);

    void Tick() override;
    bool Activate(bool on) override;

    // Plays the victory music of the world map; set by the world map while one exists.
    static inline void (*s_pPlayVictoryMusic)() = nullptr;

    CFireworkLauncher m_Fireworks;
};
