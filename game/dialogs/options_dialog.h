// The options panel: music and sound volume sliders (mirrored by optional progress bars), mute
// and full screen. Every change applies at once: the music follows its slider while it moves,
// and the sound sample plays once when the sound slider is let go. The panel shows the real
// values whenever it is prepared, keeps "Full screen" in step with the window every tick, and
// writes the options when it closes after a change, so they survive the run.
#pragma once

#include "frontend/dialog.h"

class CAIOptionsDialog : public CAIDialog
{
  public:
    explicit CAIOptionsDialog(const enXml* element);
    void Tick() override;
    bool BeforeShow() override;
    bool Activate(bool on) override;

    float m_fMusicVolume = 0.0f;
    float m_fSoundVolume = 0.0f;
    std::string m_sSoundVolumeFile;
    bool m_bMuteShown = false;
    bool m_bFullScreenShown = false;
    bool m_bSoundVolumeChanged = false;
    bool m_bOptionsChanged = false; // since the panel was prepared: written when it closes

  private:
    void RefreshDisplay();
    void HandleButton(const std::string& id);
};
