// The game's own cursor: a behaviour on a 2D entity whose children are the cursor pictures.
// Every tick, before the other behaviours run (CAIPointer), it moves its owner by the relative
// mouse movement and the joystick deflection of the action block (scaled by the options'
// sensitivities), keeps it inside the 640 by 480 screen and publishes the position and
// visibility in the broker node "Mouse". In its own tick it shows the child named by
// "Mouse\sCursor" ("Arrow" when none is asked for), then empties that value. The system pointer
// is put under the cursor when it is first shown, so the two stand and move together; whenever
// the pointer may have come elsewhere by a way the mouse's movement does not tell (it came back
// into the window, the window switched to or from full screen, a dialog of its own had it; see
// plat::Window::PointerJumps), the cursor takes the pointer's place in the picture again.
#pragma once

#include "entities/ai_pointer.h"
#include "platform/vec.h"

#include <cstdint>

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
    bool m_bShown = false;             // the owner was visible at this tick's move
    bool m_bFirstShown = false;        // the cursor has been shown (and the pointer placed, if it could be)
    std::uint64_t m_uPointerJumps = 0; // the window's pointer jumps the cursor has caught up with

  private:
    plat::Window* Window() const;
    // The system pointer put where the cursor stands when it is first shown, if the pointer is
    // over the window then: from then on both move alike, so a menu that follows the pointer
    // takes over where the cursor was.
    void PlacePointer(float x, float y);
    // After a jump of the pointer, its place on the 640 by 480 screen into (x, y), while it is
    // over the picture; false (and the jump still to catch up with) elsewhere.
    bool TakePointerPlace(float& x, float& y);

  protected:
    void Move() override;
};
