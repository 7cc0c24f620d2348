#include "platform/video_system.h"

#include "platform/close_signals.h"
#include "platform/third_party_leaks.h"

#include <SDL.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string>

namespace plat
{
namespace
{
std::atomic<std::uint32_t> g_PostedEvent{0};
} // namespace

void SetDriverDefaults()
{
    // Mesa's software rasteriser (llvmpipe) hands each flush to a pool of threads, one a core,
    // and waits for them. A frame here redraws only the few small parts that changed, and waking
    // the pool for them costs more than it saves: a busy level took about an eighth more of a
    // core with the pool, at the same 60 frames a second. Drawn in one thread, a level redrawn
    // whole every frame still runs at 52 to 59 frames a second on two shared cores. Other
    // drivers ignore the variable; a player's own setting wins.
    setenv("LP_NUM_THREADS", "0", 0);
}

bool AcquireVideo(std::string* error)
{
    // Started once for the whole run (it is never shut down): SDL counts its users in a byte, so
    // a start for every window wraps that count after 255 windows, and the next start would
    // begin the video system afresh under the windows that are open.
    if (SDL_WasInit(SDL_INIT_VIDEO))
    {
        HandleHangupAsTermination(); // back at its default since (a test's own handler gone)
        return true;
    }
    const auto set = [](const char* name)
    {
        const char* value = std::getenv(name);
        return value && *value;
    };
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const bool driverAsked = set("SDL_VIDEODRIVER");
    // With no display named, SDL would try every driver it has (the Wayland library saying on
    // stderr what it misses) and end on one that draws where nobody sees it.
    if (!driverAsked && !set("DISPLAY") && !set("WAYLAND_DISPLAY"))
    {
        if (error)
            *error = "There is no display to show the game on: neither DISPLAY nor WAYLAND_DISPLAY is set.";
        return false;
    }
    // The display named is the one to open: SDL tries only its window system, so one that cannot
    // be opened is said as such, not followed by other systems' tries and their noise.
    const auto named = [&]
    {
        std::string text = set("DISPLAY") ? std::string("DISPLAY is \"") + x11 + "\"" : std::string();
        if (set("WAYLAND_DISPLAY"))
            text += (text.empty() ? "" : ", ") + std::string("WAYLAND_DISPLAY is \"") + wayland + "\"";
        return "The display could not be opened (" + text + ").";
    };
    if (!driverAsked)
        SDL_SetHint(SDL_HINT_VIDEODRIVER, !set("WAYLAND_DISPLAY") ? "x11"
                                          : !set("DISPLAY")       ? "wayland"
                                                                  : "x11,wayland");
    // A closed window sends its own close message; SDL must not also turn it into a quit.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    ThirdPartyAllocations driver;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        if (error)
            *error = driverAsked ? std::string("The video driver asked for (SDL_VIDEODRIVER is \"") +
                                       std::getenv("SDL_VIDEODRIVER") +
                                       "\") could not be started: " + SDL_GetError() + "."
                                 : named();
        return false;
    }
    // A driver that draws where nobody sees it is only for a run that asks for it by name
    // (tests, benchmarks): the game would run unseen until killed.
    const char* current = SDL_GetCurrentVideoDriver();
    if (current && (std::strcmp(current, "offscreen") == 0 || std::strcmp(current, "dummy") == 0) &&
        !driverAsked)
    {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        if (error)
            *error = named();
        return false;
    }
    // SDL handles SIGINT and SIGTERM from here on (as its quit); a hangup is handed on as SIGTERM.
    HandleHangupAsTermination();
    if (g_PostedEvent.load() == 0)
    {
        Uint32 type = SDL_RegisterEvents(1);
        if (type != static_cast<Uint32>(-1))
            g_PostedEvent.store(type);
    }
    return true;
}

void ReleaseVideo()
{
    // The video system stays up until the process ends: shutting it down unloads the OpenGL
    // driver, which leaves its own allocations behind, and a window may be opened again later.
}

void RequestGlAttributes()
{
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
}

std::uint32_t PostedMessageEvent()
{
    return g_PostedEvent.load();
}

} // namespace plat
