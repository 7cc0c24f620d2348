// Modal message boxes of the frame. With a display the box is SDL's simple message box without
// an owner; without one (no X11 or Wayland display, or SDL's offscreen or dummy video driver)
// the text goes to stderr and the call returns at once, so a headless run never blocks.
// Texts are Windows-1252 bytes.
#pragma once

#include <functional>
#include <string>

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

// Shows the box and waits until it is closed. Returns true when a box was shown, false when the
// text went to stderr instead.
bool ShowMessageBox(const std::string& caption, const std::string& text, MessageBoxIcon icon);

// Replaces boxes and stderr with a function (tests); an empty function restores them.
using MessageBoxHook =
    std::function<void(const std::string& caption, const std::string& text, MessageBoxIcon icon)>;
void SetMessageBoxHook(MessageBoxHook hook);

} // namespace plat
