// Readers of the game cursor that the cursor behaviours publish in the broker node "Mouse":
// bVisible, fXPosition and fYPosition (on the 640 by 480 screen of 2D entities), and sCursor.
#pragma once

#include "platform/vec.h"

// fXPosition and fYPosition of the node "Mouse"; (0, 0) when the node or either leaf is missing.
plat::Vec2 GetMousePosition();
// bVisible of the node "Mouse"; false when the node or the leaf is missing.
bool IsMouseVisible();
