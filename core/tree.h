// The intrusive tree under XML elements, entities and pack-file folders: each node links to its
// first and last child, its siblings and its parent, and owns its children.
#pragma once

template <class T> class tmTree
{
  public:
    tmTree() = default;
    tmTree(const tmTree&) = delete;
    tmTree& operator=(const tmTree&) = delete;

    // Unlinks from the parent, then destroys every child.
    virtual ~tmTree()
    {
        // Unlinked by hand: the T part is already gone, so no call goes through it.
        if (tmTree* parent = m_pParent)
        {
            if (m_pPrevSibling)
                m_pPrevSibling->m_pNextSibling = m_pNextSibling;
            else
                parent->m_pFirstChild = m_pNextSibling;
            if (m_pNextSibling)
                m_pNextSibling->m_pPrevSibling = m_pPrevSibling;
            else
                parent->m_pLastChild = m_pPrevSibling;
        }
        T* child = m_pFirstChild;
        while (child)
        {
            T* next = child->m_pNextSibling;
            child->m_pParent = nullptr; // nothing to unlink from: this list goes away whole
            delete child;
            child = next;
        }
    }

    // Moves `node` (out of its old parent, if any) to the end of this node's children. Refuses
    // a null node, this node itself and any of its ancestors, which would make a cycle.
    bool AppendChild(T* node)
    {
        if (!node || node == Self() || node->IsAncestorOf(Self()))
            return false;
        if (node->m_pParent)
            node->m_pParent->RemoveChild(node);
        node->m_pParent = Self();
        node->m_pPrevSibling = m_pLastChild;
        node->m_pNextSibling = nullptr;
        if (m_pLastChild)
            m_pLastChild->m_pNextSibling = node;
        else
            m_pFirstChild = node;
        m_pLastChild = node;
        return true;
    }

    // Unlinks `node` when it is a child of this node; false and no change otherwise.
    bool RemoveChild(T* node)
    {
        if (!node || node->m_pParent != Self())
            return false;
        if (node->m_pPrevSibling)
            node->m_pPrevSibling->m_pNextSibling = node->m_pNextSibling;
        else
            m_pFirstChild = node->m_pNextSibling;
        if (node->m_pNextSibling)
            node->m_pNextSibling->m_pPrevSibling = node->m_pPrevSibling;
        else
            m_pLastChild = node->m_pPrevSibling;
        node->m_pParent = node->m_pNextSibling = node->m_pPrevSibling = nullptr;
        return true;
    }

    // True when this node lies on `node`'s parent chain (a node is not its own ancestor).
    bool IsAncestorOf(const T* node) const
    {
        for (const T* p = node ? node->m_pParent : nullptr; p; p = p->m_pParent)
            if (p == Self())
                return true;
        return false;
    }

    T* GetFirstChild() const { return m_pFirstChild; }
    T* GetNextSibling() const { return m_pNextSibling; }
    T* GetPrevSibling() const { return m_pPrevSibling; }
    T* GetParent() const { return m_pParent; }
    T* GetLastChild() const { return m_pLastChild; }

    T* m_pFirstChild = nullptr;
    T* m_pNextSibling = nullptr;
    T* m_pPrevSibling = nullptr;
    T* m_pParent = nullptr;
    T* m_pLastChild = nullptr;

  private:
    T* Self() { return static_cast<T*>(this); }
    const T* Self() const { return static_cast<const T*>(this); }
};
