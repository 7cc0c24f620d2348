// The frame's message loop and its idle pass: a fixed game step of 1/60 s, at most one step per
// pass, the idle time given back to the system, pausing, the lost device and the frame rate.
#include "app/d3d_application.h"

#include "app/timer.h"
#include "core/debug_log.h"
#include "platform/window.h"

#include <algorithm>
#include <cmath>
#include <string>

int CD3DApplication::Run(int)
{
    // The window, not m_hWnd: the close forgets m_hWnd, and the quit it posts still has to be
    // read from the window's queue. Alt+Enter arrives from the window as the command 40003.
    plat::Window* window = m_pWindow ? m_pWindow.get() : m_hWnd;
    if (!window)
        return 1;

    plat::WindowMessage msg;
    for (;;)
    {
        bool gotMessage = true;
        if (m_bActive)
            gotMessage = window->PeekMessage(msg);
        else
            window->WaitMessage(msg); // paused: block, so no step and no timer time pass

        if (gotMessage)
        {
            if (msg.message == plat::wm::Quit)
                break;
            window->DispatchMessage(msg);
            continue;
        }

        if (m_bDeviceLost)
            m_Platform.sleep(100, 0.1f);
        if (m_bActive && Render3DEnvironment() < 0 && m_hWnd)
        {
            // A failing frame ends the program, as a failure.
            CDebugLog::Instance()->Print(1, "A frame failed: the program ends.");
            m_bRunFailed = true;
            m_hWnd->PostMessage(plat::wm::Close);
        }
    }
    return static_cast<int>(static_cast<std::intptr_t>(msg.wParam));
}

gfx::Result CD3DApplication::Render3DEnvironment()
{
    if (!m_pd3dDevice)
        return gfx::result::Fail;

    // 1-2: a lost device is tested on every pass, and reset as soon as it can be.
    gfx::Result hr = m_bDeviceLost ? gfx::result::DeviceLost : m_pd3dDevice->TestCooperativeLevel();
    if (hr < 0)
    {
        CDebugLog::Instance()->Print(1, "Device Lost -- restoring...");
        m_bDeviceLost = true;
        hr = m_pd3dDevice->TestCooperativeLevel();
        if (hr == gfx::result::DeviceLost)
            return 0; // not yet: try again on a later pass
        if (hr == gfx::result::DeviceNotReset)
        {
            if (m_bWindowed && m_pD3D && m_d3dSettings.Current().pAdapterInfo)
            {
                gfx::DisplayMode desktop;
                m_pD3D->GetAdapterDisplayMode(m_d3dSettings.Current().pAdapterInfo->AdapterOrdinal, &desktop);
                m_d3dSettings.Windowed.DisplayMode = desktop;
                m_d3dpp.BackBufferFormat = desktop.Format;
            }
            // The flag stays set: the next pass finds the device cooperative and clears it.
            return Reset3DEnvironment();
        }
        if (hr < 0)
            return hr;
        m_bDeviceLost = false;
    }

    // 3-4: the time since the last pass joins the accumulator; less than a step sleeps 90 %
    // of the time left to the next one, in whole milliseconds. The sleep is also told the time
    // left, which the platform's sleep waits out, so the loop neither spins nor wakes again
    // before the step is due.
    float elapsed = static_cast<float>(AppTimer(TimerElapsedTime));
    if (elapsed == 0.0f && m_bFrameMoving)
        return 0;
    m_fTimeAccumulator += elapsed;
    if (m_fTimeAccumulator < g_fFixedTimeStep)
    {
        const float left = g_fFixedTimeStep - m_fTimeAccumulator;
        m_Platform.sleep(static_cast<int>(left * 900.0f), left);
        return 0;
    }

    // 5-6: exactly one step per pass, never more.
    if (m_bFrameMoving || m_bSingleStep)
    {
        hr = FrameMove();
        if (hr < 0)
            return hr;
        m_bSingleStep = false;
    }
    m_bInTick = true;
    Tick();
    m_bInTick = false;
    if (m_bToggleFullscreenPending && m_hWnd)
    {
        // A switch asked for during the step is carried out now that the step is over.
        m_bToggleFullscreenPending = false;
        m_hWnd->SendMessage(plat::wm::Command, plat::wm::CommandToggleFullscreen);
        if (!m_pd3dDevice || !m_bActive)
            return 0; // a failed switch stays paused while its close is on its way
    }

    // 7: a backlog never makes extra steps; more than five steps of it are dropped.
    if (m_fTimeAccumulator > 5.0f * g_fFixedTimeStep)
        m_fTimeAccumulator = std::fmod(m_fTimeAccumulator, g_fFixedTimeStep);
    else
        m_fTimeAccumulator -= g_fFixedTimeStep;

    // 8-10: draw and show. While a full-window video plays, its picture is shown instead of
    // the scene (there is no child window over ours to show it), and the steps go on.
    if (m_bVideoPlaying)
    {
        if (RenderVideo())
        {
            ++m_dwPresentCount;
            if (m_pd3dDevice->Present() != 0)
                m_bDeviceLost = true;
        }
        return 0;
    }
    hr = Render();
    if (hr < 0)
        return hr;
    UpdateStats();
    ++m_dwPresentCount;
    if (m_pd3dDevice->Present() != 0)
        m_bDeviceLost = true;
    return 0;
}

void CD3DApplication::Pause(bool pause)
{
    if (pause)
        ++m_iPauseCount;
    else if (m_iPauseCount > 0)
        --m_iPauseCount;
    else
    {
        // An unpause without its pause would leave the count below 0 and the frame inactive
        // for good.
        CDebugLog::Instance()->Print(2, "Warning: unpause without a pause ignored.");
        return;
    }
    m_bActive = m_iPauseCount == 0;
    if (m_bFrameMoving)
    {
        if (pause && m_iPauseCount == 1)
            AppTimer(TimerStop);
        if (!pause && m_iPauseCount == 0)
            AppTimer(TimerStart);
    }
}

void CD3DApplication::UpdateStats()
{
    double now = AppTimer(TimerAbsoluteTime);
    ++m_dwStatsFrames;
    gfx::FrameStats frame;
    if (CDebugLog::Instance()->GetLevel() >= 3 && m_pd3dDevice && m_pd3dDevice->GetFrameStats(&frame))
    {
        m_qwDrawnCommands += frame.drawnCommands;
        m_fDrawnArea += double(frame.drawnArea);
        m_dwWholeFrames += frame.drawnWhole ? 1 : 0;
    }
    if (now - m_fLastStatsTime > 1.0)
    {
        m_fFPS = static_cast<float>(m_dwStatsFrames / (now - m_fLastStatsTime));
        m_fLastStatsTime = now;
        LogFrameStats();
        m_dwStatsFrames = 0;
        m_qwDrawnCommands = 0;
        m_fDrawnArea = 0;
        m_dwWholeFrames = 0;
    }
}

void CD3DApplication::LogFrameStats()
{
    // What the frames cost the device, for whoever makes them cheaper (and bench/idle_cpu.sh):
    // at level 3 a line a second (the last frame's draws, and what the second's frames drew
    // again on average), at level 5 every command of a frame every ten seconds.
    CDebugLog* log = CDebugLog::Instance();
    gfx::FrameStats stats;
    if (log->GetLevel() < 3 || !m_pd3dDevice || !m_pd3dDevice->GetFrameStats(&stats))
        return;
    const double screen = std::max(1.0, double(m_d3dsdBackBuffer.Width) * m_d3dsdBackBuffer.Height);
    const double frames = std::max<std::uint32_t>(1, m_dwStatsFrames);
    log->Print(3, "Frame: %.1f fps, %u draws covering %.2f screens (%u blended, %.2f screens), "
                  "drawn %.1f commands over %.3f screens a frame (%u frames whole)",
               double(m_fFPS), stats.draws, stats.pixels / screen, stats.blendedDraws, stats.blendedPixels / screen,
               double(m_qwDrawnCommands) / frames, m_fDrawnArea / frames / screen, m_dwWholeFrames);
    if (log->GetLevel() >= 5 && ++m_dwFrameDescriptions % 10 == 1)
    {
        // A line each: a log line has a bounded length, and a frame has hundreds of commands.
        std::string text = m_pd3dDevice->DescribeLastFrame();
        log->Print(5, "Frame commands:");
        for (std::size_t start = 0; start < text.size();)
        {
            std::size_t end = std::min(text.find('\n', start), text.size());
            log->Print(5, "%s", text.substr(start, end - start).c_str());
            start = end + 1;
        }
    }
}

void CD3DApplication::Exit()
{
    if (m_hWnd)
        m_hWnd->PostMessage(plat::wm::Close);
}
