#include "game/map/ai_zaxis_dialog.h"

#include "app/input/input_manager.h"
#include "app/input/mouse_cursor.h"
#include "core/broker.h"
#include "core/debug_log.h"
#include "core/messages_broker.h"
#include "core/xml.h"
#include "entities/entity.h"
#include "entities/entity_manager.h"
#include "entities/game_hit_manager.h"
#include "entities/screen_fit.h"
#include "frontend/frontend_manager.h"
#include "game/dialogs/start_game_dialog.h"
#include "game/dialogs/victory_dialog.h"
#include "game/field/seconds_to_ticks.h"
#include "game/progress/game_game_manager.h"
#include "media/music_manager.h"
#include "platform/ascii.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace
{
const CNameAtom kMoveMargins("fMoveMargins"), kTopMargin("fTopMargin"), kBottomMargin("fBottomMargin"),
    kMoveRange("fMoveRange"), kMoveBase("fMoveBase"), kMoveSpeed("fMoveSpeed"),
    kNumberOfBuildings("iNumberOfBuildings"), kBuildingFadeinTime("fBuildingFadeinTime"),
    kButtonFadeinTime("fButtonFadeinTime"), kBackScrollSound("sBackScrollSound"), kMusic("sMusic"),
    kMixVolumeBase("fMixVolumeBase"), kCrossFadeOutSpeed("fCrossFadeOutSpeed"),
    kCrossFadeInSpeed("fCrossFadeInSpeed"), kTTFirstShowHoldDelay("fTTFirstShowHoldDelay"),
    kTTShowDelay("fTTShowDelay"), kTTFadeInTime("fTTFadeInTime"), kTTFadeOutTime("fTTFadeOutTime"),
    kTTVisibleTime("fTTVisibleTime"), kWelcomeBuildingShowTime("iWelcomeBuildingShowTime"),
    kWelcomeBuildingsTotalTime("iWelcomeBuildingsTotalTime");

// The menu controls the map shows and fades in, one list for the whole program.
const char* const kMenuControls[] = {"HighScore", "Options", "Play", "Continue", "Help", "Quit", "Relax", "ButtonsFrame"};

constexpr float kFloatEpsilon = 1.0f / 8388608.0f; // 2^-23

void ReadTicks(const enXml* element, const CNameAtom& name, int& ticks)
{
    float seconds = 0.0f;
    if (element->GetFloatValue(name, seconds))
        ticks = SecondsToTicks(seconds);
}

// A tooltip fade of `seconds` as an alpha step per tick; no time at all is an instant fade.
void ReadFadeStep(const enXml* element, const CNameAtom& name, int& step)
{
    float seconds = 0.0f;
    if (!element->GetFloatValue(name, seconds))
        return;
    const float ticks = seconds * 60.0f;
    step = ticks > 0.0f ? std::max(1, TruncateToInt(255.0f / ticks)) : 255;
}

bool Frontend(CFrontendManager*& frontend)
{
    frontend = CFrontendManager::s_pInstance;
    return frontend != nullptr;
}

std::string CurrentDialog()
{
    CFrontendManager* frontend = nullptr;
    return Frontend(frontend) ? frontend->m_sCurrentDialogID : std::string();
}

bool FrontendStarted()
{
    CFrontendManager* frontend = nullptr;
    return Frontend(frontend) && frontend->m_bStarted;
}

bool HasControl(const std::string& id)
{
    CFrontendManager* frontend = nullptr;
    return Frontend(frontend) && frontend->HasControl(id);
}

void SetVisible(CEntity* entity, bool visible)
{
    entity->m_bVisible = visible;
    entity->UpdateVisibility();
}

void PlayVictoryMusicHook()
{
    if (CAIZAxisDialog::s_pInstance)
        CAIZAxisDialog::s_pInstance->PlayVictoryMusic();
}
} // namespace

CAIZAxisDialog::CAIZAxisDialog(const enXml* element)
{
    s_pInstance = this;
    CAIVictoryDialog::s_pPlayVictoryMusic = &PlayVictoryMusicHook;
    if (element)
    {
        element->GetFloatValue(kMoveMargins, m_fMoveMargins);
        element->GetFloatValue(kTopMargin, m_fTopMargin);
        element->GetFloatValue(kBottomMargin, m_fBottomMargin);
        element->GetFloatValue(kMoveRange, m_fMoveRange);
        element->GetFloatValue(kMoveBase, m_fMoveBase);
        if (element->GetFloatValue(kMoveSpeed, m_fMoveSpeed))
            m_fMoveSpeed *= 1.0f / 60.0f;
        element->GetIntValue(kNumberOfBuildings, m_iNumberOfBuildings);
        ReadTicks(element, kBuildingFadeinTime, m_iBuildingFadeinTime);
        ReadTicks(element, kButtonFadeinTime, m_iButtonFadeinTime);
        element->GetStringValue(kBackScrollSound, m_sBackScrollSound);
        element->GetStringValue(kMusic, m_sMusic);
        for (auto [name, value] : {std::pair{&kMixVolumeBase, &m_fMixVolumeBase},
                                   {&kCrossFadeOutSpeed, &m_fCrossFadeOutSpeed},
                                   {&kCrossFadeInSpeed, &m_fCrossFadeInSpeed}})
            if (element->GetFloatValue(*name, *value))
                *value *= 0.01f;
        ReadTicks(element, kTTFirstShowHoldDelay, m_iTTFirstShowHoldDelay);
        ReadTicks(element, kTTShowDelay, m_iTTShowDelay);
        ReadFadeStep(element, kTTFadeInTime, m_iTTFadeInStep);
        ReadFadeStep(element, kTTFadeOutTime, m_iTTFadeOutStep);
        ReadTicks(element, kTTVisibleTime, m_iTTVisibleTime);
        element->GetIntValue(kWelcomeBuildingShowTime, m_iWelcomeBuildingShowTime);
        element->GetIntValue(kWelcomeBuildingsTotalTime, m_iWelcomeBuildingsTotalTime);
    }
    m_iWelcomeBuildingShowTime = std::max(1, m_iWelcomeBuildingShowTime);
    CBroker* broker = CBroker::Instance();
    if (!broker->GetIntSubParameter("Game\\Buildings\\iJustUnlocked", m_iJustUnlocked))
        m_iJustUnlocked = -1;
    if (!broker->GetFloatSubParameter("Game\\Buildings\\fLastPosition", m_fLastPosition))
        m_fLastPosition = 320.0f;
}

CAIZAxisDialog::~CAIZAxisDialog()
{
    if (g_pMusicManager)
        g_pMusicManager->StopMusic(false);
    StopChannel(m_BuildingChannel);
    if (s_pInstance == this)
    {
        s_pInstance = nullptr;
        CAIVictoryDialog::s_pPlayVictoryMusic = nullptr;
    }
}

std::string CAIZAxisDialog::BuildingName(int i)
{
    char name[32];
    std::snprintf(name, sizeof name, "Building%02i", i);
    return name;
}

CEntity* CAIZAxisDialog::Building(int i) const
{
    return m_pOwner ? m_pOwner->FindChild(BuildingName(i)) : nullptr;
}

float CAIZAxisDialog::GetX() const
{
    return m_pOwner ? m_pOwner->m_mLocal.m[3][0] : 0.0f;
}

void CAIZAxisDialog::SetX(float x)
{
    if (m_pOwner)
        m_pOwner->m_mLocal.m[3][0] = x;
}

float CAIZAxisDialog::Clamp(float x) const
{
    return std::clamp(x, m_fMoveBase - m_fMoveRange, m_fMoveBase);
}

void CAIZAxisDialog::SetState(int state)
{
    m_iState = state;
    m_iStep = 0;
}

void CAIZAxisDialog::StopChannel(CSoundChannel& channel)
{
    if (channel.IsValid() && channel.IsPlaying())
        channel.Stop();
}

void CAIZAxisDialog::PlayVictoryMusic()
{
    StopChannel(m_BuildingChannel);
    m_BuildingChannel = CMusicManager::PlaySoundByName("Victory Music");
}

void CAIZAxisDialog::PlayBuildingSound(int building)
{
    StopChannel(m_BuildingChannel);
    m_BuildingChannel = CMusicManager::PlaySoundByName(BuildingName(building));
}

void CAIZAxisDialog::UpdateBuildings()
{
    CBroker* broker = CBroker::Instance();
    for (int i = 1; i <= m_iNumberOfBuildings; ++i)
        if (CEntity* building = Building(i))
        {
            bool unlocked = false;
            broker->GetBoolSubParameter("Game\\Buildings\\b" + BuildingName(i) + "Unlocked", unlocked);
            SetVisible(building, unlocked);
        }
}

void CAIZAxisDialog::Tick()
{
    if (!m_pOwner)
        return;
    CMusicManager* music = GetMusicManager();
    if (m_bFirstTick)
    {
        m_bFirstTick = false;
        SetX(Clamp(m_fLastPosition));
        UpdateBuildings();
        const bool started = FrontendStarted();
        for (const char* id : kMenuControls)
            if (HasControl(id))
                SetControlVisible(id, started);
        if (started)
            SetControlVisible("Continue", false);
        music->SetMusicVolume(0.0f);
        music->StartMusic(m_sMusic, CMusicManager::SM_Instant);
        m_fMusicLevel = 0.0f;
        m_iHovered = -1;
    }
    SetVisible(m_pOwner, true);
    ++m_iStep;
    switch (m_iState)
    {
    case 0: StepScrollToUnlocked(); break;
    case 1: StepFadeInUnlocked(); break;
    case 2: StepMenuControls(); break;
    case 3: StepInteractive(); break;
    default: break;
    }
    const bool building = m_BuildingChannel.IsValid() && m_BuildingChannel.IsPlaying();
    const float target = m_fMusicLevel + (building ? -m_fCrossFadeOutSpeed : m_fCrossFadeInSpeed);
    m_fMusicLevel = std::min(1.0f, std::max(m_fMixVolumeBase, target));
    music->SetMusicVolume(m_fMusicLevel);
}

void CAIZAxisDialog::StepScrollToUnlocked()
{
    if (m_iStep < 3)
        return;
    if (m_iStep == 3)
    {
        if (m_iJustUnlocked < 1)
        {
            SetState(2);
            return;
        }
        CEntity* building = Building(m_iJustUnlocked);
        if (!building)
        {
            CDebugLog::Instance()->Print(2, "CAIZAxisDialog: Error! Building \"%s\" was not found as a child.",
                                         BuildingName(m_iJustUnlocked).c_str());
            SetState(2);
            return;
        }
        const float minX = building->m_WorldBox.vMin.x, maxX = building->m_WorldBox.vMax.x;
        if (minX < m_fMoveMargins)
            m_fRemainingScroll = m_fMoveMargins - minX;
        else if (maxX > 640.0f - m_fMoveMargins)
            m_fRemainingScroll = (640.0f - m_fMoveMargins) - maxX;
        else
        {
            SetState(1);
            return;
        }
    }
    const float old = GetX();
    const float dir = m_fRemainingScroll > 0 ? 1.0f : (m_fRemainingScroll < 0 ? -1.0f : 0.0f);
    // With no speed at all the map jumps to the building instead of waiting for ever.
    const float candidate = m_fMoveSpeed == 0.0f ? old + m_fRemainingScroll : old + dir * m_fMoveSpeed;
    const float x = Clamp(candidate);
    SetX(x);
    CBroker::Instance()->SetFloatSubParameter("Game\\Buildings\\fLastPosition", x);
    m_fRemainingScroll -= candidate - old;
    if (x != candidate || std::fabs(m_fRemainingScroll) <= std::fabs(m_fMoveSpeed) + 0.01f)
        SetState(1);
}

void CAIZAxisDialog::StepFadeInUnlocked()
{
    CEntity* building = Building(m_iJustUnlocked);
    if (!building)
    {
        CDebugLog::Instance()->Print(2, "CAIZAxisDialog: Error! Building \"%s\" was not found as a child.",
                                     BuildingName(m_iJustUnlocked).c_str());
        SetState(2);
        return;
    }
    if (m_iStep == 1)
    {
        building->SetAlpha(0, true);
        SetVisible(building, true);
        PlayBuildingSound(m_iJustUnlocked);
    }
    // The end is tested first, so that a fade of fewer than two ticks still ends.
    if (m_iStep >= m_iBuildingFadeinTime)
    {
        building->SetAlpha(255, true);
        ShowToolTip(m_iJustUnlocked, true);
        SetState(2);
    }
    else if (m_iStep > 1)
        building->SetAlpha(m_iStep * 255 / m_iBuildingFadeinTime, true);
}

void CAIZAxisDialog::StepMenuControls()
{
    if (FrontendStarted())
    {
        bool finished = false;
        CBroker::Instance()->GetBoolSubParameter("Game\\bFinished", finished);
        if (!finished)
            GetGameManager()->m_iLevel = 1;
        SetState(3);
        return;
    }
    const bool end = m_iStep >= m_iButtonFadeinTime;
    const int alpha = end ? 255 : (m_iStep <= 1 ? 0 : m_iStep * 255 / m_iButtonFadeinTime);
    for (const char* id : kMenuControls)
        if (HasControl(id))
        {
            if (m_iStep == 1)
                SetControlVisible(id, true);
            SetControlAlpha(id, alpha);
        }
    if (end)
        SetState(3);
}

void CAIZAxisDialog::StepInteractive()
{
    CBroker* broker = CBroker::Instance();
    if (m_iStep == 1)
    {
        broker->SetIntSubParameter("Game\\Buildings\\iJustUnlocked", -1);
        if (m_iJustUnlocked > 0)
        {
            broker->SetBoolSubParameter("Game\\Buildings\\b" + BuildingName(m_iJustUnlocked) + "Unlocked", true);
            GetGameManager()->AutoSave();
        }
    }
    HandleMouse();
    KeepToolTipOnScreen();
    HandleHover();
    StepToolTip();
    const auto current = CMessagesBroker::Instance()->m_CurrentMessages;
    for (const CMessagesBroker::tMessage& message : current)
    {
        if (message.m_Type == MT_ButtonPressed)
            HandleButton(message.m_Argument);
        else if (message.m_Type == MT_FadingFinished && m_pOwner)
            m_pOwner->Kill();
    }
    if (HasControl("ZAxis\\ArrowRight"))
        SetControlVisible("ZAxis\\ArrowRight", GetX() > (m_fMoveBase - m_fMoveRange) + kFloatEpsilon);
    if (HasControl("ZAxis\\ArrowLeft"))
        SetControlVisible("ZAxis\\ArrowLeft", GetX() < m_fMoveBase - kFloatEpsilon);
    UpdateBuildings();
    StepWelcomeTour();
}

void CAIZAxisDialog::HandleMouse()
{
    const std::string dialog = CurrentDialog();
    if (!dialog.empty() && dialog != "Main" && dialog != "ZAxis")
        return;
    if (m_iDoubleClick > 0)
        --m_iDoubleClick;
    const CInputDeviceMouse* mouse = CInputManager::Instance()->GetMouse();
    const bool left = mouse && mouse->IsButtonPressed(0);
    const bool right = mouse && mouse->IsButtonPressed(1);
    if (left)
    {
        if (m_iDoubleClick > 0 && m_iHovered > 0)
        {
            int lives = -1;
            CBroker::Instance()->GetIntSubParameter("Game\\iLives", lives);
            if (m_iHovered < m_iNumberOfBuildings && lives < 0)
            {
                const int level = m_iHovered * 5 + 1;
                GetGameManager()->m_iLevel = level;
                // The start-game dialog re-creates the profile; the chosen level survives that.
                CAIStartGameDialog::SetPendingMapLevel(level);
                CMessagesBroker::Instance()->Post("ButtonPressed(HelpStart\\Ok)");
            }
            return;
        }
        m_iDoubleClick = kDoubleClickWindow;
    }
    if (m_iHovered > 0 && (left || right))
    {
        PlayBuildingSound(m_iHovered);
        ShowToolTip(m_iHovered, true);
    }
    const plat::Vec2 p = GetMousePosition();
    if (p.y < m_fTopMargin || p.y > 480.0f - m_fBottomMargin || p.x < 0.0f || p.x > 640.0f)
        return;
    const float dir = p.x < m_fMoveMargins ? 1.0f : (p.x > 640.0f - m_fMoveMargins ? -1.0f : 0.0f);
    if (dir == 0.0f)
        return;
    const float old = GetX();
    const float x = Clamp(old + dir * m_fMoveSpeed);
    SetX(x);
    if (x == old)
        return;
    CBroker::Instance()->SetFloatSubParameter("Game\\Buildings\\fLastPosition", x);
    if (!m_sBackScrollSound.empty() && !(m_ScrollChannel.IsValid() && m_ScrollChannel.IsPlaying()))
        m_ScrollChannel = CMusicManager::PlaySoundByName(m_sBackScrollSound);
}

void CAIZAxisDialog::HandleHover()
{
    const std::string dialog = CurrentDialog();
    auto* hits = dynamic_cast<gaHitManager*>(enHitManager::Instance());
    const plat::Vec2 p = GetMousePosition();
    enHitManager::tHit hit;
    if ((!dialog.empty() && dialog != "Main") || !IsMouseVisible() || !hits ||
        !hits->FindEntityAtPoint(p.x, p.y, kHitMask, hit) || !hit.first)
    {
        SetHovered(-1);
        return;
    }
    for (int i = 1; i <= m_iNumberOfBuildings; ++i)
        if (hit.first == Building(i))
        {
            SetHovered(i);
            return;
        }
}

void CAIZAxisDialog::SetHovered(int building)
{
    if (building == m_iHovered)
        return;
    m_iHovered = building;
    for (int i = 1; i <= m_iNumberOfBuildings; ++i)
    {
        CEntity* entity = Building(i);
        CEntity* selection = entity ? entity->FindChild("Selection") : nullptr;
        if (!selection)
            continue;
        SetVisible(selection, i == building);
        if (m_bWelcomeTour && i == building && !entity->m_bVisible)
            selection->PropagateVisibility(true);
    }
}

void CAIZAxisDialog::ShowToolTip(int building, bool hold)
{
    enEntityManager* manager = enEntityManager::Instance();
    if (CEntity* old = manager->GetEntityByID(m_iToolTipID))
        old->Kill();
    m_iToolTipID = -1;
    m_iToolTipBuilding = -1;
    char name[40];
    std::snprintf(name, sizeof name, "ZAxis ToolTip %02i", building);
    CEntity* tip = manager->CreateEntityByName(name);
    if (!tip)
        return;
    if (CEntity* parent = tip->GetParent())
        parent->RemoveChild(tip);
    m_pOwner->AppendChild(tip);
    m_pOwner->UpdateMatrices(true);
    m_fToolTipX = tip->m_mLocal.m[3][0];
    m_fToolTipY = tip->m_mLocal.m[3][1];
    screen::KeepOnScreen(tip);
    m_iToolTipVisible = m_iTTVisibleTime;
    m_iToolTipID = tip->m_iID;
    m_iToolTipBuilding = building;
    if (hold)
        m_iToolTipHold = m_iTTFirstShowHoldDelay;
    else
        tip->SetAlpha(0, true);
}

void CAIZAxisDialog::KeepToolTipOnScreen()
{
    CEntity* tip = enEntityManager::Instance()->GetEntityByID(m_iToolTipID);
    if (!tip || tip->GetParent() != m_pOwner)
        return;
    tip->m_mLocal.m[3][0] = m_fToolTipX;
    tip->m_mLocal.m[3][1] = m_fToolTipY;
    screen::KeepOnScreen(tip);
}

void CAIZAxisDialog::StepToolTip()
{
    if (m_iToolTipHold > 0)
    {
        --m_iToolTipHold;
        return;
    }
    CEntity* tip = enEntityManager::Instance()->GetEntityByID(m_iToolTipID);
    if (tip && tip->m_bKilled)
        tip = nullptr;
    if (tip)
    {
        int a = tip->GetAlpha();
        if (m_iToolTipBuilding == m_iHovered)
        {
            if (a > 254)
                m_iToolTipVisible = m_iTTVisibleTime;
            else
                a = std::min(255, a + m_iTTFadeInStep);
        }
        else if (a == 255 && m_iToolTipVisible > 0)
        {
            --m_iToolTipVisible;
            return;
        }
        else if (a <= m_iTTFadeOutStep)
        {
            tip->Kill();
            m_iToolTipID = -1;
            m_iToolTipBuilding = -1;
            if (m_iHovered < 1)
                m_iToolTipShowDelay = m_iTTShowDelay;
            else
                ShowToolTip(m_iHovered, false);
            return;
        }
        else
            a -= m_iTTFadeOutStep;
        tip->SetAlpha(a, true);
        return;
    }
    m_iToolTipID = -1;
    if (m_iHovered > 0)
    {
        if (--m_iToolTipShowDelay <= 0)
            ShowToolTip(m_iHovered, false);
    }
    else
        m_iToolTipShowDelay = m_iTTShowDelay;
}

void CAIZAxisDialog::HandleButton(const std::string& id)
{
    if (!plat::EqualsNoCaseAscii(id, "Continue"))
        return;
    CEntity* fade = enEntityManager::Instance()->CreateEntityByName("FadeOut Screen");
    if (!fade)
    {
        m_pOwner->Kill();
        return;
    }
    if (CEntity* parent = fade->GetParent())
        parent->RemoveChild(fade);
    m_pOwner->AppendChild(fade);
}

void CAIZAxisDialog::StepWelcomeTour()
{
    const bool welcome = CurrentDialog() == "Welcome";
    if (welcome && m_iStep <= m_iWelcomeBuildingsTotalTime)
    {
        m_bWelcomeTour = true;
        SetHovered(m_iStep / m_iWelcomeBuildingShowTime);
        return;
    }
    if (m_bWelcomeTour || welcome)
    {
        m_bWelcomeTour = false;
        SetHovered(-1);
        m_iStep = 2;
    }
}
