#include "frontend/frontend_control.h"

#include "app/input/input_manager.h"
#include "core/broker.h"
#include "core/localisation.h"
#include "core/xml.h"
#include "entities/entity.h"
#include "entities/hit_manager.h"
#include "frontend/frontend_manager.h"
#include "platform/ascii.h"
#include "render/d3d_font.h"

CAIFrontendControl::CAIFrontendControl(const enXml* element) : CAIFrontendElement(element)
{
    if (!element)
        return;
    element->GetStringValue(CNameAtom("sOwnerID"), m_sOwnerID);
    element->GetStringValue(CNameAtom("sNextID"), m_sNextID);
    element->GetStringValue(CNameAtom("sPreviousID"), m_sPreviousID);
    element->GetStringValue(CNameAtom("sUpID"), m_sUpID);
    element->GetStringValue(CNameAtom("sDownID"), m_sDownID);
    element->GetStringValue(CNameAtom("sLeftID"), m_sLeftID);
    element->GetStringValue(CNameAtom("sRightID"), m_sRightID);

    // Every sToolTipText child, translated, one line each.
    const CNameAtom toolTipText("sToolTipText");
    for (const enXml* child = element->GetFirstChild(); child; child = child->GetNextSibling())
    {
        if (!child->m_Name.Matches(toolTipText))
            continue;
        std::string text;
        child->GetOwnStringValue(text);
        if (!m_sToolTipText.empty())
            m_sToolTipText += "\n";
        m_sToolTipText += CLocalisation::Instance()->TranslateString(text);
    }

    float seconds = 0;
    if (element->GetFloatValue(CNameAtom("fToolTipTimeOut"), seconds))
        m_iToolTipTimeOut = static_cast<int>(seconds * 60.0f);
    element->GetStringValue(CNameAtom("sToolTipFont"), m_sToolTipFont);
    plat::Vec3 size{};
    if (element->GetVector3Value(CNameAtom("p3ToolTipTextSize"), size))
    {
        m_fToolTipTextSizeX = size.x;
        m_fToolTipTextSizeY = size.y;
    }
    std::string flags;
    if (element->GetStringValue(CNameAtom("sToolTipTextFlags"), flags))
        m_iToolTipTextFlags = static_cast<int>(ParseFontFlags(flags));
    // 0 means "none given", so a given 0 is kept as 1.
    if (element->GetDwordValue(CNameAtom("dwToolTipTextColor"), m_dwToolTipTextColor) &&
        m_dwToolTipTextColor == 0)
        m_dwToolTipTextColor = 1;
}

bool CAIFrontendControl::Activate(bool)
{
    return false;
}

void CAIFrontendControl::HandleNavigationKeys()
{
    CFrontendManager* manager = CFrontendManager::Instance();
    if (m_pOwner && !m_pOwner->m_bEffectivelyVisible)
    {
        manager->DeactivateControl();
        return;
    }
    CInputDeviceKeyboard* keyboard = CInputManager::Instance()->GetKeyboard();
    if (!keyboard || !keyboard->HasDevice())
        return;
    if (keyboard->IsKeyPressed(kKeyTab))
    {
        const bool shift = keyboard->IsKeyDown(kKeyLeftShift) || keyboard->IsKeyDown(kKeyRightShift);
        const std::string& target = shift ? m_sPreviousID : m_sNextID;
        keyboard->ConsumeKey(kKeyTab); // before activating: the neighbour may read keys too
        if (!target.empty())
            manager->ActivateControl(target);
        return;
    }
    const struct
    {
        int key;
        const std::string* target;
    } arrows[] = {
        {kKeyUp, &m_sUpID}, {kKeyDown, &m_sDownID}, {kKeyLeft, &m_sLeftID}, {kKeyRight, &m_sRightID}};
    for (const auto& arrow : arrows)
        if (keyboard->IsKeyPressed(arrow.key))
        {
            const std::string target = *arrow.target;
            keyboard->ConsumeKey(arrow.key);
            if (!target.empty())
                manager->ActivateControl(target);
            return;
        }
}

bool CAIFrontendControl::Unpress()
{
    return false;
}

bool CAIFrontendControl::Press()
{
    return false;
}

bool CAIFrontendControl::CanActivate()
{
    return false;
}

void CAIFrontendControl::Enable(bool on)
{
    m_bEnabled = on;
}

bool CAIFrontendControl::IsEnabled()
{
    return m_bEnabled;
}

bool CAIFrontendControl::Register()
{
    return CFrontendManager::Instance()->RegisterControl(this);
}

bool CAIFrontendControl::Unregister()
{
    return CFrontendManager::Instance()->UnregisterControl(this);
}

bool CAIFrontendControl::IsMouseOver() const
{
    enHitManager* hits = enHitManager::Instance();
    CEntity* hit = hits ? hits->GetMouseHitEntity() : nullptr;
    return hit && m_pOwner && (hit == m_pOwner || hit->GetParent() == m_pOwner);
}

void CAIFrontendControl::RequestCursor(const std::string& cursor)
{
    if (cursor.empty())
        return;
    CBroker* broker = CBroker::Instance();
    std::string current;
    broker->GetStringSubParameter("Mouse\\sCursor", current);
    if (current.empty())
        broker->SetStringSubParameter("Mouse\\sCursor", cursor);
}

bool CAIFrontendControl::IsOwnerDialogCurrent() const
{
    return m_sOwnerID.empty() ||
           plat::EqualsNoCaseAscii(m_sOwnerID, CFrontendManager::Instance()->m_sCurrentDialogID);
}

void CAIFrontendControl::ShowStateChild(const std::string& name)
{
    if (!m_pOwner)
        return;
    for (CEntity* child = m_pOwner->GetFirstChild(); child; child = child->GetNextSibling())
    {
        child->m_bVisible = plat::EqualsNoCaseAscii(child->m_sName, name);
        child->UpdateVisibility();
    }
}
