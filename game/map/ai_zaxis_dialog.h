// The world map: a horizontal strip of buildings, one per five levels, scrolled by holding the
// mouse at the left or right screen edge. Unlocked buildings are shown, the one under the mouse
// is highlighted and shows a tooltip after a moment; a click plays its sound and a double click
// on an unlocked building, with no game to continue, starts a new game after it. A building
// just unlocked by a solved picture puzzle is scrolled to, faded in with its sound and recorded
// in the profile. The map also owns the scene's music and lowers it under building sounds and
// the victory music. It lives behind the start-up scene's menu and in "ZAxis.xml", where its
// "Continue" button ends it through a fade.
#pragma once

#include "entities/ai.h"
#include "media/sound_channel.h"

#include <string>

class CEntity;
class enXml;

class CAIZAxisDialog : public C_AI
{
  public:
    static constexpr int kDoubleClickWindow = 15; // ticks
    static constexpr std::uint32_t kHitMask = 0x10000000;

    explicit CAIZAxisDialog(const enXml* element);
    // The music stops at once, a building sound too.
    ~CAIZAxisDialog() override;

    void Tick() override;
    // Plays "Victory Music" on the building channel (the map music sinks under it).
    void PlayVictoryMusic();

    static inline CAIZAxisDialog* s_pInstance = nullptr;

    float m_fMoveMargins = 30.0f;
    float m_fTopMargin = 100.0f;
    float m_fBottomMargin = 100.0f;
    float m_fMoveRange = 640.0f;
    float m_fMoveBase = 320.0f;
    float m_fMoveSpeed = 1.0f; // per tick
    int m_iNumberOfBuildings = 1;
    int m_iBuildingFadeinTime = 10; // ticks
    int m_iButtonFadeinTime = 10;   // ticks
    std::string m_sBackScrollSound;
    std::string m_sMusic;
    float m_fMixVolumeBase = 0.0f;
    float m_fCrossFadeOutSpeed = 0.1f;
    float m_fCrossFadeInSpeed = 0.1f;
    int m_iTTFirstShowHoldDelay = 1;
    int m_iTTShowDelay = 1;
    int m_iTTFadeInStep = 1;  // alpha per tick
    int m_iTTFadeOutStep = 1; // alpha per tick
    int m_iTTVisibleTime = 1;
    int m_iWelcomeBuildingShowTime = 13;
    int m_iWelcomeBuildingsTotalTime = 155;

    int m_iState = 0;
    int m_iStep = 0;
    bool m_bFirstTick = true;
    int m_iJustUnlocked = -1;
    float m_fLastPosition = 320.0f;
    float m_fRemainingScroll = 0.0f;
    int m_iHovered = -1;
    int m_iToolTipID = -1;
    int m_iToolTipBuilding = -1;
    int m_iToolTipHold = 0;
    int m_iToolTipShowDelay = 0;
    int m_iToolTipVisible = 0;
    // Where the tooltip's document puts it on the map; each tick starts from there, so a
    // tooltip moved in at the screen's edge goes back over its building as the map scrolls.
    float m_fToolTipX = 0.0f, m_fToolTipY = 0.0f;
    float m_fMusicLevel = 1.0f;
    bool m_bWelcomeTour = false;
    int m_iDoubleClick = 0;
    CSoundChannel m_BuildingChannel;
    CSoundChannel m_ScrollChannel;

    static std::string BuildingName(int i);
    float GetX() const;

  private:
    void SetState(int state);
    void SetX(float x);
    float Clamp(float x) const;
    void UpdateBuildings();
    CEntity* Building(int i) const;
    void StepScrollToUnlocked();
    void StepFadeInUnlocked();
    void StepMenuControls();
    void StepInteractive();
    void HandleMouse();
    void HandleHover();
    void SetHovered(int building);
    void StepToolTip();
    void ShowToolTip(int building, bool hold);
    void KeepToolTipOnScreen();
    void HandleButton(const std::string& id);
    void StepWelcomeTour();
    void PlayBuildingSound(int building);
    void StopChannel(CSoundChannel& channel);
};
