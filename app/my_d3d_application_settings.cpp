// The application's settings outside its data files: the per-user folder, the registry values
// with the options file, the second pass over the command line, and the device settings dialog.
#include "app/my_d3d_application.h"

#include "app/command_line.h"
#include "app/d3d_settings_dialog.h"
#include "app/game_global_options.h"
#include "app/registry_key.h"
#include "app/timer.h"
#include "core/debug_log.h"
#include "core/file_functions.h"
#include "core/split_string.h"
#include "entities/scene_manager.h"
#include "platform/host_paths.h"
#include "platform/settings_store.h"

#include <vector>

namespace
{

// The scene switches act through the scene loader at once. Until the game manager exists, the
// test-level flag waits in the application for it, and the episode, level and saved-game
// switches are recognised, checked and logged, and act once it joins the program.
class PendingCommandLineActions : public ICommandLineActions
{
  public:
    explicit PendingCommandLineActions(CMyD3DApplication& app) : m_App(app) {}
    void SetTestLevel() override { m_App.m_bTestLevel = true; }
    void ResetAndLoadScene(const std::string& scene) override
    {
        CSceneManager::Instance()->ResetScene();
        CSceneManager::Instance()->LoadScene(scene);
    }
    void SetEpisode(int episode) override { Note(("episode " + std::to_string(episode)).c_str()); }
    void SetLevel(int level) override { Note(("level " + std::to_string(level)).c_str()); }
    void LoadAutoSave() override { Note("saved game"); }

  private:
    CMyD3DApplication& m_App;

    static void Note(const char* what)
    {
        CDebugLog::Instance()->Print(3, "Command line: %s (waits for the game's scenes and levels).", what);
    }
};

} // namespace

void CMyD3DApplication::CreateUserFolder()
{
    // The application-data folder is a drive of its own, so its real spelling is kept.
    const std::string appData = plat::UserDataRootHost();
    if (appData.empty())
        return; // the executable's folder stands in
    plat::MapDrive('U', appData);
    std::string path = "U:";
    std::vector<std::string> pieces;
    SplitString("\\Tarvik Games\\Zephon Puzzle", "\\/", pieces);
    for (const std::string& piece : pieces)
    {
        path += "\\" + piece;
        CreateFolder(path);
    }
    SetUserFolder(path);
}

void CMyD3DApplication::ReadSettings()
{
    CRegistryKey key;
    if (key.Open())
    {
        ReadIntRegKey(&key, "Width", &m_dwCreationWidth, m_dwCreationWidth);
        ReadIntRegKey(&key, "Height", &m_dwCreationHeight, m_dwCreationHeight);
        ReadIntRegKey(&key, "FullScreenWidth", &m_dwFullscreenWidth, m_dwFullscreenWidth);
        ReadIntRegKey(&key, "FullScreenHeight", &m_dwFullscreenHeight, m_dwFullscreenHeight);
        ReadIntRegKey(&key, "FullScreenRefreshRate", &m_dwFullscreenRefreshRate, m_dwFullscreenRefreshRate);
        std::uint32_t fullScreen = 1; // absent: a first run starts in full screen
        ReadIntRegKey(&key, "FullScreen", &fullScreen, 1);
        m_bStartFullscreen = fullScreen != 0;
        key.SetDefaultString(plat::ExecutablePathHost());
        std::uint32_t finished = 0;
        ReadIntRegKey(&key, "GameFinished", &finished, 0);
        //  - handed to the game manager once it exists; kept here until then
        m_bGameFinished = finished != 0;
        key.Close();
    }
    if (enGlobalOptions* options = enGlobalOptions::Instance())
        options->Load();
}

void CMyD3DApplication::WriteSettings()
{
    CRegistryKey key;
    if (key.Open())
    {
        WriteIntRegKey(&key, "Width", m_dwCreationWidth);
        WriteIntRegKey(&key, "Height", m_dwCreationHeight);
        if (m_bDisplaySettingsChosen)
        {
            const gfx::DisplayMode& mode = m_d3dSettings.Fullscreen.DisplayMode;
            WriteIntRegKey(&key, "FullScreenWidth", mode.Width);
            WriteIntRegKey(&key, "FullScreenHeight", mode.Height);
            WriteIntRegKey(&key, "FullScreenRefreshRate", mode.RefreshRate);
            WriteIntRegKey(&key, "FullScreen", m_d3dSettings.bWindowed ? 0 : 1);
        }
        else
        {
            // Nothing was chosen this run: what was read goes back unchanged.
            WriteIntRegKey(&key, "FullScreenWidth", m_dwFullscreenWidth);
            WriteIntRegKey(&key, "FullScreenHeight", m_dwFullscreenHeight);
            WriteIntRegKey(&key, "FullScreenRefreshRate", m_dwFullscreenRefreshRate);
            WriteIntRegKey(&key, "FullScreen", m_bStartFullscreen ? 1 : 0);
        }
        if (m_bGameFinished) // once set, never cleared
            WriteIntRegKey(&key, "GameFinished", 1);
        key.Close();
    }
    if (enGlobalOptions* options = enGlobalOptions::Instance())
        options->Save();
}

void CMyD3DApplication::ParseCommandLine(const std::vector<std::string>& words)
{
    PendingCommandLineActions actions(*this);
    ParseCommandLineSwitches(words, actions);
}

gfx::Result CMyD3DApplication::SelectDevice()
{
    if (!m_bWindowed && ToggleFullscreen() < 0)
    {
        DisplayErrorMsg(D3DAPP_E_RESET_FAILED, MSG_FATAL);
        return gfx::result::Fail;
    }
    CD3DSettingsDialog dialog(&m_d3dEnumeration, m_d3dSettings);
    if (dialog.ShowDialog(m_hWnd) != 1)
        return 0;

    // The device is reset, never re-created, whatever was chosen.
    m_d3dSettings = dialog.GetSettings();
    m_bWindowed = m_d3dSettings.bWindowed;
    AdjustWindowForChange();
    BuildPresentParamsFromSettings();
    const gfx::Result hr = Reset3DEnvironment();
    if (hr < 0)
    {
        const gfx::Result code = hr == gfx::result::OutOfVideoMemory ? hr : D3DAPP_E_RESET_FAILED;
        m_bIgnoreSizeChange = false;
        ReturnToWindow(); // as a failed full-screen switch does
        return DisplayErrorMsg(code, MSG_FATAL);
    }
    if (!m_bFrameMoving)
    {
        m_bSingleStep = true;
        AppTimer(TimerStart);
        AppTimer(TimerStop);
    }
    return 0;
}
