#include "frontend/edit_box.h"

#include "app/input/input_manager.h"
#include "core/broker.h"
#include "core/xml.h"
#include "entities/entity.h"

CAIEditBox::CAIEditBox(const enXml* element) : CAIFrontendControl(element)
{
    Register();
    if (element)
    {
        element->GetStringValue(CNameAtom("sBrokerPath"), m_sBrokerPath);
        element->GetStringValue(CNameAtom("sText"), m_sText);
        element->GetIntValue(CNameAtom("iMaxCharacters"), m_iMaxCharacters);
        element->GetBoolValue(CNameAtom("bShowCursor"), m_bShowCursor);
        element->GetIntValue(CNameAtom("iCursorBlinkDelay"), m_iCursorBlinkDelay);
    }
    // A period below one tick would divide by zero in the blink.
    if (m_iCursorBlinkDelay < 1)
        m_iCursorBlinkDelay = 1;
    if (!m_sBrokerPath.empty())
        if (CBroker* broker = GetBroker())
            broker->SetStringSubParameter(m_sBrokerPath, m_sText);
}

CAIEditBox::~CAIEditBox()
{
    Unregister();
}

void CAIEditBox::HandleTyping()
{
    CInputDeviceKeyboard* keyboard = CInputManager::Instance()->GetKeyboard();
    if (!keyboard || keyboard->GetTypedText().empty())
        return;
    for (const char c : keyboard->GetTypedText())
    {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == 8)
        {
            if (!m_sText.empty())
                m_sText.pop_back();
        }
        else if (byte > 31 && byte != 127 && static_cast<int>(m_sText.size()) < m_iMaxCharacters)
            m_sText.push_back(c);
    }
    // A space typed here must not also fire the active button.
    keyboard->ConsumeKey(kKeySpace);
    if (!m_sBrokerPath.empty())
        if (CBroker* broker = GetBroker())
            broker->SetStringSubParameter(m_sBrokerPath, m_sText);
}

void CAIEditBox::Tick()
{
    if (!m_pOwner || !m_pOwner->m_bEffectivelyVisible)
        return;
    if (m_bShowCursor && m_iTickCount % m_iCursorBlinkDelay == 0)
        m_bCursorShown = !m_bCursorShown;
    HandleTyping();
    if (CEntity* text = m_pOwner->FindChild("Text"))
        text->m_sText = m_bShowCursor && m_bCursorShown ? m_sText + "|" : m_sText;
    ++m_iTickCount;
}
