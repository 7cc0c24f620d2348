#include "entities/ai_pointer.h"

#include "core/broker.h"
#include "entities/entity.h"
#include "entities/game_manager.h"

#include <algorithm>

namespace
{

// What the broker's "Mouse" node says of the pointer; all false and 0 when it is not there.
struct tPointer
{
    bool visible = false;
    float x = 0, y = 0;
    bool operator==(const tPointer&) const = default;
};

tPointer ReadPointer()
{
    tPointer p;
    if (const CBroker* broker = CBroker::s_pInstance)
    {
        broker->GetBoolSubParameter("Mouse\\bVisible", p.visible);
        broker->GetFloatSubParameter("Mouse\\fXPosition", p.x);
        broker->GetFloatSubParameter("Mouse\\fYPosition", p.y);
    }
    return p;
}

// Whether the entity manager updates the entity in this tick: it is active and neither it nor
// a parent is killed or pausable while the game is paused.
bool IsUpdated(const CEntity* entity)
{
    const bool paused = enGameManager::IsGamePaused();
    const CEntity* root = entity;
    for (const CEntity* e = entity; e; e = e->GetParent())
    {
        if (e->m_bKilled || (paused && e->m_bPausable))
            return false;
        root = e;
    }
    return root->m_eList == CEntity::eList::Active;
}

} // namespace

CAIPointer::CAIPointer()
{
    s_Living.push_back(this);
}

CAIPointer::~CAIPointer()
{
    std::erase(s_Living, this);
}

bool CAIPointer::MoveAll()
{
    if (s_Living.empty())
        return false;
    const tPointer before = ReadPointer();
    for (CAIPointer* pointer : s_Living)
        if (pointer->m_pOwner && IsUpdated(pointer->m_pOwner))
        {
            pointer->Move();
            pointer->m_bMoved = true;
        }
    return !(ReadPointer() == before);
}

void CAIPointer::MoveOnce()
{
    if (!m_bMoved)
        Move();
    m_bMoved = false;
}
