// The input manager.
#include "app/input/input_manager.h"

#include "core/debug_log.h"
#include "platform/input_backend.h"
#include "platform/sdl_input_backend.h"
#include "platform/window_message.h"

CInputManager::CInputManager()
    : m_pKeyboard(std::make_unique<CInputDeviceKeyboard>()), m_pMouse(std::make_unique<CInputDeviceMouse>()),
      m_pJoystick(std::make_unique<CInputDeviceJoystick>())
{
}

CInputManager::~CInputManager()
{
    ReleaseDevices();
    m_pKeyboard.reset();
    m_pMouse.reset();
    m_pJoystick.reset();
    m_pDI.reset();
}

void CInputManager::ReleaseDevices()
{
    m_pKeyboard->Release();
    m_pMouse->Release();
    m_pJoystick->Release();
}

std::uint32_t CInputManager::Init(plat::Window* window)
{
    std::unique_ptr<plat::InputBackend> backend = plat::CreateSdlInputBackend(window);
    if (!backend)
    {
        CDebugLog::Instance()->Print(2, "Warning: Could not start the input system -- no keyboard, mouse or "
                                        "joystick input.");
        ReleaseDevices();
        m_pDI.reset();
        return kInitFailed;
    }
    return Init(std::move(backend), window);
}

std::uint32_t CInputManager::Init(std::unique_ptr<plat::InputBackend> backend, plat::Window* window)
{
    ReleaseDevices();
    m_pDI = std::move(backend);
    if (!m_pDI)
        return kInitFailed;
    m_hWnd = window;
    if (!m_pKeyboard->Create(m_pDI.get()))
        CDebugLog::Instance()->Print(2, "Warning: No keyboard input.");
    if (!m_pMouse->Create(m_pDI.get()))
        CDebugLog::Instance()->Print(2, "Warning: No mouse input.");
    if (!m_pJoystick->Create(m_pDI.get()))
        CDebugLog::Instance()->Print(3, "No joystick.");
    return 0;
}

void CInputManager::Update()
{
    m_pKeyboard->Poll();
    m_pMouse->Poll();
    m_pJoystick->Poll();
}

bool CInputManager::AnyKeyPressed() const
{
    return m_pKeyboard->HasKeyMessage() || m_pMouse->AnyButtonPressed() || m_pJoystick->AnyButtonPressed();
}

void CInputManager::OnWindowMessage(std::uint32_t message, std::uintptr_t wParam)
{
    if (message == plat::wm::KeyDown || message == plat::wm::SysKeyDown)
        m_pKeyboard->SetKeyMessage();
    else if (message == plat::wm::Char)
        m_pKeyboard->AddTypedChar(static_cast<char>(wParam & 0xFF));
}

void CInputManager::EndTick()
{
    m_pKeyboard->ClearTypedText();
}

bool CInputManager::IsLeftAltDown() const
{
    return m_pDI && m_pDI->IsLeftAltDown();
}
