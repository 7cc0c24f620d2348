#include "platform/message_box.h"

#include "platform/cp1252.h"
#include "platform/modal_signal_watch.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <utility>

namespace plat
{
namespace
{

MessageBoxHook& Hook()
{
    static MessageBoxHook hook;
    return hook;
}

ModalBox& Substitute()
{
    static ModalBox box;
    return box;
}

bool IsHeadlessDriver(const char* driver)
{
    return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

// Whether the video drivers asked for by name (one, or a list SDL tries in turn) include a window
// system's. When none does, the window cannot open (nor could a box), whether SDL knows the
// names or not.
bool NamesWindowSystemDriver(const char* drivers)
{
    std::string_view list = drivers;
    while (!list.empty())
    {
        const std::size_t comma = list.find(',');
        const std::string_view name = list.substr(0, comma);
        if (name == "x11" || name == "wayland")
            return true;
        list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
    }
    return false;
}

bool ShowSdlBox(const std::string& caption, const std::string& text, MessageBoxIcon icon)
{
    Uint32 flags = icon == MessageBoxIcon::Error     ? SDL_MESSAGEBOX_ERROR
                   : icon == MessageBoxIcon::Warning ? SDL_MESSAGEBOX_WARNING
                                                     : SDL_MESSAGEBOX_INFORMATION;
    return SDL_ShowSimpleMessageBox(flags, caption.c_str(), text.c_str(), nullptr) == 0;
}

} // namespace

bool HasDisplay()
{
    if (SDL_WasInit(SDL_INIT_VIDEO))
        return !IsHeadlessDriver(SDL_GetCurrentVideoDriver());
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && *driver && !NamesWindowSystemDriver(driver))
        return false;
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

bool ShowMessageBox(const std::string& caption, const std::string& text, MessageBoxIcon icon)
{
    if (Hook())
    {
        Hook()(caption, text, icon);
        return false;
    }
    std::string utf8Caption = Cp1252ToUtf8(caption);
    std::string utf8Text = Cp1252ToUtf8(text);
    const char* kind = icon == MessageBoxIcon::Error     ? "error"
                       : icon == MessageBoxIcon::Warning ? "warning"
                                                         : "note";
    if (Substitute() || HasDisplay())
    {
        // The box blocks this thread until it is closed; SIGINT and SIGTERM still end it, and
        // are then handed on (as the close of the window, or the end of the process).
        ModalSignalWatch watch;
        const bool shown = Substitute() ? Substitute()(utf8Caption, utf8Text, icon)
                                        : ShowSdlBox(utf8Caption, utf8Text, icon);
        if (shown && watch.Signal() == 0)
            return true;
        std::fprintf(stderr, "%s (%s):\n%s\n", utf8Caption.c_str(), kind, utf8Text.c_str());
        return shown;
    }
    std::fprintf(stderr, "%s (%s):\n%s\n", utf8Caption.c_str(), kind, utf8Text.c_str());
    return false;
}

void SetMessageBoxHook(MessageBoxHook hook)
{
    Hook() = std::move(hook);
}

void SetModalBox(ModalBox box)
{
    Substitute() = std::move(box);
}

} // namespace plat
