#include "platform/message_box.h"

#include "platform/ascii.h"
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

// Whether a quit waits for the program: a signal that came before the box's watch began, which
// SDL's handling turned into a quit (it is handed over when events are pumped).
bool QuitWaiting()
{
    if (!SDL_WasInit(SDL_INIT_EVENTS))
        return false;
    SDL_PumpEvents();
    return SDL_HasEvent(SDL_QUIT) == SDL_TRUE;
}

bool ShowSdlBox(const std::string& caption, const std::string& text, MessageBoxIcon icon)
{
    Uint32 flags = icon == MessageBoxIcon::Error     ? SDL_MESSAGEBOX_ERROR
                   : icon == MessageBoxIcon::Warning ? SDL_MESSAGEBOX_WARNING
                                                     : SDL_MESSAGEBOX_INFORMATION;
    return SDL_ShowSimpleMessageBox(flags, caption.c_str(), text.c_str(), nullptr) == 0;
}

} // namespace

bool NamesWindowSystemDriver(std::string_view drivers)
{
    std::string_view list = drivers;
    while (!list.empty())
    {
        const std::size_t comma = list.find(',');
        const std::string_view name = list.substr(0, comma);
        if (EqualsNoCaseAscii(name, "x11") || EqualsNoCaseAscii(name, "wayland"))
            return true;
        list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
    }
    return false;
}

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
        // The box blocks this thread until it is closed; SIGINT, SIGTERM and SIGHUP still end
        // it, and are then handed on (as the close of the window, or the end of the process).
        // One that came before, already a quit, ends it before it shows.
        ModalSignalWatch watch;
        if (QuitWaiting())
        {
            std::fprintf(stderr, "%s (%s):\n%s\n", utf8Caption.c_str(), kind, utf8Text.c_str());
            return false;
        }
        const bool shown = Substitute() ? Substitute()(utf8Caption, utf8Text, icon)
                                        : ShowSdlBox(utf8Caption, utf8Text, icon);
        if (shown && watch.Signal() == 0)
            return true;
        // A signal came (or the box could not show): the text goes to stderr, and the caller is
        // told so, even where the box had been closed as the signal came.
        std::fprintf(stderr, "%s (%s):\n%s\n", utf8Caption.c_str(), kind, utf8Text.c_str());
        return false;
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
