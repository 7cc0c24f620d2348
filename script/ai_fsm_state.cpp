#include "script/ai_fsm_state.h"

#include "core/debug_log.h"
#include "script/ai_fsm_state_root.h"

CAIFSMState::~CAIFSMState()
{
    if (m_pParent)
    {
        if (CAIFSMState_Root* root = FindRoot())
            root->OnSubtreeDestroyed(this);
        m_pParent->Unlink(this);
    }
    while (CAIFSMState* child = m_pFirstChild)
    {
        Unlink(child);
        child->ReleaseLink();
    }
}

void CAIFSMState::SetEntity(CEntity* entity)
{
    m_Controller.SetEntity(entity);
    for (CAIFSMState* child = m_pFirstChild; child; child = child->m_pNext)
        child->SetEntity(entity);
}

int CAIFSMState::GetNumOfChildren() const
{
    int count = 0;
    for (const CAIFSMState* child = m_pFirstChild; child; child = child->m_pNext)
        ++count;
    return count;
}

int CAIFSMState::GetNumOfNodes() const
{
    int count = 1;
    for (const CAIFSMState* child = m_pFirstChild; child; child = child->m_pNext)
        count += child->GetNumOfNodes();
    return count;
}

bool CAIFSMState::Contains(const CAIFSMState* state) const
{
    for (; state; state = state->m_pParent)
        if (state == this)
            return true;
    return false;
}

CAIFSMState_Root* CAIFSMState::FindRoot()
{
    CAIFSMState* top = this;
    while (top->m_pParent)
        top = top->m_pParent;
    return top->AsRoot();
}

void CAIFSMState::InsertChild(CAIFSMState* child, CAIFSMState* after)
{
    if (!child)
        return;
    if (child->Contains(this) || child->AsRoot())
    {
        // A state under itself would make the tree a loop.
        CDebugLog::Instance()->Print(1, "Error! CAIFSMState::InsertChild() The state cannot become a child here.");
        return;
    }
    child->SetEntity(m_Controller.GetEntity());
    if (child->m_pParent)
        child->m_pParent->RemoveChild(child);
    if (child->m_pParent)
        return; // the old parent's switch put it elsewhere
    if (!after || after->m_pParent != this)
        after = m_pLastChild;
    child->m_pParent = this;
    child->m_pPrevious = after;
    child->m_pNext = after ? after->m_pNext : nullptr;
    if (after)
        after->m_pNext = child;
    else
        m_pFirstChild = child;
    if (child->m_pNext)
        child->m_pNext->m_pPrevious = child;
    else
        m_pLastChild = child;
    child->HoldLink();
}

CAIFSMState* CAIFSMState::RemoveChild(CAIFSMState* child)
{
    if (!child || child->m_pParent != this)
        return child;
    if (CAIFSMState_Root* root = FindRoot())
        root->OnSubtreeLeaving(child, this);
    if (child->m_pParent != this)
        return child; // the switch's own calls moved it already
    Unlink(child);
    child->ReleaseLink();
    return child;
}

void CAIFSMState::Clear()
{
    if (m_pParent)
        m_pParent->RemoveChild(this);
    while (CAIFSMState* child = m_pFirstChild)
    {
        if (CAIFSMState_Root* root = FindRoot())
            root->OnSubtreeLeaving(child, this);
        if (child != m_pFirstChild)
            continue;
        Unlink(child);
        child->ReleaseLink();
        if (!child->IsHostOwned())
            continue;
        if (child->IsPinned())
            child->m_bDeleteWhenUnpinned = true;
        else
            delete child;
    }
}

void CAIFSMState::Pin()
{
    if (m_iPins++ == 0)
        HoldPin();
}

void CAIFSMState::Unpin()
{
    if (--m_iPins > 0)
        return;
    ReleasePin();
    if (m_bDeleteWhenUnpinned)
        delete this;
}

void CAIFSMState::Unlink(CAIFSMState* child)
{
    if (child->m_pPrevious)
        child->m_pPrevious->m_pNext = child->m_pNext;
    else
        m_pFirstChild = child->m_pNext;
    if (child->m_pNext)
        child->m_pNext->m_pPrevious = child->m_pPrevious;
    else
        m_pLastChild = child->m_pPrevious;
    if (m_pActiveChild == child)
        m_pActiveChild = nullptr;
    child->m_pParent = child->m_pNext = child->m_pPrevious = nullptr;
}
