// Reading the game cursor from the broker; nothing is created.
#include "app/input/mouse_cursor.h"

#include "core/broker.h"

plat::Vec2 GetMousePosition()
{
    CBroker* broker = GetBroker();
    float x = 0, y = 0;
    if (!broker || !broker->GetFloatSubParameter("Mouse\\fXPosition", x) ||
        !broker->GetFloatSubParameter("Mouse\\fYPosition", y))
        return plat::Vec2{};
    return plat::Vec2{x, y};
}

bool IsMouseVisible()
{
    CBroker* broker = GetBroker();
    bool visible = false;
    return broker && broker->GetBoolSubParameter("Mouse\\bVisible", visible) && visible;
}
