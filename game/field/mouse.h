// The game's own cursor: a behaviour on a 2D entity whose children are the cursor pictures.
// Every tick, before the other behaviours run (CAIPointer), it moves its owner by the relative
// mouse movement and the joystick deflection of the action block (scaled by the options'
// sensitivities), keeps it inside the 640 by 480 screen and publishes the position and
// visibility in the broker node "Mouse". In its own tick it shows the child named by
// "Mouse\sCursor" ("Arrow" when none is asked for), then empties that value.
#pragma once

#include "entities/ai_pointer.h"
#include "platform/vec.h"

class enXml;
struct tActionStates;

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

    plat::Vec3 m_vStartPosition{0, 0, 0};
    tActionStates* m_pActionStates = nullptr;
    bool m_bFirstTick = true;
    bool m_bShown = false; // the owner was visible at this tick's move

  protected:
    void Move() override;
};
