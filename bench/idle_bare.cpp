// The reference for bench/idle_cpu.sh: the least a program showing an empty window can cost. A
// bare SDL2 window with an OpenGL 3.3 core context, cleared and presented 60 times a second,
// sleeping until the next frame is due. It is deliberately no part of the engine (it includes SDL
// and GL itself) so that nothing of ours is measured.
//
// idle_bare [--width W] [--height H] [--fullscreen] [--seconds S]
// Runs until SIGTERM, the window's close, or S seconds (when given). Prints the frames of each
// second as it goes ("HH:MM:SS.mmm: N fps", local time) and the whole run's rate at the end.
#include <SDL.h>
#include <epoxy/gl.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace
{

volatile std::sig_atomic_t g_Stop = 0;

void OnTerminate(int)
{
    g_Stop = 1;
}

} // namespace

int main(int argc, char** argv)
{
    int width = 800, height = 600;
    bool fullscreen = false;
    double seconds = 0.0;
    for (int i = 1; i < argc; ++i)
    {
        if (!std::strcmp(argv[i], "--width") && i + 1 < argc)
            width = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--height") && i + 1 < argc)
            height = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--seconds") && i + 1 < argc)
            seconds = std::atof(argv[++i]);
        else if (!std::strcmp(argv[i], "--fullscreen"))
            fullscreen = true;
        else
        {
            std::fprintf(stderr, "usage: %s [--width W] [--height H] [--fullscreen] [--seconds S]\n", argv[0]);
            return 2;
        }
    }
    if (width <= 0 || height <= 0)
        return 2;

    if (SDL_Init(SDL_INIT_VIDEO) != 0)
    {
        std::fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
        return 1;
    }
    std::signal(SIGTERM, OnTerminate);
    std::signal(SIGINT, OnTerminate);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    Uint32 flags = SDL_WINDOW_OPENGL | (fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    SDL_Window* window = SDL_CreateWindow("idle_bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                          height, flags);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context)
    {
        std::fprintf(stderr, "no OpenGL 3.3 window: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    SDL_GL_SetSwapInterval(0);

    using Clock = std::chrono::steady_clock;
    const auto frame = std::chrono::microseconds(16667);
    const auto start = Clock::now();
    auto next = start;
    long frames = 0, secondFrames = 0;
    auto secondStart = start;
    while (!g_Stop)
    {
        SDL_Event event;
        while (SDL_PollEvent(&event))
            if (event.type == SDL_QUIT)
                g_Stop = 1;
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        SDL_GL_SwapWindow(window);
        ++frames;
        ++secondFrames;
        if (Clock::now() - secondStart >= std::chrono::seconds(1))
        {
            const double span = std::chrono::duration<double>(Clock::now() - secondStart).count();
            timespec now{};
            clock_gettime(CLOCK_REALTIME, &now);
            tm local{};
            localtime_r(&now.tv_sec, &local);
            std::printf("%02d:%02d:%02d.%03ld: %.1f fps\n", local.tm_hour, local.tm_min, local.tm_sec,
                        now.tv_nsec / 1000000, secondFrames / span);
            std::fflush(stdout);
            secondFrames = 0;
            secondStart = Clock::now();
        }
        if (seconds > 0 && Clock::now() - start >= std::chrono::duration<double>(seconds))
            break;
        next += frame;
        if (next + frame < Clock::now())
            next = Clock::now(); // a frame more than a frame late is not caught up
        std::this_thread::sleep_until(next);
    }
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    std::printf("%ld frames in %.1f s (%.1f fps)\n", frames, elapsed, elapsed > 0 ? frames / elapsed : 0.0);

    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
