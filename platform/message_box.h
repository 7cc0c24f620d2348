// Modal message boxes of the frame. With a display the box is SDL's simple message box without
// an owner; without one (no X11 or Wayland display, or a video driver asked for that is not a
// window system's, such as SDL's offscreen or dummy driver) the text goes to stderr and the call
// returns at once, so a headless run never blocks. SIGINT, SIGTERM and SIGHUP end a box that is
// up (also one whose process had not started yet when the signal came): the text then goes to
// stderr too, and the signal goes on to the program's own handling of it. A signal the program's
// handling had already made a quit when the box was asked for shows no box: the text goes to
// stderr, and the quit stays for the program. A signal the process ignores ends nothing. The
// box's process ends with the program however the program ends, and on a SIGTERM sent to it.
// An error's text goes to stderr first, before its box shows, so that whoever started the program
// from a terminal reads at once why it ends (also when the program is killed while the box waits);
// a warning's or a note's goes there only in place of its box. Either is said there once, each of
// its lines starting "zephon: ". The box breaks the text's lines that are too long for it.
// Texts are Windows-1252 bytes; boxes are shown from the thread that runs the window.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace plat
{

enum class MessageBoxIcon
{
    Error,
    Warning,
    Information,
};

// True when a message box can be shown on a screen.
bool HasDisplay();

// Whether the video drivers asked for by name (one, or a list SDL tries in turn, as the
// SDL_VIDEODRIVER variable holds them) include a window system's. The names are read as SDL reads
// them: split at each comma, nothing trimmed, and matched whole without regard to case ("X11" is
// x11, " wayland" is no driver). When none is a window system's, the window cannot open (nor
// could a box), whether SDL knows the names or not.
bool NamesWindowSystemDriver(std::string_view drivers);

// The longest line of words a box shows, in characters. SDL's box on X11 draws its text in a font
// of 12 points, 7 pixels a character wide on a common X server, with 15 pixels each side: a line of
// 64 characters makes a box 478 pixels wide, one of 128 (the most a single long word takes) 926,
// and one of 142 the width of a 1024-pixel screen.
constexpr std::size_t kBoxLineLength = 64;
constexpr std::size_t kBoxWordLength = 2 * kBoxLineLength;

// The text as a box shows it: each line longer than `width` characters is broken at its spaces
// into lines of at most `width` (the spaces at a break are left out); a word longer than `width`,
// such as a long path, stands whole on a line of its own, and one longer than `longest` is cut
// after a '/' (or, with none, at `longest`) into lines of at most `longest`. The text's own line
// breaks stay.
std::string BreakIntoLines(const std::string& text, std::size_t width = kBoxLineLength,
                           std::size_t longest = kBoxWordLength);

// Shows the box and waits until it is closed. Returns true when a box was shown, false when the
// text went to stderr instead (also when a signal ended the box); an error's text went to stderr
// either way.
bool ShowMessageBox(const std::string& caption, const std::string& text, MessageBoxIcon icon);

// Replaces boxes and stderr with a function (tests); an empty function restores them.
using MessageBoxHook =
    std::function<void(const std::string& caption, const std::string& text, MessageBoxIcon icon)>;
void SetMessageBoxHook(MessageBoxHook hook);

// Replaces the modal box itself, as if a display were there (tests of how a box that blocks is
// ended): the function gets UTF-8 texts, blocks as a box does and returns whether it was shown.
// An empty function restores SDL's box.
using ModalBox = std::function<bool(const std::string& caption, const std::string& text, MessageBoxIcon icon)>;
void SetModalBox(ModalBox box);

} // namespace plat
