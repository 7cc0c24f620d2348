#include "tests/zephon/screen_of_its_own.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <thread>
#include <vector>

extern char** environ;

bool IsInstalled(const std::string& name)
{
    const char* path = std::getenv("PATH");
    std::istringstream folders(path ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');)
        if (!folder.empty() && access((std::filesystem::path(folder) / name).c_str(), X_OK) == 0)
            return true;
    return false;
}

ScreenOfItsOwn::ScreenOfItsOwn(const std::string& fontPath)
{
    for (int number = 90; number < 130 && m_Display.empty(); ++number)
    {
        int ready[2];
        if (pipe2(ready, O_CLOEXEC) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, ready[1], 3); // left open in the server
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        std::vector<std::string> args = {"Xvfb",        ":" + std::to_string(number),
                                         "-displayfd",  "3",
                                         "-screen",     "0",
                                         "1024x768x24", "-nolisten",
                                         "tcp"};
        if (!fontPath.empty())
            args.insert(args.end(), {"-fp", fontPath + ",built-ins"});
        std::vector<char*> argv;
        for (std::string& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        const bool spawned = posix_spawnp(&pid, "Xvfb", &actions, nullptr, argv.data(), environ) == 0;
        posix_spawn_file_actions_destroy(&actions);
        close(ready[1]);
        // The number once the server is up; nothing, as it ends, when the display is taken.
        std::string said;
        char c = 0;
        pollfd up{ready[0], POLLIN, 0};
        while (spawned && poll(&up, 1, 60000) > 0 && read(ready[0], &c, 1) == 1 && c != '\n')
            said += c;
        close(ready[0]);
        if (!spawned)
            return;
        if (said == std::to_string(number))
        {
            m_Pid = pid;
            m_Display = ":" + said;
        }
        else
        {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
}

ScreenOfItsOwn::~ScreenOfItsOwn()
{
    if (m_Pid > 0)
    {
        kill(m_Pid, SIGTERM);
        waitpid(m_Pid, nullptr, 0);
    }
}

namespace
{

int IgnoreXErrors(Display*, XErrorEvent*)
{
    return 0; // a window that went while it was looked at
}

} // namespace

BoxSeen CloseTheBoxWhenItShows(const std::string& display, const std::atomic<bool>& stop)
{
    BoxSeen seen;
    Display* x = XOpenDisplay(display.c_str());
    if (!x)
        return seen;
    const auto oldHandler = XSetErrorHandler(IgnoreXErrors);
    const Window root = DefaultRootWindow(x);
    seen.screenWidth = DisplayWidth(x, DefaultScreen(x));
    const Atom type = XInternAtom(x, "_NET_WM_WINDOW_TYPE", False);
    const Atom dialog = XInternAtom(x, "_NET_WM_WINDOW_TYPE_DIALOG", False);
    const auto isDialog = [&](Window window)
    {
        Atom actual = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        const bool found = XGetWindowProperty(x, window, type, 0, 1, False, XA_ATOM, &actual, &format, &count,
                                              &after, &data) == Success &&
                           actual == XA_ATOM && count == 1 && reinterpret_cast<Atom*>(data)[0] == dialog;
        if (data)
            XFree(data);
        return found;
    };
    // The box is looked for until it shows: the program takes its time to start.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    Window box = None;
    while (box == None && !stop && std::chrono::steady_clock::now() < deadline)
    {
        Window rootReturned = None, parent = None;
        Window* children = nullptr;
        unsigned count = 0;
        if (XQueryTree(x, root, &rootReturned, &parent, &children, &count))
        {
            for (unsigned i = 0; i < count && box == None; ++i)
            {
                XWindowAttributes attributes;
                if (XGetWindowAttributes(x, children[i], &attributes) && attributes.map_state == IsViewable &&
                    isDialog(children[i]))
                {
                    box = children[i];
                    seen.shown = true;
                    seen.x = attributes.x;
                    seen.y = attributes.y;
                    seen.width = attributes.width;
                    seen.height = attributes.height;
                }
            }
            if (children)
                XFree(children);
        }
        if (box == None)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (box != None)
    {
        XEvent close = {};
        close.xclient.type = ClientMessage;
        close.xclient.window = box;
        close.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
        close.xclient.format = 32;
        close.xclient.data.l[0] = static_cast<long>(XInternAtom(x, "WM_DELETE_WINDOW", False));
        close.xclient.data.l[1] = CurrentTime;
        XSendEvent(x, box, False, NoEventMask, &close);
        XSync(x, False);
    }
    XSetErrorHandler(oldHandler);
    XCloseDisplay(x);
    return seen;
}

WindowSeen WaitForWindow(const std::string& display, int minWidth, int seconds,
                         const std::function<bool()>& running)
{
    WindowSeen seen;
    Display* x = XOpenDisplay(display.c_str());
    if (!x)
        return seen;
    const auto oldHandler = XSetErrorHandler(IgnoreXErrors);
    const Window root = DefaultRootWindow(x);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (seen.id == 0 && running() && std::chrono::steady_clock::now() < deadline)
    {
        Window rootReturned = None, parent = None;
        Window* children = nullptr;
        unsigned count = 0;
        if (XQueryTree(x, root, &rootReturned, &parent, &children, &count))
        {
            for (unsigned i = 0; i < count && seen.id == 0; ++i)
            {
                XWindowAttributes attributes;
                if (XGetWindowAttributes(x, children[i], &attributes) && attributes.map_state == IsViewable &&
                    attributes.width >= minWidth)
                    seen = {children[i], attributes.x, attributes.y, attributes.width, attributes.height};
            }
            if (children)
                XFree(children);
        }
        if (seen.id == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    XSetErrorHandler(oldHandler);
    XCloseDisplay(x);
    return seen;
}

std::vector<std::uint32_t> WindowPicture(const std::string& display, unsigned long window, int& width, int& height)
{
    std::vector<std::uint32_t> picture;
    width = height = 0;
    Display* x = XOpenDisplay(display.c_str());
    if (!x)
        return picture;
    const auto oldHandler = XSetErrorHandler(IgnoreXErrors);
    XWindowAttributes attributes;
    if (XGetWindowAttributes(x, window, &attributes) && attributes.map_state == IsViewable)
        if (XImage* image = XGetImage(x, window, 0, 0, static_cast<unsigned>(attributes.width),
                                      static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap))
        {
            width = attributes.width;
            height = attributes.height;
            picture.resize(static_cast<std::size_t>(width) * height);
            for (int row = 0; row < height; ++row)
                for (int column = 0; column < width; ++column)
                {
                    const unsigned long pixel = XGetPixel(image, column, row);
                    // The server's 24-bit visual: red, green and blue in its masks.
                    const auto channel = [pixel](unsigned long mask)
                    {
                        int shift = 0;
                        while (mask && !(mask & 1))
                        {
                            mask >>= 1;
                            ++shift;
                        }
                        return static_cast<std::uint32_t>((pixel >> shift) & mask & 0xFF);
                    };
                    picture[static_cast<std::size_t>(row) * width + column] =
                        channel(image->red_mask) << 16 | channel(image->green_mask) << 8 | channel(image->blue_mask);
                }
            XDestroyImage(image);
        }
    XSetErrorHandler(oldHandler);
    XCloseDisplay(x);
    return picture;
}

bool RunOnDisplay(const std::string& display, const std::vector<std::string>& words)
{
    std::vector<std::string> environment;
    for (char** variable = environ; *variable; ++variable)
        if (std::string(*variable).rfind("DISPLAY=", 0) != 0)
            environment.emplace_back(*variable);
    environment.push_back("DISPLAY=" + display);
    std::vector<char*> envp;
    for (std::string& variable : environment)
        envp.push_back(variable.data());
    envp.push_back(nullptr);
    std::vector<std::string> args = words;
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    if (argv.size() < 2)
        return false;
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0)
        return false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0)
    {
        if (std::chrono::steady_clock::now() > deadline)
        {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
