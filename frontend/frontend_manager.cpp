#include "frontend/frontend_manager.h"

#include "core/broker.h"
#include "core/debug_log.h"
#include "core/file_functions.h"
#include "core/messages_broker.h"
#include "core/private_profile.h"
#include "core/xml.h"
#include "entities/entity.h"
#include "entities/entity_manager.h"
#include "frontend/button.h"
#include "frontend/dialog.h"
#include "frontend/frontend_control.h"
#include "frontend/static.h"
#include "frontend/tool_tip.h"
#include "platform/host_paths.h"
#include "platform/process.h"

#include <algorithm>

namespace
{

void WarnNoControl(const std::string& id)
{
    CDebugLog::Instance()->Print(2, "Warning: Unable to find control by the following ID \"%s\".",
                                 id.c_str());
}

void WarnNoDialog(const std::string& id)
{
    CDebugLog::Instance()->Print(2, "Warning: Unable to find dialog by the following ID \"%s\".", id.c_str());
}

} // namespace

// --- registration ---

bool CFrontendManager::RegisterDialog(CAIDialog* dialog)
{
    if (!dialog)
        return false;
    if (LookUpDialog(dialog->m_sID))
    {
        CDebugLog::Instance()->Print(
            1, "Warning: Trying to register dialog with non-unique ID: \"%s\". Skipping.",
            dialog->m_sID.c_str());
        return false;
    }
    m_Dialogs.push_back(dialog);
    return true;
}

bool CFrontendManager::UnregisterDialog(CAIDialog* dialog)
{
    if (!dialog)
        return false;
    const auto it = std::find(m_Dialogs.begin(), m_Dialogs.end(), dialog);
    if (it == m_Dialogs.end())
    {
        CDebugLog::Instance()->Print(
            1, "Warning: Trying to unregister non-registered dialog with ID \"%s\". Skipping.",
            dialog->m_sID.c_str());
        return false;
    }
    if (!dialog->m_sID.empty() && dialog->m_sID == m_sCurrentDialogID)
    {
        dialog->Activate(false);
        m_sCurrentDialogID.clear();
    }
    m_Dialogs.erase(it);
    return true;
}

bool CFrontendManager::RegisterControl(CAIFrontendControl* control)
{
    if (!control || control->m_sID.empty())
        return false;
    if (LookUpControl(control->m_sID))
    {
        CDebugLog::Instance()->Print(
            1, "Warning: Trying to register control with non-unique ID: \"%s\". Skipping.",
            control->m_sID.c_str());
        return false;
    }
    const bool first = m_Controls.empty();
    m_Controls.push_back(control);
    if (first)
        ActivateControl(control->m_sID);
    return true;
}

bool CFrontendManager::UnregisterControl(CAIFrontendControl* control)
{
    if (!control || control->m_sID.empty())
        return false;
    const auto it = std::find(m_Controls.begin(), m_Controls.end(), control);
    if (it == m_Controls.end())
    {
        CDebugLog::Instance()->Print(
            1, "Warning: Trying to unregister non-registered control with ID \"%s\". Skipping.",
            control->m_sID.c_str());
        return false;
    }
    if (m_sActiveControlID == control->m_sID)
        m_sActiveControlID.clear();
    if (m_sPressedControlID == control->m_sID)
        m_sPressedControlID.clear();
    m_Controls.erase(it);
    return true;
}

// --- lookups ---

CAIFrontendControl* CFrontendManager::LookUpControl(const std::string& id) const
{
    if (id.empty())
        return nullptr;
    for (CAIFrontendControl* control : m_Controls)
        if (control->m_sID == id)
            return control;
    return nullptr;
}

CAIDialog* CFrontendManager::LookUpDialog(const std::string& id) const
{
    if (id.empty())
        return nullptr;
    for (CAIDialog* dialog : m_Dialogs)
        if (dialog->m_sID == id)
            return dialog;
    return nullptr;
}

CAIFrontendControl* CFrontendManager::FindControl(const std::string& id) const
{
    CAIFrontendControl* control = LookUpControl(id);
    if (!control && !id.empty())
        WarnNoControl(id);
    return control;
}

bool CFrontendManager::HasControl(const std::string& id) const
{
    return LookUpControl(id) != nullptr;
}

CAIFrontendControl* CFrontendManager::ControlUnderMouse() const
{
    for (CAIFrontendControl* control : m_Controls)
        if (control->m_pOwner && control->m_pOwner->m_bEffectivelyVisible && control->IsMouseOver())
            return control;
    return nullptr;
}

CAIDialog* CFrontendManager::FindDialog(const std::string& id) const
{
    CAIDialog* dialog = LookUpDialog(id);
    if (!dialog && !id.empty())
        WarnNoDialog(id);
    return dialog;
}

// --- controls ---

bool CFrontendManager::ActivateControl(const std::string& id)
{
    CAIFrontendControl* control = FindControl(id);
    if (!control || !control->CanActivate())
        return false;
    if (!m_sActiveControlID.empty() && m_sActiveControlID != id)
        if (CAIFrontendControl* active = FindControl(m_sActiveControlID))
            active->Activate(false);
    if (!control->Activate(true))
        return false;
    m_sActiveControlID = id;
    return true;
}

bool CFrontendManager::DeactivateControl()
{
    if (m_sActiveControlID.empty())
        return false;
    if (CAIFrontendControl* active = FindControl(m_sActiveControlID))
        active->Activate(false);
    m_sActiveControlID.clear();
    return true;
}

bool CFrontendManager::SetPressedControl(const std::string& id)
{
    if (!m_sPressedControlID.empty() && m_sPressedControlID != id)
        if (CAIFrontendControl* pressed = FindControl(m_sPressedControlID))
            pressed->Unpress();
    if (id.empty())
        return false;
    CAIFrontendControl* control = FindControl(id);
    if (!control || !control->Press())
        return false;
    m_sPressedControlID = id;
    return true;
}

// --- dialogs ---

void ShowDialog(CAIDialog* dialog, bool show)
{
    if (!dialog || !dialog->m_pOwner)
        return;
    dialog->m_pOwner->m_bVisible = show;
    dialog->m_pOwner->UpdateVisibility();
}

bool CFrontendManager::ActivateDialog(const std::string& id)
{
    CAIDialog* dialog = FindDialog(id);
    if (!dialog)
        return false;
    if (CAIDialog* current = FindDialog(m_sCurrentDialogID))
        current->Activate(false);
    if (!dialog->Activate(true))
        return false;
    m_sCurrentDialogID = id;
    return true;
}

bool CFrontendManager::DeactivateDialog()
{
    if (m_sCurrentDialogID.empty())
        return false;
    if (CAIDialog* current = FindDialog(m_sCurrentDialogID))
        current->Activate(false);
    m_sCurrentDialogID.clear();
    return true;
}

void CFrontendManager::HideAllDialogs()
{
    for (CAIDialog* dialog : m_Dialogs)
        ShowDialog(dialog, false);
}

bool CFrontendManager::SwitchDialog(const std::string& id)
{
    if (id == m_sCurrentDialogID || (m_bFading && id == m_sFadeInDialogID) || id.empty())
        return false;
    CAIDialog* dialog = FindDialog(id);
    if (!dialog || !dialog->BeforeShow())
        return false;
    if (m_bFading)
    {
        ShowDialog(FindDialog(m_sFadeInDialogID), false);
        ShowDialog(FindDialog(m_sFadeOutDialogID), false);
    }
    m_bFading = true;
    m_sFadeOutDialogID = m_sCurrentDialogID;
    m_sFadeInDialogID = id;
    m_iFadeStep = 0;
    SetElementAlpha(dialog, 0);
    ShowDialog(dialog, true);
    if (!m_sCurrentDialogID.empty())
    {
        if (CAIDialog* current = FindDialog(m_sCurrentDialogID))
            current->Activate(false);
        m_sCurrentDialogID.clear();
    }
    return true;
}

void CFrontendManager::Start(const std::string& id)
{
    m_bStarted = true;
    if (CEntity* cursor = GetMouseCursorEntity())
    {
        cursor->m_bVisible = true;
        cursor->UpdateVisibility();
    }
    if (!m_sCurrentDialogID.empty() || m_bFading)
        return;
    HideAllDialogs();
    if (!id.empty())
        SwitchDialog(id);
    else if (!m_Dialogs.empty())
        SwitchDialog(m_Dialogs.front()->m_sID);
}

void CFrontendManager::Stop()
{
    GetBroker()->SetStringSubParameter("Frontend\\sLastShownDialogID", m_sCurrentDialogID);
    HideAllDialogs();
    DeactivateDialog();
    if (CEntity* cursor = GetMouseCursorEntity())
    {
        cursor->m_bVisible = false;
        cursor->UpdateVisibility();
    }
    m_bStarted = false;
}

// --- the tick ---

void CFrontendManager::Update()
{
    for (const CMessagesBroker::tMessage& message : CMessagesBroker::Instance()->m_CurrentMessages)
    {
        switch (message.m_Type)
        {
        case MT_FrontendStart:
            Start(message.m_Argument);
            break;
        case MT_FrontendStop:
            Stop();
            break;
        case MT_FrontendSwitchDialog:
            SwitchDialog(message.m_Argument);
            break;
        case MT_OpenAffiliateLink:
            OpenAffiliateLink();
            break;
        case MT_OpenHighScoreLink:
            OpenHighScoreLink();
            break;
        case MT_OpenLocalLink:
        {
            // The engine's path of the file, handed to the opener as the host's.
            const std::string path = MakeFullPath(message.m_Argument);
            std::string host;
            if (plat::ToHostPath(path, host))
                OpenURL(host);
            break;
        }
        case MT_OpenWebLink:
            OpenURL(message.m_Argument);
            break;
        default:
            break;
        }
    }
    if (m_bFading)
        FadeStep();
}

void CFrontendManager::FadeStep()
{
    if (m_iFadeSteps < 1)
        m_iFadeSteps = 1; // a fade of no steps ends at once
    ++m_iFadeStep;
    const int alpha = m_iFadeStep * 255 / m_iFadeSteps;
    CAIDialog* fadeOut = FindDialog(m_sFadeOutDialogID);
    CAIDialog* fadeIn = FindDialog(m_sFadeInDialogID);
    if (fadeOut)
        SetElementAlpha(fadeOut, 255 - alpha);
    if (fadeIn)
        SetElementAlpha(fadeIn, alpha);
    if (m_iFadeStep < m_iFadeSteps)
        return;
    m_bFading = false;
    ShowDialog(fadeOut, false);
    if (fadeIn)
    {
        SetElementAlpha(fadeIn, 255);
        ActivateDialog(m_sFadeInDialogID);
    }
}

void CFrontendManager::OpenAffiliateLink()
{
    const std::string file = GetExeFolder() + "register.url";
    if (!PathExists(file))
    {
        CDebugLog::Instance()->Print(1, "Error! Failed to open affiliate link: register.url was not found.");
        return;
    }
    const std::string url = GetPrivateProfileString("InternetShortcut", "URL", "", file);
    if (url.empty())
    {
        CDebugLog::Instance()->Print(
            1, "Error! Failed to open affiliate link: register.url has wrong format or URL is empty.");
        return;
    }
    OpenURL(url);
}

void CFrontendManager::OpenHighScoreLink()
{
    enXml document;
    if (!document.LoadFromFile(GetExeFolder() + "Affiliate.xml"))
        return;
    std::string link;
    if (document.GetStringAttribute(CNameAtom("HighScoreLink"), link))
        OpenURL(link);
}

// --- helpers ---

bool SetControlText(const std::string& id, const std::string& text)
{
    // The text-carrying controls: buttons, tooltips and static texts.
    CAIFrontendControl* control = CFrontendManager::Instance()->FindControl(id);
    if (auto* caption = dynamic_cast<CAIStatic*>(control))
    {
        caption->SetText(text);
        return true;
    }
    if (auto* button = dynamic_cast<CAIButton*>(control))
    {
        button->SetText(text);
        return true;
    }
    if (auto* toolTip = dynamic_cast<CAIToolTip*>(control))
    {
        toolTip->SetText(text);
        return true;
    }
    return false;
}

bool SetControlAlpha(const std::string& id, int alpha)
{
    CAIFrontendControl* control = CFrontendManager::Instance()->FindControl(id);
    if (!control || !control->m_pOwner)
        return false;
    control->m_pOwner->SetAlpha(alpha, true);
    return true;
}

bool SetControlVisible(const std::string& id, bool visible)
{
    CAIFrontendControl* control = CFrontendManager::Instance()->FindControl(id);
    if (!control || !control->m_pOwner)
        return false;
    control->m_pOwner->m_bVisible = visible;
    control->m_pOwner->UpdateVisibility();
    return true;
}

bool IsControlVisible(const std::string& id)
{
    CAIFrontendControl* control = CFrontendManager::Instance()->FindControl(id);
    return control && control->m_pOwner && control->m_pOwner->m_bVisible;
}

void EnableControl(const std::string& id, bool enable)
{
    if (CAIFrontendControl* control = CFrontendManager::Instance()->FindControl(id))
        control->Enable(enable);
}

bool IsControlEnabled(const std::string& id)
{
    CAIFrontendControl* control = CFrontendManager::Instance()->FindControl(id);
    return control && control->IsEnabled();
}

void SetElementAlpha(CAIFrontendElement* element, int alpha)
{
    if (element && element->m_pOwner)
        element->m_pOwner->SetAlpha(alpha, true);
}

CEntity* GetMouseCursorEntity()
{
    enEntityManager* manager = enEntityManager::Instance();
    return manager ? manager->FindEntityByName("Mouse Cursor") : nullptr;
}

void OpenURL(const std::string& text)
{
    if (CFrontendManager::s_LinkOpener)
        CFrontendManager::s_LinkOpener(text);
    else if (!plat::OpenInBrowser(text))
        CDebugLog::Instance()->Print(3, "Link not opened: %s", text.c_str());
}
