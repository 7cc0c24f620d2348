#include "game/dialogs/dialog_panel.h"

#include "app/input/input_manager.h"
#include "core/messages_broker.h"
#include "core/xml.h"
#include "entities/entity.h"
#include "frontend/dialog.h"
#include "frontend/frontend_manager.h"
#include "media/music_manager.h"

#include <cmath>
#include <cstdlib>

void CDialogPanel::ReadKeys(const enXml* element, bool fadeKeys)
{
    if (!element)
        return;
    element->GetIntValue(CNameAtom("iPanelMoveTime"), m_iPanelMoveTime);
    element->GetFloatValue(CNameAtom("fMoveAmount"), m_fMoveAmount);
    element->GetStringValue(CNameAtom("sWindowAppearSound"), m_sWindowAppearSound);
    element->GetStringValue(CNameAtom("sWindowHideSound"), m_sWindowHideSound);
    if (!fadeKeys)
        return;
    element->GetIntValue(CNameAtom("iFadeWindowStartAlpha"), m_iFadeWindowStartAlpha);
    element->GetIntValue(CNameAtom("iFadeWindowEndAlpha"), m_iFadeWindowEndAlpha);
}

bool CDialogPanel::Open(CAIDialog& dialog, eFade fade, const std::function<void()>& firstSteps)
{
    CEntity* owner = dialog.m_pOwner;
    const int k = ++m_iStep;
    if (k == 1)
    {
        if (firstSteps)
            firstSteps();
        Show(owner, true);
        if (fade == eFade::Shown)
            ShowFadeScreen(owner, true);
        CFrontendManager::Instance()->ActivateDialog(dialog.m_sID);
        PlaySound(m_sWindowAppearSound);
        if (fade != eFade::None)
            SetFadeAlpha(owner, m_iFadeWindowStartAlpha);
        SetY(owner, kRestY - m_fMoveAmount);
    }
    if (m_iPanelMoveTime > 0)
    {
        SetY(owner, OpeningY(k));
        if (fade != eFade::None)
            SetFadeAlpha(owner, OpeningAlpha(k));
        if (k < m_iPanelMoveTime)
            return false;
    }
    m_iStep = 0;
    return true;
}

bool CDialogPanel::Close(CEntity* owner, bool fade)
{
    if (m_iStep == 0)
        PlaySound(m_sWindowHideSound);
    if (m_iPanelMoveTime > 0 && m_iStep < m_iPanelMoveTime)
    {
        const int k = ++m_iStep;
        SetY(owner, ClosingY(k));
        if (fade)
            SetFadeAlpha(owner, ClosingAlpha(k));
        return false;
    }
    return true;
}

void CDialogPanel::Finish(CEntity* owner, bool fade) const
{
    Show(owner, false);
    if (fade)
    {
        ShowFadeScreen(owner, false);
        SetFadeAlpha(owner, m_iFadeWindowStartAlpha);
    }
    CFrontendManager::Instance()->DeactivateDialog();
}

float CDialogPanel::OpeningY(int k) const
{
    const int T = m_iPanelMoveTime;
    const float A = m_fMoveAmount;
    // A one-tick slide has no curve (ln 1 / ln 1): it ends where it is going.
    if (T <= 1 || k >= T)
        return T <= 0 ? kRestY - A : kRestY;
    return (kRestY - A) + A * static_cast<float>(std::log(double(k)) / std::log(double(T)));
}

int CDialogPanel::OpeningAlpha(int k) const
{
    const int T = m_iPanelMoveTime;
    const int S = m_iFadeWindowStartAlpha, E = m_iFadeWindowEndAlpha;
    return T > 0 ? S + (E - S) * k / T : S;
}

float CDialogPanel::ClosingY(int k) const
{
    const int T = m_iPanelMoveTime;
    const float A = m_fMoveAmount;
    if (T <= 1 || k >= T)
        return kRestY - A;
    return (kRestY - A) + A * static_cast<float>(std::log(double(T - k)) / std::log(double(T)));
}

int CDialogPanel::ClosingAlpha(int k) const
{
    const int T = m_iPanelMoveTime;
    const int S = m_iFadeWindowStartAlpha, E = m_iFadeWindowEndAlpha;
    return T > 0 ? E + (S - E) * k / T : E;
}

float CDialogPanel::SwapShare(int k, int T)
{
    const int h = T / 2;
    // With h at most 1 the curve has no scale (ln h is 0 or minus infinity): the swap is done.
    if (h <= 1)
        return 1.0f;
    const int d = k - h;
    if (d == 0)
        return 0.5f;
    const double ln = std::log(double(std::abs(d))) / std::log(double(h));
    return static_cast<float>(((d > 0 ? ln : -ln) + 1.0) * 0.5);
}

CEntity* CDialogPanel::FadeScreen(const CEntity* owner)
{
    return owner ? owner->FindChild("Fade Screen") : nullptr;
}

void CDialogPanel::SetFadeAlpha(const CEntity* owner, int alpha)
{
    if (CEntity* fade = FadeScreen(owner))
        fade->SetAlpha(alpha, false);
}

void CDialogPanel::ShowFadeScreen(const CEntity* owner, bool show)
{
    Show(FadeScreen(owner), show);
}

void CDialogPanel::Show(CEntity* entity, bool show)
{
    if (!entity)
        return;
    entity->m_bVisible = show;
    entity->UpdateVisibility();
}

void CDialogPanel::SetY(CEntity* entity, float y)
{
    if (entity)
        entity->m_mLocal.m[3][1] = y;
}

float CDialogPanel::GetY(const CEntity* entity)
{
    return entity ? entity->m_mLocal.m[3][1] : 0.0f;
}

void CDialogPanel::PlaySound(const std::string& name)
{
    if (!name.empty())
        CMusicManager::PlaySoundByName(name);
}

bool CDialogPanel::KeyPressed(int code)
{
    const CInputDeviceKeyboard* keyboard = CInputManager::Instance()->GetKeyboard();
    return keyboard && keyboard->IsKeyPressed(code);
}

void CDialogPanel::ForEachButtonPress(const std::function<void(const std::string& id)>& handler)
{
    // A copy, so that nothing a handler does can change the list while it is walked.
    const auto current = CMessagesBroker::Instance()->m_CurrentMessages;
    for (const CMessagesBroker::tMessage& message : current)
        if (message.m_Type == MT_ButtonPressed)
            handler(message.m_Argument);
}
