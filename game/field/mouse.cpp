#include "game/field/mouse.h"

#include "app/d3d_application.h"
#include "app/input/action_states.h"
#include "app/global_options.h"
#include "core/broker.h"
#include "core/xml.h"
#include "entities/entity.h"
#include "platform/ascii.h"
#include "platform/window.h"

#include <string>

CAIMouse::CAIMouse(const enXml* element)
{
    if (element)
        element->GetVector3Value("p3Position", m_vStartPosition);
    m_pActionStates = s_pActionStates;
}

CAIMouse::~CAIMouse()
{
    // No broker is made for this: at the end of the run it may be gone already.
    CBroker* broker = CBroker::s_pInstance;
    if (broker && broker->FindNode("Mouse"))
        broker->SetBoolSubParameter("Mouse\\bVisible", false);
}

void CAIMouse::Move()
{
    if (!m_pOwner)
        return;
    gfx::Matrix& m = m_pOwner->m_mLocal;
    if (m_bFirstTick)
    {
        m.m[3][0] = m_vStartPosition.x;
        m.m[3][1] = m_vStartPosition.y;
        m.m[3][2] = m_vStartPosition.z;
        m_bFirstTick = false;
    }
    CBroker* broker = CBroker::Instance();
    broker->GetNode("Mouse", true);
    m_bShown = m_pOwner->m_bEffectivelyVisible;
    broker->SetBoolSubParameter("Mouse\\bVisible", m_bShown);
    if (!m_bShown)
        return; // a hidden cursor stays where it is

    float mouseSensitivity = 0.6f, joystickSensitivity = 1.0f;
    if (const enGlobalOptions* options = enGlobalOptions::s_pInstance)
    {
        mouseSensitivity = options->fMouseSensivity;
        joystickSensitivity = options->fJoystickSensivity;
    }
    float x = m.m[3][0];
    float y = m.m[3][1];
    // After a jump the pointer's place holds this tick's movement of the mouse already.
    const bool caughtUp = m_bFirstShown && TakePointerPlace(x, y);
    if (const tActionStates* actions = m_pActionStates)
    {
        if (!caughtUp)
        {
            x += mouseSensitivity * actions->fMouseX * 10.0f;
            y += mouseSensitivity * actions->fMouseY * 10.0f;
        }
        x += joystickSensitivity * actions->fJoystickX * 10.0f;
        y += joystickSensitivity * actions->fJoystickY * 10.0f;
    }
    // Inside the screen; anything not at least 0 (a NaN too) becomes 0.
    x = !(x >= 0.0f) ? 0.0f : x > 640.0f ? 640.0f : x;
    y = !(y >= 0.0f) ? 0.0f : y > 480.0f ? 480.0f : y;
    m.m[3][0] = x;
    m.m[3][1] = y;
    if (!m_bFirstShown)
        PlacePointer(x, y);
    broker->SetFloatSubParameter("Mouse\\fXPosition", x);
    broker->SetFloatSubParameter("Mouse\\fYPosition", y);
}

plat::Window* CAIMouse::Window() const
{
    return s_pWindow ? s_pWindow : (g_pD3DApp ? g_pD3DApp->m_hWnd : nullptr);
}

void CAIMouse::PlacePointer(float x, float y)
{
    m_bFirstShown = true;
    plat::Window* window = Window();
    if (!window)
        return;
    // A pointer elsewhere is left alone: it takes the cursor along when it comes in.
    window->WarpCursorToPicture(x / 640.0f, y / 480.0f);
    m_uPointerJumps = window->PointerJumps();
}

bool CAIMouse::TakePointerPlace(float& x, float& y)
{
    plat::Window* window = Window();
    float u = 0, v = 0;
    if (!window || window->PointerJumps() == m_uPointerJumps || !window->GetCursorPicturePlace(u, v))
        return false;
    m_uPointerJumps = window->PointerJumps();
    x = u * 640.0f;
    y = v * 480.0f;
    return true;
}

void CAIMouse::Tick()
{
    if (!m_pOwner)
        return;
    MoveOnce();
    if (!m_bShown)
        return; // a hidden cursor stays as it is
    CBroker* broker = CBroker::Instance();
    std::string cursor;
    broker->GetStringSubParameter("Mouse\\sCursor", cursor);
    if (cursor.empty())
        cursor = "Arrow";
    for (CEntity* child = m_pOwner->GetFirstChild(); child; child = child->GetNextSibling())
    {
        child->m_bVisible = plat::EqualsNoCaseAscii(child->m_sName, cursor);
        child->UpdateVisibility();
    }
    // A cursor request lasts one tick.
    broker->SetStringSubParameter("Mouse\\sCursor", "");
}
