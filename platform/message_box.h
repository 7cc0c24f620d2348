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
// its lines starting "zephon: ". The box breaks the text's lines that are too long for it. A
// control character other than a line break is shown escaped ("\t", "\x1B") in the box and on
// stderr, so that no line breaks at it.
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

// The longest line a box shows, in characters, such that the box lies within a screen 1024
// pixels wide whatever the characters. SDL's box on X11 draws its text in the X server's first
// font of 12 points: misc-fixed, 7 pixels a character, where it is installed, or a face such as
// Helvetica or New Century Schoolbook at 17 pixels, whose widest letters ("W", "M", "@", "Æ") are
// 16 or 17 pixels wide; a character the font lacks ("…", "†", "‰", "™") comes from a fallback
// font, up to 21 pixels wide. Each side of the text has the line's height and 2 more pixels, at
// most 24. So a line of 46 characters makes a box of at most 1014 pixels.
constexpr std::size_t kBoxScreenPixels = 1024;
constexpr std::size_t kBoxWidestCharacterPixels = 21;
constexpr std::size_t kBoxSidePixels = 24;
constexpr std::size_t kBoxLineLength = (kBoxScreenPixels - 2 * kBoxSidePixels) / kBoxWidestCharacterPixels;

// The text as a box shows it: each line longer than `width` characters is broken at its spaces
// into lines of at most `width` (the spaces at a break are left out); a word longer than `width`,
// such as a deep path, is cut after its last '/' within `width` (or, with none, at `width`). The
// text's own line breaks stay.
std::string BreakIntoLines(const std::string& text, std::size_t width = kBoxLineLength);

// Shows the box and waits until it is closed. Returns true when a box was shown, false when the
// text went to stderr instead (also when a signal ended the box); an error's text went to stderr
// either way. A text whose words the program has already said on stderr in its own lines
// (`saidOnStderr`) goes there neither first nor in place of the box: it is said there once,
// whether a box shows or not.
bool ShowMessageBox(const std::string& caption, const std::string& text, MessageBoxIcon icon,
                    bool saidOnStderr = false);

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
