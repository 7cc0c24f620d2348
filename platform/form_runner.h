// Runs a data-described dialog (form.h) modally over the paused frame, drawn with Dear ImGui: the
// frame's last picture stays behind it, the window's close ends it as Cancel (and still closes
// the program afterwards), Enter is OK and Escape is Cancel.
#pragma once

#include "platform/form.h"

namespace gfx
{
class Device;
}

namespace plat
{

class Window;

// Returns the dialog's end code: the one its handler chose, or 2 (Cancel) when the window was
// closed or the dialog cannot be drawn here.
int RunModalForm(Window* window, gfx::Device* device, Form& form, FormHandler& handler);

} // namespace plat
