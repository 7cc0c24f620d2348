#include "script/ai_fsm_state_root.h"

CAIFSMState_Root::~CAIFSMState_Root() = default;

CAIFSMState* CAIFSMState_Root::FindNextState()
{
    // Down the active path to the state from which the search descends.
    CAIFSMState* candidate = this;
    for (CAIFSMState* p = this; p;)
    {
        CAIFSMState* active = p->GetActiveChild();
        if (!active)
        {
            candidate = p;
            break;
        }
        if (active->ExitCondition())
        {
            candidate = p;
            for (CAIFSMState* earlier = active->GetPrevious(); earlier; earlier = earlier->GetPrevious())
                if (earlier->Qualifies())
                {
                    candidate = earlier;
                    break;
                }
            break;
        }
        CAIFSMState* next = active->GetNext();
        if (next && next->Qualifies())
        {
            candidate = next;
            for (CAIFSMState* later = next->GetNext(); later && later->Qualifies(); later = later->GetNext())
                candidate = later;
            break;
        }
        p = active;
    }
    // Down from the candidate while its first child qualifies, to the last of the run.
    for (;;)
    {
        CAIFSMState* first = candidate->GetChild();
        if (!first || !first->Qualifies())
            return candidate;
        CAIFSMState* chosen = first;
        for (CAIFSMState* later = first->GetNext(); later && later->Qualifies(); later = later->GetNext())
            chosen = later;
        candidate = chosen;
    }
}

void CAIFSMState_Root::SwitchToState(CAIFSMState* next)
{
    if (!next)
        return;
    for (CAIFSMState* p = m_pCurrentState->GetParent(); p; p = p->GetParent())
        p->SetActiveChild(nullptr);
    for (CAIFSMState* child = next; child->GetParent(); child = child->GetParent())
        child->GetParent()->SetActiveChild(child);
    CAIFSMState* old = m_pCurrentState;
    old->OnExit();
    m_pCurrentState = next;
    next->OnEnter();
}

void CAIFSMState_Root::OnSubtreeLeaving(CAIFSMState* subtree, CAIFSMState* parent)
{
    if (subtree->Contains(m_pCurrentState))
        SwitchToState(parent);
}

void CAIFSMState_Root::OnSubtreeDestroyed(CAIFSMState* subtree)
{
    if (!subtree->Contains(m_pCurrentState))
        return;
    for (CAIFSMState* p = m_pCurrentState->GetParent(); p; p = p->GetParent())
        p->SetActiveChild(nullptr);
    m_pCurrentState = this;
}
