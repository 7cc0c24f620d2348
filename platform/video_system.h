// Shared start of SDL's video system for the window and the display system: each user acquires
// it and releases it when done. Once started it stays up until the process ends.
#pragma once

#include <cstdint>
#include <string>

namespace plat
{

// Sets the OpenGL driver's defaults the program's frames want, before any thread starts (it
// changes the environment): the game calls it first thing. A player's own setting wins.
void SetDriverDefaults();

// Starts the video system (and SDL's SIGINT/SIGTERM handling, which turns a signal into a close
// message, with SIGHUP handed on as SIGTERM: close_signals.h). False, with the reason in `error` (a sentence), when it cannot start, and when no
// display was named or the one named cannot be opened unless a video driver was asked for by
// name (SDL_VIDEODRIVER): a driver without a display is for tests and benchmarks only.
bool AcquireVideo(std::string* error = nullptr);
void ReleaseVideo();

// Asks SDL for the OpenGL surface and context every window and device of the program uses:
// 3.3 core, double-buffered, no depth or stencil (the device draws into its own framebuffer).
// Windows and contexts must be made with the same request, so each maker calls this first.
void RequestGlAttributes();

// The SDL event number that carries posted window messages.
std::uint32_t PostedMessageEvent();

} // namespace plat
