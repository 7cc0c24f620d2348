// The application's settings outside its data files: the per-user folder, the registry values
// with the options file, and the device settings dialog.
#include "zephon/my_d3d_application.h"

#include "app/d3d_settings_dialog.h"
#include "app/failed_save.h"
#include "app/game_global_options.h"
#include "app/registry_key.h"
#include "app/timer.h"
#include "core/debug_log.h"
#include "core/file_functions.h"
#include "core/split_string.h"
#include "game/progress/game_game_manager.h"
#include "game/progress/user_file.h"
#include "platform/host_paths.h"
#include "platform/settings_store.h"
#include "platform/window.h"

#include <algorithm>
#include <cstdint>
#include <vector>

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
    const std::vector<tRemovedSave> removed = RemoveUnfinishedSaves(); // before anything is read or written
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
        std::uint32_t finished = 0;
        ReadIntRegKey(&key, "GameFinished", &finished, 0);
        key.GetString(kStatisticsHostSetting, m_sStatisticsHost);
        // Read only: a start that fails leaves no settings file behind. The program's path is
        // written with the values at the close (before the game manager opens the key itself).
        key.CloseUnwritten();
        GetGameManager()->SetGameFinished(finished != 0);
    }
    GetGameManager(); // made here at the latest, also without a registry
    if (enGlobalOptions* options = enGlobalOptions::Instance())
        options->Load();
    LogRemovedSaves(removed); // now at the level the options ask for
}

void CMyD3DApplication::FitCreationSizeToDisplay(std::uint32_t displayWidth, std::uint32_t displayHeight)
{
    const std::string file = plat::SettingsFileHost();
    // A display whose size cannot be told bounds nothing from above.
    const auto fit = [&file](const char* key, std::uint32_t& value, std::uint32_t fallback, std::uint32_t low,
                             std::uint32_t display)
    {
        const std::uint32_t high = display > 0 ? display : UINT32_MAX;
        if (value >= low && value <= high)
            return;
        const std::uint32_t taken = std::min(fallback, high);
        CDebugLog::Instance()->Print(
            1, "Warning! \"%s\": %s is %u, outside %u..%u that the display can show; %u is taken instead.",
            file.c_str(), key, value, low, high, taken);
        value = taken;
    };
    fit("Width", m_dwCreationWidth, kDefaultWindowWidth, kMinWindowWidth, displayWidth);
    fit("Height", m_dwCreationHeight, kDefaultWindowHeight, kMinWindowHeight, displayHeight);
}

void CMyD3DApplication::WriteSettings()
{
    CRegistryKey key;
    if (key.Open())
    {
        key.SetDefaultString(plat::ExecutablePathHost());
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
        if (GetGameManager()->m_bGameFinished) // once set, never cleared
            WriteIntRegKey(&key, "GameFinished", 1);
        key.Close();
    }
    else if (!key.OpenFailure().empty()) // no folder for the settings: this run's are lost
    {
        const std::string file = plat::SettingsFileHost();
        ReportFailedHostSave("settings file", file.empty() ? std::string("settings.ini") : file,
                             key.OpenFailure());
    }
    else // a file the run could not read: left as it is, and said so
        SaveRefusedForKeptHostFile("settings file", plat::SettingsFileHost());
    if (enGlobalOptions* options = enGlobalOptions::Instance())
        options->Save();
}

gfx::Result CMyD3DApplication::SelectDevice()
{
    const bool openedInFullScreen = !m_bWindowed;
    if (openedInFullScreen && ToggleFullscreen() < 0)
    {
        DisplayErrorMsg(D3DAPP_E_RESET_FAILED, MSG_FATAL);
        return gfx::result::Fail;
    }
    // The dialog shows over the picture it finds: after the switch, the frame is drawn and shown
    // once in the window, or the picture would be the one the device held for the full screen.
    if (openedInFullScreen && m_pd3dDevice && !m_bVideoPlaying && Render() >= 0)
        m_pd3dDevice->Present();
    CD3DSettingsDialog dialog(&m_d3dEnumeration, m_d3dSettings);
    if (dialog.ShowDialog(m_hWnd) != 1)
    {
        // Cancelled: the game goes back to the mode the dialog was opened in.
        if (openedInFullScreen && m_bWindowed && ToggleFullscreen() < 0)
        {
            DisplayErrorMsg(D3DAPP_E_RESET_FAILED, MSG_FATAL);
            return gfx::result::Fail;
        }
        return 0;
    }

    // The device is reset, never re-created, whatever was chosen; the pointer keeps its place in
    // the picture, as across Alt+Enter.
    const tPointerPlace pointer = PointerPicturePlace();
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
    PutPointerBack(pointer);
    if (!m_bFrameMoving)
    {
        m_bSingleStep = true;
        AppTimer(TimerStart);
        AppTimer(TimerStop);
    }
    return 0;
}
