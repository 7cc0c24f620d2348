// Keeping a picture whole on the 2D screen: the 640 by 480 frame in which every 2D entity,
// balloon and tooltip is placed (y grows downwards). A picture that would be cut at an edge is
// moved back in by the least distance; one larger than the screen keeps its left and top
// edges on it, where its text begins.
#pragma once

class CEntity;

namespace screen
{

constexpr float kWidth = 640.0f, kHeight = 480.0f;

// The move along one axis that brings [low, high] inside [margin, size - margin].
float FitSpan(float low, float high, float size, float margin);

// Moves the entity (through its world translation, so a child moves in its parent's frame) so
// that every visible part of it that is drawn, its model or its text label and those of its
// visible descendants, lies inside the screen, `margin` units from each edge. The matrices and
// world boxes are brought up to date first and after the move. Whether it moved.
bool KeepOnScreen(CEntity* entity, float margin = 0.0f);

} // namespace screen
