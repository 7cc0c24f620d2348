#include "game/dialogs/menu_buttons.h"

#include "core/messages_broker.h"
#include "platform/ascii.h"

std::vector<std::string> CurrentButtonPresses()
{
    std::vector<std::string> pressed;
    for (const CMessagesBroker::tMessage& message : CMessagesBroker::Instance()->m_CurrentMessages)
        if (message.m_Type == MT_ButtonPressed)
            pressed.push_back(message.m_Argument);
    return pressed;
}

bool IsButton(std::string_view pressed, std::string_view id)
{
    return plat::EqualsNoCaseAscii(pressed, id);
}
