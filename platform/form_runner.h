// Runs a data-described dialog (form.h) modally over the paused frame, drawn with Dear ImGui: the
// frame's last picture stays behind it, the window's close ends it as Cancel (and still closes
// the program afterwards), Enter is OK and Escape is Cancel.
#pragma once

#include "platform/form.h"

#include <functional>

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

// Replaces the drawn dialog with a function that plays the user's part (tests): it gets the
// form after the dialog's own start and returns the end code. An empty function restores it.
using ModalFormHook = std::function<int(Form& form, FormHandler& handler)>;
void SetModalFormHook(ModalFormHook hook);

} // namespace plat
