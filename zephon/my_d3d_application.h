// The game's application: the frame with every service of the program wired into its steps.
// It holds the start-up order (constructor, OneTimeSceneInit, the device-object steps), the
// order of the one game step per 1/60 s (Tick), the drawing of a frame, the game's own window
// messages and the shutdown order. Registered as the frame's class, so
// CD3DApplication::Instance() makes one of these.
#pragma once

#include "app/input/action_states.h"
#include "app/d3d_application.h"

#include <string>
#include <vector>

class CMyD3DApplication : public tmSingletonGD<CMyD3DApplication, CD3DApplication>
{
  public:
    // The setting of settings.ini that names the host of the statistics page the close opens;
    // without it the close opens nothing.
    static constexpr const char* kStatisticsHostSetting = "StatisticsHost";
    static constexpr const char* kStatisticsPath = "/stats/zephonpuzzle.html";
    // The statistics page's address on `host` (a host name or address, with an optional port);
    // "" when the host is empty or holds anything else.
    static std::string StatisticsUrl(const std::string& host);

    CMyD3DApplication();
    ~CMyD3DApplication() override;

    gfx::Result ConfirmDevice(const gfx::DeviceCaps* caps, std::uint32_t behaviour,
                              gfx::Format backBufferFormat) override;
    gfx::Result OneTimeSceneInit() override;
    gfx::Result InitDeviceObjects() override;
    gfx::Result RestoreDeviceObjects() override;
    gfx::Result FrameMove() override;
    gfx::Result Render() override;
    // The newest full-window video's picture over the whole back buffer.
    bool RenderVideo() override;
    gfx::Result InvalidateDeviceObjects() override;
    gfx::Result DeleteDeviceObjects() override;
    gfx::Result FinalCleanup() override;
    void Tick() override;
    std::intptr_t MsgProc(plat::Window* window, std::uint32_t message, std::uintptr_t wParam,
                          std::intptr_t lParam) override;
    void Pause(bool pause) override;

    // The game-action states the input controllers fill before every step.
    using tActionStates = ::tActionStates;
    tActionStates* GetActionStates() { return &m_ActionStates; }

    // Opens the statistics page (the close does this; tests replace it).
    virtual void OpenStatisticsPage();

    // The window's size read from the settings file: a size outside kMinWindowWidth by
    // kMinWindowHeight up to the display's is replaced by the default 800 by 600 (the display's
    // size when even that is too large), with a log line; the close writes the size taken.
    static constexpr std::uint32_t kDefaultWindowWidth = 800;
    static constexpr std::uint32_t kDefaultWindowHeight = 600;
    static constexpr std::uint32_t kMinWindowWidth = 320;
    static constexpr std::uint32_t kMinWindowHeight = 240;
    void FitCreationSizeToDisplay(std::uint32_t displayWidth, std::uint32_t displayHeight) override;

    // Marks the scenes the game cannot run without (the intro, the menu, the game, the pause
    // menu's panels, the world map), each with the behaviour that runs it; one that fails ends
    // the run with the fatal message, as does a document the XML cache loads as needed (the fonts)
    // and a medium NeedMedia marks.
    void NeedScenes();
    // Marks the media the screen cannot do without as needed (CMediaFiles).
    void NeedMedia();

    // Settings outside the data files.
    void CreateUserFolder();
    // The registry values, then the options file.
    void ReadSettings();
    void WriteSettings();
    // Before Create, with the pack open: why the line cannot be carried out (a level, an
    // episode or a scene the game does not have, named with what it has, or the cache rebuild
    // with something to play or show), or empty.
    std::string RefuseCommandLine(const std::vector<std::string>& words) const;
    // The second pass over the command line, after Create. A scene the line names that fails to
    // load is said on stderr, and the run ends as a failure; nothing after a failure is carried
    // out, and no game is saved for it.
    void ParseCommandLine(const std::vector<std::string>& words);
    // The device settings dialog and, on OK, a reset into the chosen configuration.
    gfx::Result SelectDevice();
    // The notices of the players' files refused at the start, in a warning box (between two
    // steps, once the first frame is drawn); nothing when there are none.
    void ShowUserFileNotices();

    // Development keys: F2 asks for the device settings (opened between steps), F4 for the
    // options dialog.
    static constexpr std::uint32_t kSettingsKey = 0x71; // F2
    static constexpr std::uint32_t kOptionsKey = 0x73;  // F4
    static constexpr std::uintptr_t kOptionsCommand = 40013;
    // Vertex shader version 1.0 in the device caps' coding.
    static constexpr std::uint32_t kVertexShaderVersion1 = 0xFFFE0100;

    tActionStates m_ActionStates;
    bool m_bSettingsRequested = false; // F2 pressed: the device settings open before the next step
    int m_iTickCounter = 0;    // steps since the last "--- Game second mark ---"
    bool m_bFirstFrame = true; // Render clears the target only on the run's first frame
    std::string m_sStatisticsHost; // from settings.ini; empty: the close opens no page
};
