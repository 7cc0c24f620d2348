// How the game's dialogs read their buttons: the arguments of this tick's ButtonPressed
// messages (the pressed controls' IDs), in list order, and the ID comparison ignoring the case
// of ASCII letters.
#pragma once

#include <string>
#include <string_view>
#include <vector>

std::vector<std::string> CurrentButtonPresses();
bool IsButton(std::string_view pressed, std::string_view id);
