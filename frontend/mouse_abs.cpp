#include "frontend/mouse_abs.h"

#include "app/d3d_application.h"
#include "core/broker.h"
#include "core/debug_log.h"
#include "entities/entity.h"
#include "platform/ascii.h"
#include "platform/window.h"

#include <string>

CAIMouseAbs::CAIMouseAbs(const enXml*)
{
    if (s_pInstance)
        CDebugLog::Instance()->Print(1, "More that one instance of CAIMouseAbs created!");
    s_pInstance = this;
}

CAIMouseAbs::~CAIMouseAbs()
{
    // No broker is made for this: at the end of the run it may be gone already.
    CBroker* broker = CBroker::s_pInstance;
    if (broker && broker->FindNode("Mouse"))
        broker->SetBoolSubParameter("Mouse\\bVisible", false);
    if (s_pInstance == this)
        s_pInstance = nullptr;
}

void CAIMouseAbs::Move()
{
    // The pointer in the window's client area, scaled from the picture's rectangle (where the
    // back buffer is shown) to 640 by 480, so the cursor lands on what the player sees.
    plat::Window* window = s_pWindow ? s_pWindow : (g_pD3DApp ? g_pD3DApp->m_hWnd : nullptr);
    int clientX = 0, clientY = 0;
    if (window && !window->IsMinimized() && window->GetCursorClientPosition(clientX, clientY))
    {
        const plat::Rect picture = window->GetPictureRect();
        // A minimised window has no picture area: the last position stays.
        if (picture.Width() > 0 && picture.Height() > 0)
        {
            m_fX = static_cast<float>(clientX - picture.left) * 640.0f / static_cast<float>(picture.Width());
            m_fY = static_cast<float>(clientY - picture.top) * 480.0f / static_cast<float>(picture.Height());
        }
    }
    if (m_pOwner)
    {
        m_pOwner->m_mLocal.m[3][0] = m_fX;
        m_pOwner->m_mLocal.m[3][1] = m_fY;
    }

    CBroker* broker = CBroker::Instance();
    broker->GetNode("Mouse", true);
    broker->SetBoolSubParameter("Mouse\\bVisible", m_pOwner && m_pOwner->m_bEffectivelyVisible);
    broker->SetFloatSubParameter("Mouse\\fXPosition", m_fX);
    broker->SetFloatSubParameter("Mouse\\fYPosition", m_fY);
}

void CAIMouseAbs::Tick()
{
    MoveOnce();
    CBroker* broker = CBroker::Instance();
    std::string cursor;
    broker->GetStringSubParameter("Mouse\\sCursor", cursor);
    if (cursor.empty())
        cursor = "Arrow";
    if (m_pOwner)
        for (CEntity* child = m_pOwner->GetFirstChild(); child; child = child->GetNextSibling())
        {
            child->m_bVisible = plat::EqualsNoCaseAscii(child->m_sName, cursor);
            child->UpdateVisibility();
        }
    // A control must ask again every tick.
    broker->SetStringSubParameter("Mouse\\sCursor", "");
}
