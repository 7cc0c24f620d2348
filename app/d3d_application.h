// The application frame: the one window, the display system and device, the choice of device
// configuration from the enumeration, device creation with the four device-object steps, the
// fixed-step main loop (60 steps a second), pausing, the lost device, the switch between window
// and full screen, the close, the frame's error messages and the start-up system log. The game's
// application derives from it and fills the virtual steps. Exactly one instance exists.
#pragma once

#include "app/d3d_enumeration.h"
#include "app/d3d_settings.h"

#include "core/singleton.h"
#include "platform/gfx/display_system.h"
#include "platform/letterbox.h"

#include <cstdint>
#include <functional>
#include <memory>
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

// The length of one game step in seconds: the float 1/60.
extern float g_fFixedTimeStep;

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
    CD3DApplication(const CD3DApplication&) = delete;
    CD3DApplication& operator=(const CD3DApplication&) = delete;

    // What the frame takes from the machine. Tests replace them with fakes, so the loop, the
    // start-up and the close run without a display.
    struct tPlatform
    {
        // The display system in place of the Direct3D object (one reference; null when none,
        // with the reason in `error` where it is known).
        std::function<gfx::DisplaySystem*(std::string* error)> createDisplaySystem;
        // The top-level window with the given title and client size (null with a reason).
        std::function<std::unique_ptr<plat::Window>(const std::string& title, int width, int height,
                                                    std::string* error)>
            createWindow;
        // Suspends the loop for at least the given milliseconds; `secondsLeft` is the time left
        // to the next step, which the real sleep waits out.
        std::function<void(int milliseconds, float secondsLeft)> sleep;
    };
    // The real machine's display system, window and sleep.
    static tPlatform DefaultPlatform();

    // Window style of windowed or full-screen operation. The device itself puts the window in
    // full screen on creation and reset, so nothing is left to change here.
    virtual void AdjustWindowForChange();
    // Whether the application runs with these capabilities, behaviour flags and back-buffer
    // format; 0 (accept) by default.
    virtual gfx::Result ConfirmDevice(const gfx::DeviceCaps* caps, std::uint32_t behaviour,
                                      gfx::Format backBufferFormat);
    // Called by Create once the display is known, before the window is made, with the
    // desktop's size (0 by 0 when it cannot be told): the application replaces a creation size
    // that the display cannot show. Nothing by default.
    virtual void FitCreationSizeToDisplay(std::uint32_t, std::uint32_t) {}
    virtual gfx::Result OneTimeSceneInit() { return 0; }
    virtual gfx::Result InitDeviceObjects() { return 0; }
    virtual gfx::Result RestoreDeviceObjects() { return 0; }
    virtual gfx::Result FrameMove() { return 0; }
    virtual gfx::Result Render() { return 0; }
    // While the video-playing flag is set, in place of Render: draws the full-window video's
    // picture into the back buffer. True when it drew, and the frame then presents it.
    virtual bool RenderVideo() { return false; }
    virtual gfx::Result InvalidateDeviceObjects() { return 0; }
    virtual gfx::Result DeleteDeviceObjects() { return 0; }
    virtual gfx::Result FinalCleanup() { return 0; }
    // The close's teardown (device objects, device, display system, FinalCleanup, window)
    // without ending the message loop. Nothing is done twice: a second call returns at once.
    virtual bool Cleanup3DEnvironment();
    // Switches between windowed and full-screen operation by resetting the device.
    virtual gfx::Result ToggleFullscreen();
    // One fixed game step.
    virtual void Tick() = 0;
    // Display system, window and device; on failure the message is already shown (the window's
    // close is posted, not run) and the result is negative. The resource numbers are unused.
    virtual gfx::Result Create(int iconResource = 0, int menuResource = 0);
    // The message loop until the quit message; returns its exit code (1 when the run failed).
    virtual int Run(int acceleratorResource = 0);
    // The frame's handling of a window message (the game's MsgProc comes first and passes on
    // what it does not answer).
    virtual std::intptr_t MsgProc(plat::Window* window, std::uint32_t message, std::uintptr_t wParam,
                                  std::intptr_t lParam);
    // Counted: the frame is active only when every pause has been undone.
    virtual void Pause(bool pause);

    // Posts a close to the window (the game's quit).
    void Exit();
    // Undoes the restored device objects, resets the device with m_d3dpp and restores them.
    gfx::Result Reset3DEnvironment();
    // Follows a change of the window's client size with a device reset.
    gfx::Result HandlePossibleSizeChange();
    // One idle pass of the loop: the lost device, the time, at most one step, the drawing.
    gfx::Result Render3DEnvironment();
    // Counts a frame and recomputes m_fFPS once a second.
    void UpdateStats();
    // The device's statistics of the last frame, to the debug log (levels 3 and 5).
    void LogFrameStats();

    // Device configuration and creation.
    gfx::Result ChooseInitialD3DSettings();
    bool FindBestWindowedMode(bool requireHAL, bool requireREF);
    bool FindBestFullscreenMode(bool requireHAL, bool requireREF);
    void BuildPresentParamsFromSettings();
    gfx::Result Initialize3DEnvironment();
    // Undoes the device-object steps their flags name and releases the device; a device that
    // keeps references is reported as a fatal error.
    void ReleaseDevice();

    // Shows the message of a result code, with its cause on a line of its own where one is
    // known (once a fatal message was shown, nothing more is shown), and returns the code. A
    // fatal message also goes to stderr, marks the run as failed and closes the window.
    gfx::Result DisplayErrorMsg(gfx::Result code, int type, const std::string& cause = {});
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
    // Set when the window's close starts, and never cleared: a fatal message raised during it
    // (a device that keeps references, say) must not start a second close into released objects.
    bool m_bClosing = false;
    // Set by a fatal message, a failing frame or a start the program could not carry out: the
    // run then ends with a failure status, whatever closed it.
    bool m_bRunFailed = false;
    // Set while Tick runs: a full-screen switch asked for then waits until the step is over.
    bool m_bInTick = false;
    bool m_bToggleFullscreenPending = false;
    // Whether Create chose a device configuration: until then the display settings in the
    // members are the ones read at start-up, and only those may be written back.
    bool m_bDisplaySettingsChosen = false;
    // Whether Create went through: a start that failed ran nothing, so its close has nothing of
    // its own to write back.
    bool m_bCreated = false;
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
    // The shape the picture keeps in full screen, whatever the mode's (4:3, like the fixed 2D
    // screen): the back buffer is the largest rectangle of this shape inside the mode, and the
    // presentation letterboxes it.
    std::uint32_t m_dwPictureShapeWidth = 4;
    std::uint32_t m_dwPictureShapeHeight = 3;
    std::uint32_t m_dwLocalVideoMemory = 0;
    std::uint32_t m_dwTotalVideoMemory = 0;
    std::uint32_t m_dwAGPVideoMemory = 0;

    int m_iPauseCount = 0; // the constructor's own pause makes it 1
    std::uint32_t m_dwPresentCount = 0;
    double m_fLastStatsTime = 0.0; // UpdateStats: when m_fFPS was last computed
    std::uint32_t m_dwFrameDescriptions = 0; // LogFrameStats: seconds logged at level 5
    // What the frames since the last line drew again: commands, pixels, frames drawn whole.
    std::uint64_t m_qwDrawnCommands = 0;
    double m_fDrawnArea = 0;
    std::uint32_t m_dwWholeFrames = 0;
    std::uint32_t m_dwStatsFrames = 0;
    tPlatform m_Platform;
    std::unique_ptr<plat::Window> m_pWindow; // owns the window m_hWnd names while it is open

  protected:
    // Makes a combination of the enumeration the half's, with the mode and the first of its
    // depth/stencil, multisample and vertex-processing choices.
    void TakeCombination(CD3DSettings::tHalf& half, CD3DEnumeration::tAdapterInfo* adapter,
                         CD3DEnumeration::tDeviceInfo* device, CD3DEnumeration::tDeviceCombo* combo,
                         const gfx::DisplayMode& mode) const;
    // Puts the window at its saved windowed bounds, not topmost, and shows it.
    void RestoreWindowPosition();
    // After a failed switch into full screen: windowed operation again, the window out of full
    // screen at its saved bounds. Nothing happens when the frame is already windowed.
    void ReturnToWindow();
    // The pointer's place in the picture, taken before a switch of the window's mode or the
    // picture's size and put back after it: the window system keeps the pointer's place in the
    // window, which then shows the picture at another size and place.
    struct tPointerPlace
    {
        bool bOverPicture = false; // false: nothing to put back
        float u = 0, v = 0;
    };
    tPointerPlace PointerPicturePlace() const;
    void PutPointerBack(const tPointerPlace& place);

  private:
    // The teardown shared by the close and Cleanup3DEnvironment; false when it already ran.
    bool TearDown();
    // Cursor visibility and clipping for the mode in force.
    void ApplyCursorSettings();
};

// The running application (set by the constructor, cleared by the destructor).
extern CD3DApplication* g_pD3DApp;
// The running application's device; null without an application or before its device is made.
inline gfx::Device* AppDevice()
{
    return g_pD3DApp ? g_pD3DApp->m_pd3dDevice : nullptr;
}

// The enumeration's confirmation callback: asks the application's ConfirmDevice with the
// behaviour flag of the vertex-processing type.
bool ConfirmDeviceHelper(const gfx::DeviceCaps* caps, VertexProcessingType vertexProcessing,
                         gfx::Format backBufferFormat);
