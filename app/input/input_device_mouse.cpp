// The mouse device.
#include "app/input/input_device_mouse.h"

#include "app/d3d_application.h"

bool CInputDeviceMouse::Create(plat::InputBackend* backend)
{
    plat::InputCooperation cooperation;
    if (CD3DApplication* app = CD3DApplication::s_pInstance)
    {
        cooperation.exclusive = app->m_bExclusiveMouse;
        cooperation.background = app->m_bBackgroundMouse;
    }
    return Open(backend, cooperation);
}

void CInputDeviceMouse::Poll()
{
    PollWith([this](plat::MouseState& state) { return m_pDevice->ReadMouse(state); });
}
