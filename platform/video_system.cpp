#include "platform/video_system.h"

#include "platform/third_party_leaks.h"

#include <SDL.h>

#include <atomic>
#include <cstdlib>
#include <cstring>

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
    // A closed window sends its own close message; SDL must not also turn it into a quit.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    ThirdPartyAllocations driver;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        if (error)
            *error = SDL_GetError();
        return false;
    }
    // With no display to show a window on, SDL falls back to a driver that draws where nobody
    // sees it, and the game would run unseen until killed. Such a driver is only for a run
    // that asks for it by name (tests, benchmarks).
    const char* current = SDL_GetCurrentVideoDriver();
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (current && (std::strcmp(current, "offscreen") == 0 || std::strcmp(current, "dummy") == 0) &&
        !(asked && *asked))
    {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        if (error)
            *error = "No display to show it on (neither DISPLAY nor WAYLAND_DISPLAY is set)";
        return false;
    }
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
