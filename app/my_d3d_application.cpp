// The game's application. Each sequence below (start-up, the device-object steps, the game
// step, the close) is kept in one place and in its fixed order; the services of later parts of
// the program join each at the place its comment names.
#include "app/my_d3d_application.h"

#include "app/game_global_options.h"
#include "app/input_controller_set.h"
#include "app/input_manager.h"
#include "app/options_dlg.h"
#include "core/debug_log.h"
#include "core/external_debug.h"
#include "core/group_file.h"
#include "core/localisation.h"
#include "core/messages_broker.h"
#include "media/music_manager.h"
#include "platform/process.h"
#include "platform/window.h"

CMyD3DApplication::CMyD3DApplication()
{
    // Start-up, in this order (the frame's constructor has run: defaults, paused):
    gaGlobalOptions::Register();
    CreateUserFolder();
    CDebugLog::Instance()->Init();
    m_dwCreationWidth = 800;
    m_dwCreationHeight = 600;
    m_strWindowTitle = CLocalisation::Instance()->TranslateString("Zephon Puzzle");

    // The game's frame defaults: a window until the saved settings say otherwise, the system
    // cursor left alone, and no depth buffer (drawing order alone decides what is in front).
    m_bStartFullscreen = false;
    m_bExclusiveMouse = false;
    m_bClipCursorWhenFullscreen = false;
    m_bShowCursorWhenFullscreen = false;
    m_d3dEnumeration.m_dwMinDepthBits = 0;
    m_d3dEnumeration.m_dwMinStencilBits = 0;
    m_d3dEnumeration.m_bUsesDepthBuffer = false;
    m_ActionStates = tActionStates(); // cleared

    if (!CExternalDebug::Instance()->Start())
        CDebugLog::Instance()->Print(
            2, "Warning: Could not start QXDebug.exe -- Call Stack logging is disabled.");
    CDebugLog::Instance()->PrintAlways("=========== Program Started ============");

    CGroupFile::Instance()->Open("ZephonPuzzle.grp"); // open for the whole run
    //  - the texture cache, without mip levels kept
    ReadSettings(); // the registry values, then the options
    //  - the profiles, then the high scores
}

CMyD3DApplication::~CMyD3DApplication()
{
    CDebugLog::Instance()->PrintAlways("=========== Program Finished ===========");
    CExternalDebug::DestroyInstance();
}

gfx::Result CMyD3DApplication::ConfirmDevice(const gfx::DeviceCaps*, std::uint32_t, gfx::Format)
{
    return 0; // every device will do
}

gfx::Result CMyD3DApplication::OneTimeSceneInit()
{
    if (m_hWnd)
        m_hWnd->SendMessage(plat::wm::Paint);
    if (CInputManager::Instance()->Init(m_hWnd) == 0)
        CInputControllerSet::Instance()->Init();
    GetMusicManager()->Init(m_hWnd); // the sound registry is read when the manager is made
    //  - the frontend manager with 10 fade steps
    return 0;
}

gfx::Result CMyD3DApplication::InitDeviceObjects()
{
    //  - the options' no-vertex-shader flag from the device's vertex shader version
    //  - the entity manager's device objects
    //  - the scene "Intro.xml", loaded directly (a scene that fails to load is no failure)
    return 0;
}

gfx::Result CMyD3DApplication::RestoreDeviceObjects()
{
    // After every device creation or reset, with the drawing device and the services:
    //  - material white; texture stage 0 modulating texture and diffuse, point filtering
    //  - dithering and specular off, ambient 0x00FFFFFF, world transform identity
    //  - the cameras' device objects and transforms; light 0 off and lighting disabled
    //  - the entity manager, the X-model cache and the font cache
    return 0;
}

gfx::Result CMyD3DApplication::FrameMove()
{
    // Before every step:
    // Poll the devices, refill the action states from the controllers, fold the axes, clear the
    // display-toggle flag; a settings request (or F2) opens the device settings.
    if (InputFrameMove(m_ActionStates))
        m_bSettingsRequested = true;
    if (m_bSettingsRequested)
    {
        m_bSettingsRequested = false;
        Pause(true);
        SelectDevice();
        Pause(false);
    }
    //  - the cameras' transforms onto the device
    return 0;
}

gfx::Result CMyD3DApplication::Render()
{
    if (m_pd3dDevice && m_pd3dDevice->BeginScene() >= 0)
    {
        if (m_bFirstFrame)
            m_pd3dDevice->Clear(0, nullptr, gfx::clear::Target, 0, 1.0f, 0);
        //  - world transform identity, clockwise culling (with the drawing device)
        //  - the active entities in render order
        //  - the draw queue flushed and cleared
        m_pd3dDevice->EndScene();
    }
    m_bFirstFrame = false;
    return 0;
}

void CMyD3DApplication::Tick()
{
    // One fixed game step, always in this order.
    if (++m_iTickCounter >= 30)
    {
        CDebugLog::Instance()->Print(3, "--- Game second mark ---");
        m_iTickCounter = 0;
    }
    //  - camera shake
    //  - the game manager's messages
    //  - the frontend manager
    //  - the entity manager's update, which first advances the message queue. Until it exists
    //    the queue is advanced here, in its place, so that messages flow.
    CMessagesBroker::Instance()->Update();
    //  - the scene manager, the level manager's messages
    GetMusicManager()->Update(); // music fades, MusicStart and MusicStop
    //  - the light manager

    // The quit check.
    for (const CMessagesBroker::tMessage& message : CMessagesBroker::Instance()->m_CurrentMessages)
        if (message.m_Type == MT_ExitApplication)
            Exit();
    // Text typed and keys pressed between two steps are seen by exactly one step.
    CInputManager::Instance()->EndTick();
}

std::intptr_t CMyD3DApplication::MsgProc(plat::Window* window, std::uint32_t message, std::uintptr_t wParam,
                                         std::intptr_t lParam)
{
    switch (message)
    {
    case plat::wm::Close:
        if (!m_bClosing)
        {
            //  - the game manager's autosave on exit
            OpenStatisticsPage();
        }
        break; // then the frame's close

    case plat::wm::Command:
        if (wParam == plat::wm::CommandToggleFullscreen)
        {
            m_ActionStates.bDisplayToggle = true; // the next frame takes no controller input
            if (m_bInTick)
            {
                // Not in the middle of a step: the frame carries it out once the step is over.
                m_bToggleFullscreenPending = true;
                return 0;
            }
            Pause(true);
            if (ToggleFullscreen() < 0)
                DisplayErrorMsg(D3DAPP_E_RESET_FAILED, MSG_FATAL);
            Pause(false);
            return 0;
        }
        if (wParam == kOptionsCommand)
        {
            Pause(true);
            COptionsDlg dialog;
            dialog.ShowDialog(m_hWnd);
            Pause(false);
            return 0;
        }
        if (wParam == 40006) // exit
        {
            if (m_hWnd)
                m_hWnd->PostMessage(plat::wm::Close);
            return 0;
        }
        break;

    case plat::wm::Char:
    case plat::wm::SysKeyDown:
        CInputManager::Instance()->OnWindowMessage(message, wParam);
        break;

    case plat::wm::KeyDown:
        CInputManager::Instance()->OnWindowMessage(message, wParam);
        if (wParam == kSettingsKey)
            m_bSettingsRequested = true;
        else if (wParam == kOptionsKey && m_hWnd)
            m_hWnd->PostMessage(plat::wm::Command, kOptionsCommand);
        break;

    default:
        break;
    }
    return CD3DApplication::MsgProc(window, message, wParam, lParam);
}

void CMyD3DApplication::Pause(bool pause)
{
    CD3DApplication::Pause(pause);
}

gfx::Result CMyD3DApplication::InvalidateDeviceObjects()
{
    //  - the entity manager, the X-model cache, the font cache, the deferral buffer
    return 0;
}

gfx::Result CMyD3DApplication::DeleteDeviceObjects()
{
    //  - the entity tree dumped to the log, its device objects and all entities deleted
    //  - the texture cache emptied; the level manager, the X-model cache (which saves the
    //    bounding-box cache) and the font cache deleted
    return 0;
}

gfx::Result CMyD3DApplication::FinalCleanup()
{
    // From the close, after the device is gone:
    //  - the profiles, then the high scores saved
    CInputManager::DestroyInstance();
    CInputControllerSet::DestroyInstance(); // saves the bindings into the options
    WriteSettings(); // the registry values (those read, when Create chose nothing), then the options
    delete g_pMusicManager; // stops the music and frees the sound library
    g_pMusicManager = nullptr;
    return 0;
}

void CMyD3DApplication::OpenStatisticsPage()
{
    //  - the frontend manager made sure to exist; it opens links once it does
    if (!plat::OpenInBrowser(kStatisticsUrl))
        CDebugLog::Instance()->Print(3, "Statistics page not opened.");
}
