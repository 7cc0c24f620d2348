// The frame's window: Create, the frame's window messages, the switch between window and full
// screen, device resets after size changes, and the close with its teardown.
#include "app/d3d_application.h"

#include "app/global_options.h"
#include "app/timer.h"
#include "core/debug_log.h"
#include "platform/window.h"

namespace
{

// The style the window is described with in the log: visible, caption, system menu and
// minimise box (the user can neither resize nor maximise it).
constexpr std::uint32_t kWindowStyle = 0x10CA0000;

unsigned LowBits(const void* pointer)
{
    return static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(pointer));
}

} // namespace

gfx::Result CD3DApplication::Create(int, int)
{
    CDebugLog* log = CDebugLog::Instance();
    LogSystemInfo();

    std::string cause;
    m_pD3D = m_Platform.createDisplaySystem ? m_Platform.createDisplaySystem(&cause) : nullptr;
    if (!m_pD3D)
        return DisplayErrorMsg(D3DAPP_E_NO_DIRECT3D, MSG_FATAL, cause);

    // A failure from here on lets the display system go and shows its message; the message's
    // close is posted and only runs if the caller runs the loop.
    auto fail = [this](gfx::Result code, const std::string& why = {})
    {
        m_d3dEnumeration.m_pD3D = nullptr;
        if (m_pD3D)
            m_pD3D->Release();
        m_pD3D = nullptr;
        return DisplayErrorMsg(code, MSG_FATAL, why);
    };

    log->Print(3, "Device creaded.");
    log->Print(1, "---------------------");
    log->Print(1, "D3D Info:");
    gfx::AdapterIdentifier identifier;
    gfx::Result hr = m_pD3D->GetAdapterIdentifier(0, 0, &identifier);
    if (hr < 0)
        return fail(hr);
    log->Print(1, "Video Adapter: %s", identifier.Description.c_str());
    log->Print(1, "Driver: %s", identifier.Driver.c_str());
    log->Print(1, "Version: %i.%i.%i.%i", static_cast<int>(identifier.DriverVersionHighPart >> 16),
               static_cast<int>(identifier.DriverVersionHighPart & 0xFFFF),
               static_cast<int>(identifier.DriverVersionLowPart >> 16),
               static_cast<int>(identifier.DriverVersionLowPart & 0xFFFF));
    log->Print(1, "---------------------");

    m_d3dEnumeration.m_pD3D = m_pD3D;
    m_d3dEnumeration.m_ConfirmDeviceCallback = ConfirmDeviceHelper;
    hr = m_d3dEnumeration.Enumerate();
    if (hr < 0)
        return fail(hr);
    log->Print(3, "Enimeration finished.");
    log->Print(3, "m_hWnd = %X, m_hWndFocus = %X, m_hwndParent = %X.", LowBits(m_hWnd), LowBits(m_hWndFocus),
               LowBits(m_hwndParent));

    // There is no window class to register here, nor an outer rectangle to work out: the
    // window system sizes the frame around the client area. The two lines still mark the steps,
    // so the start-up log reads the same everywhere.
    log->Print(3, "Class Registered.");
    log->Print(3, "Window Rect Adjusted.");

    gfx::DisplayMode desktop{};
    if (m_pD3D->GetAdapterDisplayMode(0, &desktop) < 0)
        desktop = gfx::DisplayMode{};
    FitCreationSizeToDisplay(desktop.Width, desktop.Height);

    // The window: its client area has the creation size; it has no menu.
    log->Print(3, "CreateWindow: %s, %x, %i, %i, %x, %x.", m_strWindowTitle.c_str(), kWindowStyle,
               static_cast<int>(m_dwCreationWidth), static_cast<int>(m_dwCreationHeight), 0u, 0u);
    if (!m_hwndParent)
        log->Print(3, "m_hwndParent is not a window!");
    std::string reason;
    if (m_Platform.createWindow)
        m_pWindow = m_Platform.createWindow(m_strWindowTitle, static_cast<int>(m_dwCreationWidth),
                                            static_cast<int>(m_dwCreationHeight), &reason);
    if (!m_pWindow)
        return fail(gfx::result::Fail, "The window could not be created: " + reason);
    m_hWnd = m_pWindow.get();
    m_hWnd->SetProcedure([](plat::Window* window, std::uint32_t message, std::uintptr_t wParam,
                            std::intptr_t lParam) -> std::intptr_t
                         { return g_pD3DApp ? g_pD3DApp->MsgProc(window, message, wParam, lParam) : 0; });
    m_hWndFocus = m_hWnd;
    log->Print(3, "Window creation finished.");
    m_dwWindowStyle = kWindowStyle;
    m_rcWindowBounds = m_hWnd->GetWindowRect();
    m_rcWindowClient = m_hWnd->GetClientRect();

    hr = ChooseInitialD3DSettings();
    if (hr < 0)
        return fail(hr);
    m_bDisplaySettingsChosen = true;
    log->Print(3, "ChooseInitialD3DSettings() done.");

    AppTimer(TimerStart);
    log->Print(3, "Timer started.");

    hr = OneTimeSceneInit();
    if (hr < 0)
        return fail(hr);
    log->Print(3, "Scene init finished.");

    hr = Initialize3DEnvironment();
    if (hr < 0)
        return fail(hr);
    log->Print(3, "3D Environment initialized.");

    Pause(false);
    m_bCreated = true;
    return 0;
}

gfx::Result CD3DApplication::Reset3DEnvironment()
{
    if (!m_pd3dDevice)
        return gfx::result::InvalidCall;
    if (m_bDeviceObjectsRestored)
    {
        m_bDeviceObjectsRestored = false;
        InvalidateDeviceObjects();
    }
    gfx::Result hr = m_pd3dDevice->Reset(&m_d3dpp);
    if (hr < 0)
        return hr;
    m_pd3dDevice->GetBackBufferDesc(&m_d3dsdBackBuffer);
    ApplyCursorSettings();

    hr = RestoreDeviceObjects();
    if (hr < 0)
    {
        InvalidateDeviceObjects();
        return hr;
    }
    m_bDeviceObjectsRestored = true;

    if (!m_bFrameMoving)
    {
        m_bSingleStep = true;
        AppTimer(TimerStart);
        AppTimer(TimerStop);
    }
    return 0;
}

gfx::Result CD3DApplication::HandlePossibleSizeChange()
{
    // A switch under way makes its own size changes. In full screen the window covers the
    // desktop and shows the mode's back buffer letterboxed: its size is not the back buffer's.
    if (m_bIgnoreSizeChange || !m_bWindowed || !m_hWnd || m_bClosing)
        return 0;

    plat::Rect oldClient = m_rcWindowClient;
    m_rcWindowBounds = m_hWnd->GetWindowRect();
    m_rcWindowClient = m_hWnd->GetClientRect();
    if (oldClient.Width() == m_rcWindowClient.Width() && oldClient.Height() == m_rcWindowClient.Height())
        return 0;

    gfx::Result hr = 0;
    Pause(true);
    m_d3dpp.BackBufferWidth = static_cast<std::uint32_t>(m_rcWindowClient.Width());
    m_d3dpp.BackBufferHeight = static_cast<std::uint32_t>(m_rcWindowClient.Height());
    if (m_pd3dDevice)
    {
        hr = Reset3DEnvironment();
        if (hr < 0)
            DisplayErrorMsg(hr == gfx::result::OutOfVideoMemory ? hr : D3DAPP_E_RESET_FAILED, MSG_FATAL);
    }
    Pause(false);
    return hr;
}

gfx::Result CD3DApplication::ToggleFullscreen()
{
    if (m_bClosing)
        return 0; // the device is going or gone: nothing to switch
    if (!m_pd3dDevice)
        return gfx::result::InvalidCall;
    bool toWindow = !m_bWindowed;
    const CD3DSettings::tHalf& target =
        toWindow ? static_cast<const CD3DSettings::tHalf&>(m_d3dSettings.Windowed) : m_d3dSettings.Fullscreen;
    if (!target.pDeviceCombo)
    {
        // No configuration of the other kind was found: stay as we are.
        CDebugLog::Instance()->Print(1, "No %s configuration to switch to.",
                                     toWindow ? "windowed" : "full-screen");
        return 0;
    }

    // The pointer keeps its place in the picture.
    const tPointerPlace pointer = PointerPicturePlace();

    Pause(true);
    m_bIgnoreSizeChange = true;
    m_bWindowed = toWindow;
    m_d3dSettings.bWindowed = toWindow;
    AdjustWindowForChange();

    // We have one device for both kinds: a switch always resets it, whatever the adapter.
    BuildPresentParamsFromSettings();
    gfx::Result hr = Reset3DEnvironment();
    if (hr < 0)
    {
        m_bIgnoreSizeChange = false;
        ReturnToWindow();
        // The pause stays: the program is ending.
        return DisplayErrorMsg(hr == gfx::result::OutOfVideoMemory ? hr : D3DAPP_E_RESET_FAILED, MSG_FATAL);
    }

    m_bIgnoreSizeChange = false;
    if (m_bWindowed)
        RestoreWindowPosition();
    PutPointerBack(pointer);
    Pause(false);
    return 0;
}

CD3DApplication::tPointerPlace CD3DApplication::PointerPicturePlace() const
{
    tPointerPlace place;
    place.bOverPicture = m_hWnd && m_hWnd->GetCursorPicturePlace(place.u, place.v);
    return place;
}

void CD3DApplication::PutPointerBack(const tPointerPlace& place)
{
    if (place.bOverPicture && m_hWnd)
        m_hWnd->WarpCursorToPicture(place.u, place.v);
}

bool CD3DApplication::TearDown()
{
    if (m_bClosing)
        return false;
    m_bClosing = true;
    ReleaseDevice(); // a device that keeps references posts a fatal close, which finds this done
    m_d3dEnumeration.m_pD3D = nullptr;
    if (m_pD3D)
        m_pD3D->Release();
    m_pD3D = nullptr;
    FinalCleanup();
    if (m_hWnd)
        m_hWnd->Destroy();
    m_hWnd = nullptr;
    m_hWndFocus = nullptr;
    return true;
}

bool CD3DApplication::Cleanup3DEnvironment()
{
    TearDown();
    return true;
}

std::intptr_t CD3DApplication::MsgProc(plat::Window* window, std::uint32_t message, std::uintptr_t wParam,
                                       std::intptr_t lParam)
{
    // Once the close has begun, what was queued behind it (an Alt+Enter, a change of focus or
    // size, a repaint) touches neither the device nor anything the close let go.
    if (m_bClosing && message != plat::wm::Close)
        return 0;
    switch (message)
    {
    case plat::wm::Size:
        if (wParam == plat::wm::SizeMinimized)
        {
            if (m_bClipCursorWhenFullscreen && !m_bWindowed && m_hWnd)
                m_hWnd->ClipCursor(false);
            Pause(true);
            m_bMinimized = true;
            m_bMaximized = false;
        }
        else if (wParam == plat::wm::SizeMaximized)
        {
            if (m_bMinimized)
                Pause(false);
            m_bMinimized = false;
            m_bMaximized = true;
            HandlePossibleSizeChange();
        }
        else if (wParam == plat::wm::SizeRestored)
        {
            if (m_bMaximized)
            {
                m_bMaximized = false;
                HandlePossibleSizeChange();
            }
            else if (m_bMinimized)
            {
                Pause(false);
                m_bMinimized = false;
                HandlePossibleSizeChange();
            }
        }
        return 0;

    case plat::wm::Activate:
        m_bAppActive = (wParam & 0xFFFF) != plat::wm::ActivateInactive && ((wParam >> 16) & 0xFFFF) == 0;
        // The music falls silent while the window is inactive and returns when it is active.
        if (enGlobalOptions* options = enGlobalOptions::Instance())
            options->bMuteWhileInactive = !m_bAppActive;
        // The game's application then gives the music its volume again, at the scale 1.0.
        return 0;

    case plat::wm::Paint:
        // A paused window is repainted from the scene as it stands.
        if (m_pd3dDevice && !m_bActive && m_bWindowed && m_bDeviceObjectsInited && m_bDeviceObjectsRestored &&
            !m_bVideoPlaying)
        {
            Render();
            m_pd3dDevice->Present();
            ++m_dwPresentCount;
        }
        return 0;

    case plat::wm::SetCursor:
        if (m_bActive && !m_bWindowed)
        {
            // Full screen: no system pointer; the device's cursor only when the game asks for it.
            if (window)
                window->ShowSystemCursor(false);
            if (m_pd3dDevice && m_bShowCursorWhenFullscreen)
                m_pd3dDevice->ShowCursor(true);
            return 1;
        }
        // Elsewhere the system's own arrow.
        if (window)
            window->ShowSystemCursor(true);
        return 0;

    case plat::wm::MouseMove:
        if (m_bActive && m_pd3dDevice)
            m_pd3dDevice->SetCursorPosition(plat::LowWord(lParam), plat::HighWord(lParam), 0);
        return 0;

    case plat::wm::Close:
        // A second close (posted by a fatal message raised during the first) finds everything
        // released and does nothing.
        if (TearDown() && window)
            window->PostQuitMessage(m_bRunFailed ? 1 : 0);
        return 0;

    default:
        return 0;
    }
}
