// The game's own cursor: a behaviour on a 2D entity whose children are the cursor pictures.
// Every tick, before the other behaviours run (CAIPointer), it moves its owner by the relative
// mouse movement and the joystick deflection of the action block (scaled by the options'
// sensitivities), keeps it inside the 640 by 480 screen and publishes the position and
// visibility in the broker node "Mouse". In its own tick it shows the child named by
// "Mouse\sCursor" ("Arrow" when none is asked for), then empties that value. The system pointer
// is put under the cursor when it is first shown, so the two stand and move together.
#pragma once

#include "entities/ai_pointer.h"
#include "platform/vec.h"

class enXml;
struct tActionStates;

namespace plat
{
class Window;
}

class CAIMouse : public CAIPointer
{
  public:
    // Key p3Position: where the first tick places the cursor.
    explicit CAIMouse(const enXml* element);
    // The mouse counts as hidden once the cursor is gone.
    ~CAIMouse() override;

    void Tick() override;

    // The action block read, taken when a cursor is made: the application puts its own here.
    static inline tActionStates* s_pActionStates = nullptr;
    // The window whose pointer is put under the cursor: the application's when null. Tests put
    // theirs here.
    static inline plat::Window* s_pWindow = nullptr;

    plat::Vec3 m_vStartPosition{0, 0, 0};
    tActionStates* m_pActionStates = nullptr;
    bool m_bFirstTick = true;
    bool m_bShown = false; // the owner was visible at this tick's move
    bool m_bPointerPlaced = false; // the system pointer was put under the cursor

  private:
    // The system pointer put where the cursor stands, once, as soon as the pointer is over the
    // window: from then on both move alike, so a menu that follows the pointer takes over
    // where the cursor was.
    void PlacePointer(float x, float y);

  protected:
    void Move() override;
};
