// The game's application. Each sequence below (start-up, the device-object steps, the game
// step, the close) is kept in one place and in its fixed order; the services of later parts of
// the program join each at the place its comment names.
#include "zephon/my_d3d_application.h"

#include "app/d3d_util.h"
#include "app/game_global_options.h"
#include "app/input/input_controller_set.h"
#include "app/input/input_manager.h"
#include "app/options_dlg.h"
#include "app/user_file_read.h"
#include "core/debug_log.h"
#include "core/external_debug.h"
#include "core/group_file.h"
#include "core/localisation.h"
#include "core/media_files.h"
#include "core/messages_broker.h"
#include "core/xml_cache.h"
#include "entities/entity_manager.h"
#include "entities/game_entity_manager.h"
#include "entities/game_hit_manager.h"
#include "entities/scene_manager.h"
#include "frontend/dialog.h"
#include "frontend/frontend_behaviours.h"
#include "frontend/frontend_starter.h"
#include "frontend/intro_dialog.h"
#include "game/field/ai_game_logic.h"
#include "game/field/mouse.h"
#include "frontend/frontend_manager.h"
#include "game/dialogs/game_over_dialog.h"
#include "game/field/level_manager.h"
#include "game/game_behaviours.h"
#include "game/map/ai_zaxis_dialog.h"
#include "script/script_behaviours.h"
#include "game/progress/game_game_manager.h"
#include "media/media_behaviours.h"
#include "media/music_manager.h"
#include "media/video_window.h"
#include "platform/gfx/math.h"
#include "platform/message_box.h"
#include "platform/process.h"
#include "platform/window.h"
#include "render/camera_manager.h"
#include "render/deferral_buffer.h"
#include "render/game_model_manager.h"
#include "render/game_shader_manager.h"
#include "render/draw_queue.h"
#include "render/font_cache.h"
#include "render/light_manager.h"
#include "render/texture_cache.h"
#include "render/x_model_manager.h"

CMyD3DApplication::CMyD3DApplication()
{
    // Start-up, in this order (the frame's constructor has run: defaults, paused):
    gaGlobalOptions::Register();
    gaModelManager::Register();
    gaDummyenShaderManager::Register();
    gaEntityManager::Register();
    gaHitManager::Register();
    RegisterMediaBehaviours(); // the sound behaviour joins the behaviour factory
    gaGameManager::Register();
    RegisterGameBehaviours(); // the play field joins the behaviour factory
    RegisterScriptBehaviours(); // the Lua state machine joins the behaviour factory
    CAIMouse::s_pActionStates = &m_ActionStates; // the game cursor moves by its axes
    RegisterFrontendBehaviours();
    NeedScenes();
    NeedMedia();
    CreateUserFolder();
    CDebugLog::Instance()->Init();
    m_dwCreationWidth = kDefaultWindowWidth;
    m_dwCreationHeight = kDefaultWindowHeight;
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
    // The texture cache, serving every request for a full mip chain with one level.
    CTextureCache::Instance()->m_bKeepMipLevels = false;
    ReadSettings(); // the registry values (which make the game manager), then the options
    GetGameManager()->m_pRunFailed = &m_bRunFailed; // a failed run writes the players' files no more
    GetGameManager()->LoadProfiles();
    GetGameManager()->LoadHighScores();
}

CMyD3DApplication::~CMyD3DApplication()
{
    if (CSceneManager::s_pInstance)
        CSceneManager::s_pInstance->SetFailureHandler(nullptr);
    if (CXmlCache::s_pInstance)
        CXmlCache::s_pInstance->SetNeededFailureHandler(nullptr);
    if (CMediaFiles::s_pInstance)
        CMediaFiles::s_pInstance->SetFailureHandler(nullptr);
    CAIMouse::s_pActionStates = nullptr;
    if (enGameManager::s_pInstance)
        GetGameManager()->m_pRunFailed = nullptr;
    CDebugLog::Instance()->PrintAlways("=========== Program Finished ===========");
    CExternalDebug::DestroyInstance();
}

void CMyD3DApplication::NeedScenes()
{
    // Each scene the game runs on, with the behaviour that runs it: without it the screen stays
    // as the scene leaves it, and nothing answers a key or a click.
    CSceneManager* scenes = CSceneManager::Instance();
    scenes->Need("Intro.xml", "the intro", RunsBehaviour<CAIIntroDialog>);
    scenes->Need("StartUp.xml", "the menu", RunsBehaviour<CAIFrontendStarter>);
    scenes->Need("Game.xml", "the play field", RunsBehaviour<CAIGameLogic>);
    scenes->Need("IngameFrontend.xml", "the pause menu's panels", RunsBehaviour<CAIDialog>);
    scenes->Need("ZAxis.xml", "the world map", RunsBehaviour<CAIZAxisDialog>);
    // The fatal message: its box, the log and standard error, and the run ends as a failure.
    const auto fatal = [this](const std::string& message)
    { DisplayErrorMsg(D3DAPP_E_MEDIA_NOT_FOUND, MSG_FATAL, message); };
    scenes->SetFailureHandler(fatal);
    // The documents and media without which the screen could show no text (the fonts) or would
    // mislead (NeedMedia) end it the same way.
    CXmlCache::Instance()->SetNeededFailureHandler(fatal);
    CMediaFiles::Instance()->SetFailureHandler(fatal);
}

void CMyD3DApplication::NeedMedia()
{
    // What the play field and its HUD are drawn with, and the fonts of every text: without one
    // of them the screen would mislead (white squares for balls, bonuses without their bars, no
    // words at all), so one that loads from nowhere ends the run as a needed scene does.
    CMediaFiles* media = CMediaFiles::Instance();
    media->Need("Textures\\Balls.png", "the field's balls");
    media->Need("Models\\Game\\Cell.x", "the field's balls");
    media->Need("Textures\\Tiles.png", "the field's tiles");
    media->Need("Models\\Game\\Diamond.x", "the field's tiles");
    media->Need("Models\\Game\\Lock.png", "the field's locks");
    media->Need("Models\\Game\\Quad.x", "the field's locks and the HUD");
    media->Need("Models\\Game\\Selection.png", "the mark of the chosen ball");
    media->Need("Models\\Game\\FieldBackground.png", "the field");
    media->Need("Models\\Game\\FieldBorder.png", "the field");
    media->Need("Models\\Game\\FieldNetwork.png", "the field");
    media->Need("Models\\Game\\HUD\\", "the HUD");
    media->Need("Fonts\\", "the game's texts");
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
    CFrontendManager::Instance()->m_iFadeSteps = 10;
    return 0;
}

gfx::Result CMyD3DApplication::InitDeviceObjects()
{
    // The options' no-vertex-shader flag: the device has no vertex shaders of version 1.0 or
    // later (ours has none at all).
    if (auto* options = static_cast<gaGlobalOptions*>(enGlobalOptions::Instance()))
        options->bNoVertexShaders = m_d3dCaps.VertexShaderVersion < kVertexShaderVersion1;
    // The entity manager (made here, it reads the entity registry) and its entities' device
    // objects.
    enEntityManager::Instance()->InitDeviceObjects(m_pd3dDevice);
    // The model manager loads the templates at its first use; it is made here so that they are
    // read at start-up even when the scene has no model.
    enModelManager::Instance();
    // The first scene, loaded directly. When the game needs it and it fails (its fatal message
    // is shown), the start fails: nothing ran, so nothing is written.
    CSceneManager* scenes = CSceneManager::Instance();
    if (!scenes->LoadScene("Intro.xml") && scenes->IsNeeded("Intro.xml"))
        return D3DAPP_E_MEDIA_NOT_FOUND;
    return 0;
}

gfx::Result CMyD3DApplication::RestoreDeviceObjects()
{
    // After every device creation or reset, in this order.
    if (gfx::Device* device = m_pd3dDevice)
    {
        // A white material.
        gfx::Material material;
        InitMaterial(material, 1.0f, 1.0f, 1.0f, 1.0f);
        device->SetMaterial(&material);

        // Stage 0: colour and alpha are texture times diffuse; point filtering without mip levels.
        device->SetTextureStageState(0, gfx::TextureStageState::ColorOp, gfx::top::Modulate);
        device->SetTextureStageState(0, gfx::TextureStageState::ColorArg1, gfx::ta::Texture);
        device->SetTextureStageState(0, gfx::TextureStageState::ColorArg2, gfx::ta::Diffuse);
        device->SetTextureStageState(0, gfx::TextureStageState::AlphaOp, gfx::top::Modulate);
        device->SetTextureStageState(0, gfx::TextureStageState::AlphaArg1, gfx::ta::Texture);
        device->SetTextureStageState(0, gfx::TextureStageState::AlphaArg2, gfx::ta::Diffuse);
        device->SetTextureStageState(0, gfx::TextureStageState::MagFilter, gfx::texf::Point);
        device->SetTextureStageState(0, gfx::TextureStageState::MinFilter, gfx::texf::Point);
        device->SetTextureStageState(0, gfx::TextureStageState::MipFilter, gfx::texf::None);

        device->SetRenderState(gfx::RenderState::DitherEnable, 0);
        device->SetRenderState(gfx::RenderState::SpecularEnable, 0);
        device->SetRenderState(gfx::RenderState::SpecularMaterialSource, gfx::mcs::Material);
        device->SetRenderState(gfx::RenderState::Ambient, 0x00FFFFFF);

        const gfx::Matrix identity = gfx::MatrixIdentity();
        device->SetTransform(gfx::TransformType::World, &identity);

        CCameraManager::Instance()->RestoreDeviceObjects();
        CCameraManager::Instance()->SetTransforms3D(device);

        // The scene is drawn unlit: light 0 off, lighting disabled (the options' light vector
        // does not reach the device).
        device->LightEnable(0, false);
        device->SetRenderState(gfx::RenderState::Lighting, 0);
    }
    enEntityManager::Instance()->RestoreDeviceObjects();
    CXModelManager::Instance()->RestoreDeviceObjects();
    CFontCache::Instance()->RestoreDeviceObjects(); // the first restore reads the font list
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
    // The players' files refused at the start (read before the window was there) are said in a
    // box once the game's first picture is on the screen.
    if (!m_bFirstFrame)
        ShowUserFileNotices();
    CCameraManager::Instance()->SetTransforms3D(m_pd3dDevice);
    return 0;
}

void CMyD3DApplication::ShowUserFileNotices()
{
    const std::string text = TakeUserFileNoticesForScreen();
    if (text.empty())
        return;
    // A warning: the game goes on with what it has. Each notice was said on stderr when its file
    // was read, so the box's words are not said there again, with a screen or without one.
    CDebugLog::Instance()->Print(1, "The players' files refused at the start are said in a box.");
    Pause(true);
    plat::ShowMessageBox(m_strWindowTitle, text, plat::MessageBoxIcon::Warning, true);
    Pause(false);
}

gfx::Result CMyD3DApplication::Render()
{
    if (m_pd3dDevice && m_pd3dDevice->BeginScene() >= 0)
    {
        if (m_bFirstFrame)
            m_pd3dDevice->Clear(0, nullptr, gfx::clear::Target, 0, 1.0f, 0);
        const gfx::Matrix identity = gfx::MatrixIdentity();
        m_pd3dDevice->SetTransform(gfx::TransformType::World, &identity);
        m_pd3dDevice->SetRenderState(gfx::RenderState::CullMode, gfx::cull::Cw);
        enEntityManager::Instance()->RenderAll(); // the active entities in render order
        CDrawQueue::Instance()->Flush();
        CDrawQueue::Instance()->Clear();
        m_pd3dDevice->EndScene();
    }
    m_bFirstFrame = false;
    return 0;
}

bool CMyD3DApplication::RenderVideo()
{
    return CVideoWindow::RenderTopmost(m_pd3dDevice);
}

void CMyD3DApplication::Tick()
{
    // One fixed game step, always in this order.
    if (++m_iTickCounter >= 30)
    {
        CDebugLog::Instance()->Print(3, "--- Game second mark ---");
        m_iTickCounter = 0;
    }
    CCameraManager::Instance()->UpdateShake();
    GetGameManager()->HandleMessages(); // a tick after the readers inside the entity update
    CFrontendManager::Instance()->Update(); // frontend messages, then a step of the dialog fade
    // The entities: the message queue advances first, then behaviours, deletion, boxes, hits.
    enEntityManager::Instance()->Update();
    CSceneManager::Instance()->Update(); // ResetScene and LoadScene
    CLevelManager::Instance()->HandleMessages(); // ResetScene clears the level
    GetMusicManager()->Update(); // music fades, MusicStart and MusicStop
    CLightManager::Instance()->Update();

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
    // Once the close has begun, the services it frees (music, input) are not reached again:
    // the frame alone answers, and it drops what came behind the close.
    if (m_bClosing)
        return CD3DApplication::MsgProc(window, message, wParam, lParam);
    switch (message)
    {
    case plat::wm::Activate:
    {
        // The frame sets the active flag and the mute-while-inactive flag first; the music then
        // takes its volume from them.
        const std::intptr_t result = CD3DApplication::MsgProc(window, message, wParam, lParam);
        GetMusicManager()->SetMusicVolume(1.0f);
        return result;
    }

    case plat::wm::Close:
        GetGameManager()->AutoSaveOnExit(); // the game of the picture-puzzle phase
        CAIGameOverDialog::RecordOnClose(); // a lost game's score, as the panel's button keeps it
        OpenStatisticsPage();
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

    case plat::wm::SetCursor:
        // Over the picture the game draws its own cursor: no system pointer there.
        if (window && window->IsCursorOverPicture())
        {
            window->ShowSystemCursor(false);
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
    enEntityManager::Instance()->InvalidateDeviceObjects();
    CXModelManager::Instance()->InvalidateDeviceObjects();
    CFontCache::Instance()->InvalidateDeviceObjects();
    CDeferralBuffer::Instance()->InvalidateDeviceObjects();
    return 0;
}

gfx::Result CMyD3DApplication::DeleteDeviceObjects()
{
    enEntityManager* entities = enEntityManager::Instance();
    entities->DumpEntities(nullptr, 1);
    entities->DeleteDeviceObjects();
    entities->DeleteAllEntities();
    CTextureCache::Instance()->ReleaseAll();
    CLevelManager::DestroyInstance(); // a later tick makes a new one
    // The X-model cache saves its bounding-box cache as it goes; the next device builds a new one.
    CXModelManager::DestroyInstance();
    CFontCache::DestroyInstance(); // the next device builds a new cache from the font list
    return 0;
}

gfx::Result CMyD3DApplication::FinalCleanup()
{
    // From the close, after the device is gone. A start that failed wrote nothing and writes
    // nothing now: what was read stays as it was, and a first start leaves no files behind. Once
    // the run has failed (a scene the game needs that did not load, a level that cannot be
    // played from the command line, any fatal message) the game manager writes the profiles and
    // the high scores no more: they stay as the last save before the failure left them, byte for
    // byte; the settings and the options are written as at every close. A new game whose level
    // has not loaded yet was never played: the profiles are saved as they were before it.
    if (m_bCreated)
    {
        GetGameManager()->SaveProfilesAtClose();
        GetGameManager()->SaveHighScores();
    }
    CInputManager::DestroyInstance();
    CInputControllerSet::DestroyInstance(); // saves the bindings into the options
    if (m_bCreated)
        WriteSettings();    // the registry values, then the options
    delete g_pMusicManager; // stops the music and frees the sound library
    g_pMusicManager = nullptr;
    return 0;
}

std::string CMyD3DApplication::StatisticsUrl(const std::string& host)
{
    if (host.empty() || host.size() > 253)
        return {};
    for (const char c : host)
    {
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                             c == '-' || c == ':' || c == '[' || c == ']';
        if (!allowed)
            return {};
    }
    return "https://" + host + kStatisticsPath;
}

void CMyD3DApplication::OpenStatisticsPage()
{
    CFrontendManager::Instance(); // made sure to exist
    const std::string url = StatisticsUrl(m_sStatisticsHost);
    if (url.empty())
    {
        // No page of ours to show: a placeholder host would greet every close with an error page.
        CDebugLog::Instance()->Print(1, m_sStatisticsHost.empty()
                                            ? "The statistics page is not opened: settings.ini sets no %s."
                                            : "The statistics page is not opened: the %s of settings.ini is no host name.",
                                     kStatisticsHostSetting);
        return;
    }
    OpenURL(url);
}
