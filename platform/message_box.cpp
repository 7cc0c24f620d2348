#include "platform/message_box.h"

#include "platform/ascii.h"
#include "platform/cp1252.h"
#include "platform/modal_signal_watch.h"
#include "platform/terminal_text.h"

#include <SDL.h>

#include <algorithm>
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

// The text on stderr, each of its lines starting "zephon: " as the program's other lines there do
// (the empty lines that part a box's paragraphs are left out), in one write. What a line echoes
// (a path, a word) stays on it, with every byte it names (plat::TerminalText).
void SayOnStderr(const std::string& utf8Text)
{
    std::string lines;
    std::size_t start = 0;
    while (start <= utf8Text.size())
    {
        std::size_t end = utf8Text.find('\n', start);
        if (end == std::string::npos)
            end = utf8Text.size();
        if (end > start)
            lines += "zephon: " + TerminalText(std::string_view(utf8Text).substr(start, end - start)) + "\n";
        start = end + 1;
    }
    std::fputs(lines.c_str(), stderr);
    std::fflush(stderr);
}

// The Windows-1252 text with its control characters other than the line breaks shown as
// TerminalText shows them ("\t", "\x1B"), so that the box draws each and breaks no line at one.
std::string ControlsShown(const std::string& text)
{
    std::string shown;
    shown.reserve(text.size());
    for (char c : text)
    {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && c != '\n') || byte == 0x7F)
            shown += TerminalText(std::string_view(&c, 1));
        else
            shown += c;
    }
    return shown;
}

// One line, broken at its spaces into lines of at most `width` characters, onto `out`.
void BreakLine(std::string_view line, std::size_t width, std::string& out)
{
    std::size_t start = 0;
    while (line.size() - start > width)
    {
        // Where the piece's words begin, past the indent the line starts with.
        const std::size_t firstWord = std::min(line.find_first_not_of(' ', start), line.size());
        std::size_t cut = line.rfind(' ', start + width);
        if (cut == std::string_view::npos || cut < firstWord)
        {
            const std::size_t wordEnd = std::min(line.find(' ', firstWord), line.size());
            if (wordEnd - firstWord <= width && firstWord > start)
            {
                start = firstWord; // the word fits alone, without its indent
                continue;
            }
            // A word longer than a line (a deep path) is cut after its last '/' within the line,
            // or else at the line's end.
            const std::size_t limit = start + width;
            const std::size_t slash = line.rfind('/', limit - 1);
            const std::size_t end = slash != std::string_view::npos && slash > firstWord ? slash + 1 : limit;
            out.append(line.substr(start, end - start));
            out += '\n';
            start = end;
            continue;
        }
        std::size_t end = cut;
        while (end > firstWord && line[end - 1] == ' ')
            --end;
        out.append(line.substr(start, end - start));
        start = std::min(line.find_first_not_of(' ', cut), line.size());
        if (start == line.size())
            return; // only spaces were left
        out += '\n';
    }
    out.append(line.substr(start));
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

std::string BreakIntoLines(const std::string& text, std::size_t width)
{
    width = std::max<std::size_t>(width, 1);
    std::string broken;
    broken.reserve(text.size() + text.size() / width);
    std::size_t start = 0;
    for (;;)
    {
        const std::size_t end = text.find('\n', start);
        BreakLine(
            std::string_view(text).substr(start, end == std::string::npos ? std::string::npos : end - start),
            width, broken);
        if (end == std::string::npos)
            return broken;
        broken += '\n';
        start = end + 1;
    }
}

bool ShowMessageBox(const std::string& caption, const std::string& text, MessageBoxIcon icon, bool saidOnStderr)
{
    if (Hook())
    {
        Hook()(caption, text, icon);
        return false;
    }
    const std::string shownText = ControlsShown(text);
    const std::string utf8Text = Cp1252ToUtf8(shownText);
    // Said once: an error's text at once, any other's when no box shows it.
    const bool isError = icon == MessageBoxIcon::Error;
    if (isError && !saidOnStderr)
        SayOnStderr(utf8Text);
    const auto say = [&]
    {
        if (!isError && !saidOnStderr)
            SayOnStderr(utf8Text);
    };
    if (Substitute() || HasDisplay())
    {
        // The box blocks this thread until it is closed; SIGINT, SIGTERM and SIGHUP still end
        // it, and are then handed on (as the close of the window, or the end of the process).
        // One that came before, already a quit, ends it before it shows.
        ModalSignalWatch watch;
        if (QuitWaiting())
        {
            say();
            return false;
        }
        const std::string utf8Caption = Cp1252ToUtf8(caption);
        const std::string boxText = Cp1252ToUtf8(BreakIntoLines(shownText));
        const bool shown = Substitute() ? Substitute()(utf8Caption, boxText, icon)
                                        : ShowSdlBox(utf8Caption, boxText, icon);
        if (shown && watch.Signal() == 0)
            return true;
        // A signal came (or the box could not show): the text is on stderr, and the caller is
        // told so, even where the box had been closed as the signal came.
        say();
        return false;
    }
    say();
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
