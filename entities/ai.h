// The base of every behaviour: a small object attached to an entity that runs once per game
// tick. The owner is null while a behaviour is built from its XML element and is set right
// after (by the factory or the entity), then stays the same for the behaviour's life.
#pragma once

#include <string>

class CEntity;

class C_AI
{
  public:
    C_AI() = default;
    explicit C_AI(CEntity* owner) : m_pOwner(owner) {}
    C_AI(const C_AI&) = delete;
    C_AI& operator=(const C_AI&) = delete;
    virtual ~C_AI() = default;

    // One step, called by the owner's update once per tick.
    virtual void Tick() = 0;
    // Puts accumulated state back to its start; nothing calls it, some behaviours override it.
    virtual void Reset() {}

    // The behaviour's class name ("CAIMatrix"), for the entity dump.
    std::string GetClassName() const;

    CEntity* m_pOwner = nullptr; // not owned
};
