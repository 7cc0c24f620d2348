#include "script/ai_fsm_state_root.h"

#include <vector>

namespace
{

// The states a search or a switch works with, pinned until it is over.
class CPinnedStates
{
  public:
    CPinnedStates() = default;
    CPinnedStates(const CPinnedStates&) = delete;
    CPinnedStates& operator=(const CPinnedStates&) = delete;
    ~CPinnedStates()
    {
        for (auto it = m_States.rbegin(); it != m_States.rend(); ++it)
            (*it)->Unpin();
    }
    // The state, pinned (null stays null).
    CAIFSMState* operator()(CAIFSMState* state)
    {
        if (state)
        {
            state->Pin();
            m_States.push_back(state);
        }
        return state;
    }

  private:
    std::vector<CAIFSMState*> m_States;
};

} // namespace

CAIFSMState_Root::~CAIFSMState_Root() = default;

CAIFSMState* CAIFSMState_Root::FindNextState()
{
    CPinnedStates pinned;
    // Down the active path to the state from which the search descends.
    CAIFSMState* candidate = this;
    for (CAIFSMState* p = this;;)
    {
        CAIFSMState* active = pinned(p->GetActiveChild());
        if (!active)
        {
            candidate = p;
            break;
        }
        if (active->ExitCondition())
        {
            candidate = p;
            for (CAIFSMState* earlier = pinned(active->GetPrevious()); earlier;
                 earlier = pinned(earlier->GetPrevious()))
                if (earlier->Qualifies())
                {
                    candidate = earlier;
                    break;
                }
            break;
        }
        CAIFSMState* next = pinned(active->GetNext());
        if (next && next->Qualifies())
        {
            candidate = next;
            for (CAIFSMState* later = pinned(next->GetNext()); later && later->Qualifies();
                 later = pinned(later->GetNext()))
                candidate = later;
            break;
        }
        p = active;
    }
    // Down from the candidate while its first child qualifies, to the last of the run.
    for (;;)
    {
        CAIFSMState* first = pinned(candidate->GetChild());
        if (!first || !first->Qualifies())
            break;
        CAIFSMState* chosen = first;
        for (CAIFSMState* later = pinned(first->GetNext()); later && later->Qualifies();
             later = pinned(later->GetNext()))
            chosen = later;
        candidate = chosen;
    }
    // A condition took the result out of the tree: the machine stays where it is this tick.
    return Contains(candidate) ? candidate : m_pCurrentState;
}

void CAIFSMState_Root::SwitchToState(CAIFSMState* next)
{
    if (!next || !Contains(next))
        return;
    CPinnedStates pinned;
    CAIFSMState* old = pinned(m_pCurrentState);
    pinned(next);
    for (CAIFSMState* p = old->GetParent(); p; p = p->GetParent())
        p->SetActiveChild(nullptr);
    LinkActivePath(next);
    {
        struct LeavingFlag
        {
            bool& leaving;
            ~LeavingFlag() { leaving = false; }
        } flag{m_bLeaving};
        m_bLeaving = true;
        old->OnExit();
    }
    if (!Contains(next))
    {
        // The old state's OnExit took the target out of the tree: the switch ends where the
        // active path now ends (the state the target's subtree hung from, at the deepest).
        next = this;
        while (next->GetActiveChild())
            next = next->GetActiveChild();
        pinned(next);
    }
    LinkActivePath(next); // OnExit may have moved states about
    m_pCurrentState = next;
    next->OnEnter();
}

void CAIFSMState_Root::LinkActivePath(CAIFSMState* state)
{
    for (CAIFSMState* p = this; p;)
    {
        CAIFSMState* active = p->GetActiveChild();
        p->SetActiveChild(nullptr);
        p = active;
    }
    state->SetActiveChild(nullptr);
    for (CAIFSMState* child = state; child->GetParent(); child = child->GetParent())
        child->GetParent()->SetActiveChild(child);
}

void CAIFSMState_Root::OnSubtreeLeaving(CAIFSMState* subtree, CAIFSMState* parent)
{
    if (!m_bLeaving && subtree->Contains(m_pCurrentState))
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
