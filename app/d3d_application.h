// The application frame: the one window, the display system and device, the choice of device
// configuration from the enumeration, device creation with the four device-object steps, the
// frame's error messages and the start-up system log. The game's application derives from it
// and fills the virtual steps. Exactly one instance exists.
#pragma once

#include "app/d3d_enumeration.h"
#include "app/d3d_settings.h"

#include "core/singleton.h"
#include "platform/gfx/display_system.h"
#include "platform/letterbox.h"

#include <cstdint>
#include <string>

namespace plat
{
class Window;
struct SystemFacts;
} // namespace plat

// The frame's own result codes (their messages: DisplayErrorMsg).
constexpr gfx::Result D3DAPP_E_NO_DIRECT3D = static_cast<gfx::Result>(0x82000001);
constexpr gfx::Result D3DAPP_E_NO_COMPATIBLE_DEVICES = static_cast<gfx::Result>(0x82000003);
constexpr gfx::Result D3DAPP_E_NO_WINDOWABLE_DEVICES = static_cast<gfx::Result>(0x82000004);
constexpr gfx::Result D3DAPP_E_NO_HARDWARE_DEVICE = static_cast<gfx::Result>(0x82000005);
constexpr gfx::Result D3DAPP_E_HAL_NOT_COMPATIBLE = static_cast<gfx::Result>(0x82000006);
constexpr gfx::Result D3DAPP_E_NO_WINDOWED_HAL = static_cast<gfx::Result>(0x82000007);
constexpr gfx::Result D3DAPP_E_NO_DESKTOP_WINDOWED_HAL = static_cast<gfx::Result>(0x82000008);
constexpr gfx::Result D3DAPP_E_NO_HAL_THIS_MODE = static_cast<gfx::Result>(0x82000009);
constexpr gfx::Result D3DAPP_E_NONZERO_REFCOUNT = static_cast<gfx::Result>(0x8200000A);
constexpr gfx::Result D3DAPP_E_MEDIA_NOT_FOUND = static_cast<gfx::Result>(0x8200000B);
constexpr gfx::Result D3DAPP_E_RESET_FAILED = static_cast<gfx::Result>(0x8200000C);
constexpr gfx::Result D3DAPP_E_NULL_REF_DEVICE = static_cast<gfx::Result>(0x8200000D);

// How DisplayErrorMsg presents a message.
enum AppMsgType : int
{
    MSG_WARNING = 0,         // a warning box; the program goes on
    MSG_FATAL = 1,           // an error box, then the window is closed: the program ends
    MSG_SWITCHED_TO_REF = 2, // a warning that the reference device is used instead
};

class CD3DApplication : public tmSingletonGI<CD3DApplication>
{
  public:
    CD3DApplication();
    ~CD3DApplication() override;

    // Window style of windowed or full-screen operation. The device itself puts the window in
    // full screen on creation and reset, so nothing is left to change here.
    virtual void AdjustWindowForChange();
    // Whether the application runs with these capabilities, behaviour flags and back-buffer
    // format; 0 (accept) by default.
    virtual gfx::Result ConfirmDevice(const gfx::DeviceCaps* caps, std::uint32_t behaviour,
                                      gfx::Format backBufferFormat);
    virtual gfx::Result OneTimeSceneInit() { return 0; }
    virtual gfx::Result InitDeviceObjects() { return 0; }
    virtual gfx::Result RestoreDeviceObjects() { return 0; }
    virtual gfx::Result FrameMove() { return 0; }
    virtual gfx::Result Render() { return 0; }
    virtual gfx::Result InvalidateDeviceObjects() { return 0; }
    virtual gfx::Result DeleteDeviceObjects() { return 0; }
    virtual gfx::Result FinalCleanup() { return 0; }
    // One fixed game step.
    virtual void Tick() = 0;

    // Device configuration and creation.
    gfx::Result ChooseInitialD3DSettings();
    bool FindBestWindowedMode(bool requireHAL, bool requireREF);
    bool FindBestFullscreenMode(bool requireHAL, bool requireREF);
    void BuildPresentParamsFromSettings();
    gfx::Result Initialize3DEnvironment();
    // Undoes the device-object steps their flags name and releases the device; a device that
    // keeps references is reported as a fatal error.
    void ReleaseDevice();

    // Shows the message of a result code (once a fatal message was shown, nothing more is
    // shown) and returns the code. A fatal message closes the window.
    gfx::Result DisplayErrorMsg(gfx::Result code, int type);
    // The message text of a result code.
    static std::string ErrorText(gfx::Result code);
    // Writes the machine's description to the debug log.
    void LogSystemInfo();
    // The same from given facts (video memory null when the driver does not report it).
    void LogSystemInfo(const plat::SystemFacts& facts, const gfx::VideoMemory* video);

    // Whether a fatal message was shown in this run; a second one is never shown.
    static bool s_bFatalErrorShown;

    CD3DEnumeration m_d3dEnumeration;
    CD3DSettings m_d3dSettings;
    bool m_bWindowed = true;
    bool m_bActive = false;
    bool m_bDeviceLost = false;
    bool m_bMinimized = false;
    bool m_bMaximized = false;
    bool m_bIgnoreSizeChange = false;
    bool m_bDeviceObjectsInited = false;
    bool m_bDeviceObjectsRestored = false;
    bool m_bAppActive = false;
    bool m_bVideoPlaying = false;
    bool m_bFrameMoving = true;
    bool m_bSingleStep = false;
    // Set while the window's close runs: a fatal message raised during it (a device that keeps
    // references, say) must not start a second close from inside the first.
    bool m_bClosing = false;
    gfx::PresentParameters m_d3dpp;
    plat::Window* m_hWnd = nullptr;
    plat::Window* m_hWndFocus = nullptr;
    plat::Window* m_hwndParent = nullptr;
    gfx::DisplaySystem* m_pD3D = nullptr; // owned reference
    gfx::Device* m_pd3dDevice = nullptr;  // owned reference
    gfx::DeviceCaps m_d3dCaps;
    gfx::SurfaceDesc m_d3dsdBackBuffer;
    std::uint32_t m_dwCreateFlags = 0;
    std::uint32_t m_dwWindowStyle = 0;
    plat::Rect m_rcWindowBounds;
    plat::Rect m_rcWindowClient;
    float m_fFPS = 0.0f;
    float m_fTimeAccumulator = 0.0f;
    std::string m_strWindowTitle = "Game";
    std::uint32_t m_dwCreationWidth = 640;
    std::uint32_t m_dwCreationHeight = 480;
    bool m_bShowCursorWhenFullscreen = false;
    bool m_bClipCursorWhenFullscreen = true;
    bool m_bStartFullscreen = true;
    bool m_bExclusiveMouse = true;
    bool m_bBackgroundMouse = false;
    std::uint32_t m_dwFullscreenWidth = 800;
    std::uint32_t m_dwFullscreenHeight = 600;
    std::uint32_t m_dwFullscreenRefreshRate = 75;
    std::uint32_t m_dwLocalVideoMemory = 0;
    std::uint32_t m_dwTotalVideoMemory = 0;
    std::uint32_t m_dwAGPVideoMemory = 0;

  private:
    // Puts the window at its saved windowed bounds, not topmost, and shows it.
    void RestoreWindowPosition();
    // Cursor visibility and clipping for the mode in force.
    void ApplyCursorSettings();
};

// The running application (set by the constructor, cleared by the destructor).
extern CD3DApplication* g_pD3DApp;

// The enumeration's confirmation callback: asks the application's ConfirmDevice with the
// behaviour flag of the vertex-processing type.
bool ConfirmDeviceHelper(const gfx::DeviceCaps* caps, VertexProcessingType vertexProcessing,
                         gfx::Format backBufferFormat);
