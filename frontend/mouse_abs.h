// The frontend's mouse cursor: a behaviour on the cursor entity that follows the system pointer.
// Every tick, before the other behaviours run (CAIPointer), it maps the pointer onto the 640 by
// 480 screen of 2D entities through the part of the window the picture fills (unclamped: outside
// it the values run past the screen), moves its owner there and publishes the position and the
// cursor's visibility in the broker node "Mouse". In its own tick it shows the child picture
// named by "Mouse\sCursor" (the shape a control asked for since its last tick; "Arrow" when none
// did), then empties that value.
#pragma once

#include "entities/ai_pointer.h"

class enXml;

namespace plat
{
class Window;
}

class CAIMouseAbs : public CAIPointer
{
  public:
    // No keys. A second living instance logs and becomes the living one.
    explicit CAIMouseAbs(const enXml* element);
    // The cursor is no longer visible to the mouse hits.
    ~CAIMouseAbs() override;

    void Tick() override;

    // The living instance, or null.
    static inline CAIMouseAbs* s_pInstance = nullptr;
    // The window the pointer is read in: the application's when null. Tests put theirs here.
    static inline plat::Window* s_pWindow = nullptr;

    // The last position on the 640 by 480 screen; kept while the window has no picture area
    // (minimised) or there is no window.
    float m_fX = 0, m_fY = 0;

  protected:
    void Move() override;
};
