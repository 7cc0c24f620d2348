// Platform-internal: the SDL window behind a window, for the window's own sources.
#pragma once

#include <SDL.h>

namespace plat
{

inline SDL_Window* Sdl(void* native)
{
    return static_cast<SDL_Window*>(native);
}

} // namespace plat
