#include "platform/message_box.h"

#include "platform/cp1252.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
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

bool IsHeadlessDriver(const char* driver)
{
    return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

} // namespace

bool HasDisplay()
{
    if (SDL_WasInit(SDL_INIT_VIDEO))
        return !IsHeadlessDriver(SDL_GetCurrentVideoDriver());
    if (IsHeadlessDriver(std::getenv("SDL_VIDEODRIVER")))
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
    if (HasDisplay())
    {
        Uint32 flags = icon == MessageBoxIcon::Error     ? SDL_MESSAGEBOX_ERROR
                       : icon == MessageBoxIcon::Warning ? SDL_MESSAGEBOX_WARNING
                                                         : SDL_MESSAGEBOX_INFORMATION;
        if (SDL_ShowSimpleMessageBox(flags, utf8Caption.c_str(), utf8Text.c_str(), nullptr) == 0)
            return true;
    }
    const char* kind = icon == MessageBoxIcon::Error     ? "error"
                       : icon == MessageBoxIcon::Warning ? "warning"
                                                         : "note";
    std::fprintf(stderr, "%s (%s):\n%s\n", utf8Caption.c_str(), kind, utf8Text.c_str());
    return false;
}

void SetMessageBoxHook(MessageBoxHook hook)
{
    Hook() = std::move(hook);
}

} // namespace plat
