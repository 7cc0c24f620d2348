// One state of a script-driven hierarchical state machine: tree links (which do not own), the
// child on the active path, the entity handle its script acts through, and the five questions
// and steps the machine asks of it. Script classes derive from it (their objects are
// CAIFSMState_Wrapper); the machine's root is a CAIFSMState_Root.
//
// Who frees a state: a state made by a script belongs to Lua and is kept alive by its link into
// a tree (the wrapper's strong reference); unlinking it (RemoveChild, Clear) drops that hold, so
// Lua frees it once, when nothing else refers to it. States made by the host are deleted by
// Clear. When an unlinked subtree holds the machine's current state, the machine first switches
// to the state the subtree hung from (its OnExit and OnEnter run as in any switch). While the
// machine searches or switches it pins the states it works with: the scripts it calls meanwhile
// may unlink any of them (and collect garbage), and a pinned state outlives that until the
// search or the switch is over.
#pragma once

#include "script/entity_controller.h"
#include "script/scriptable.h"

class CAIFSMState_Root;
class CEntity;

class CAIFSMState : public CScriptable
{
  public:
    CAIFSMState() = default;
    // Leaves the tree it hangs in and lets go of its children (their links are cleared).
    ~CAIFSMState() override;

    virtual bool EnterCondition() { return false; }
    virtual void OnEnter() {}
    virtual void Tick() {}
    virtual bool ExitCondition() { return true; }
    virtual void OnExit() {}

    // Enter condition true, then exit condition false (not asked when the first is false).
    bool Qualifies() { return EnterCondition() && !ExitCondition(); }

    CEntityController& GetEntityController() { return m_Controller; }
    // The entity of this state's controller and of every state below it.
    void SetEntity(CEntity* entity);

    CAIFSMState* GetChild() const { return m_pFirstChild; }
    CAIFSMState* GetLastChild() const { return m_pLastChild; }
    CAIFSMState* GetNext() const { return m_pNext; }
    CAIFSMState* GetPrevious() const { return m_pPrevious; }
    CAIFSMState* GetParent() const { return m_pParent; }
    int GetNumOfChildren() const;
    // The states of the subtree, this one included.
    int GetNumOfNodes() const;

    // Links the child (and its subtree, which takes this state's entity) after `after` when that
    // is a child of this state, else at the end; it leaves its former parent first. A null
    // child, this state itself, one of its ancestors or a machine's root is refused.
    void InsertChild(CAIFSMState* child, CAIFSMState* after);
    void AddChild(CAIFSMState* child) { InsertChild(child, m_pLastChild); }
    // Unlinks a direct child; the child is returned either way.
    CAIFSMState* RemoveChild(CAIFSMState* child);
    // Leaves the parent, then unlinks every direct child (host-made ones are deleted).
    void Clear();

    // A pinned state is not freed: unlinked meanwhile, a script-made one keeps its script object
    // until the last Unpin, and a host-made one cleared meanwhile is deleted by the last Unpin.
    void Pin();
    void Unpin();

    CAIFSMState* GetActiveChild() const { return m_pActiveChild; }
    void SetActiveChild(CAIFSMState* child) { m_pActiveChild = child; }

    // The machine's root when this is one.
    virtual CAIFSMState_Root* AsRoot() { return nullptr; }
    // Whether `state` is this state or below it.
    bool Contains(const CAIFSMState* state) const;

  protected:
    // Linking and pinning take hold of a script-made state; it is let go once it is neither linked
    // nor pinned (no-ops for host-made states).
    virtual void HoldLink() {}
    virtual void ReleaseLink() {}
    virtual void HoldPin() {}
    virtual void ReleasePin() {}
    bool IsPinned() const { return m_iPins > 0; }
    // Whether Clear deletes the state (states made by scripts belong to Lua).
    virtual bool IsHostOwned() const { return true; }

  private:
    // Link surgery only.
    void Unlink(CAIFSMState* child);
    // The root at the top of this state's tree, or null.
    CAIFSMState_Root* FindRoot();

    CAIFSMState* m_pFirstChild = nullptr;
    CAIFSMState* m_pNext = nullptr;
    CAIFSMState* m_pPrevious = nullptr;
    CAIFSMState* m_pParent = nullptr;
    CAIFSMState* m_pLastChild = nullptr;
    CAIFSMState* m_pActiveChild = nullptr;
    CEntityController m_Controller;
    int m_iPins = 0;
    bool m_bDeleteWhenUnpinned = false; // a host-made state cleared while pinned
};
