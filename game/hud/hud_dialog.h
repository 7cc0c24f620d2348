// The heads-up display of the game scene, a frontend dialog: every tick it writes the level,
// lives and score texts through the localisation table and keeps one cloud generator matching
// the current level's background alive as a child of its entity (none while the world map of
// buildings is active).
#pragma once

#include "frontend/dialog.h"

#include <cstdint>
#include <string>

class CAIHUDDialog : public CAIDialog
{
  public:
    explicit CAIHUDDialog(const enXml* element);
    ~CAIHUDDialog() override;

    // The dialog's own tick (Escape), then the texts, then the clouds.
    void Tick() override;
    void UpdateTexts();
    void UpdateClouds();

    // `format` with its first "%i" (or "%d") replaced by `value` and "%%" by "%"; any other "%"
    // sequence is kept as it stands. Translations are data, so they are never handed to printf.
    static std::string FormatCount(const std::string& format, int value);

    int m_iCloudsBackground = -1;        // the background whose generator is held; -1 none
    std::int32_t m_iCloudsEntityID = -1; // that generator's serial ID; -1 none

    // Counts the ticks in which a generator is held, for all HUD dialogs of the run; every 30th
    // count checks that the generator still exists.
    static inline int s_iCloudCheckCounter = 0;
};
