#include "core/broker.h"

#include "platform/numconv.h"

#include <climits>
#include <cstdint>

CBroker::CBroker() : enXml(CNameAtom("Broker")) {}

CBroker::~CBroker() = default;

CBroker* GetBroker()
{
    return CBroker::Instance();
}

bool CBroker::SplitPath(const std::string& key, std::string& nodePath, std::string& leaf)
{
    if (key.empty())
        return false;
    const size_t sep = key.find_last_of("\\/");
    if (sep == std::string::npos)
    {
        nodePath.clear();
        leaf = key;
        return true;
    }
    if (sep == 0 || sep == key.size() - 1)
        return false;
    nodePath = key.substr(0, sep);
    leaf = key.substr(sep + 1);
    return true;
}

enXml* CBroker::GetNode(const std::string& path, bool create)
{
    // Walked piece by piece in place (empty pieces skipped): the cursor and the controls ask
    // the broker for their keys every tick.
    enXml* node = this;
    std::string piece;
    std::size_t start = 0;
    while (start < path.size())
    {
        std::size_t end = path.find_first_of("\\/", start);
        if (end == std::string::npos)
            end = path.size();
        if (end > start)
        {
            piece.assign(path, start, end - start);
            const CNameAtom name(piece);
            enXml* child = node->FindChild(name);
            if (!child)
            {
                if (!create)
                    return nullptr;
                child = node->AddChild(name);
            }
            node = child;
        }
        start = end + 1;
    }
    return node;
}

enXml* CBroker::FindNode(const std::string& path) const
{
    return const_cast<CBroker*>(this)->GetNode(path, false);
}

enXml* CBroker::LeafParent(const std::string& key, bool create, std::string& leaf) const
{
    std::string nodePath;
    if (!SplitPath(key, nodePath, leaf))
        return nullptr;
    return const_cast<CBroker*>(this)->GetNode(nodePath, create);
}

bool CBroker::GetStringSubParameter(const std::string& key, std::string& value) const
{
    std::string leaf;
    const enXml* node = LeafParent(key, false, leaf);
    return node && node->GetStringValue(CNameAtom(leaf), value);
}

bool CBroker::GetFloatSubParameter(const std::string& key, float& value) const
{
    std::string leaf;
    const enXml* node = LeafParent(key, false, leaf);
    return node && node->GetFloatValue(CNameAtom(leaf), value);
}

bool CBroker::GetIntSubParameter(const std::string& key, int& value) const
{
    std::string leaf;
    const enXml* node = LeafParent(key, false, leaf);
    return node && node->GetIntValue(CNameAtom(leaf), value);
}

bool CBroker::GetBoolSubParameter(const std::string& key, bool& value) const
{
    std::string leaf;
    const enXml* node = LeafParent(key, false, leaf);
    return node && node->GetBoolValue(CNameAtom(leaf), value);
}

bool CBroker::SetStringSubParameter(const std::string& key, const std::string& value)
{
    std::string leaf;
    enXml* node = LeafParent(key, true, leaf);
    if (!node)
        return false;
    node->SetStringValue(CNameAtom(leaf), value);
    return true;
}

bool CBroker::SetFloatSubParameter(const std::string& key, float value)
{
    std::string leaf;
    enXml* node = LeafParent(key, true, leaf);
    if (!node)
        return false;
    node->SetFloatValue(CNameAtom(leaf), value);
    return true;
}

bool CBroker::SetIntSubParameter(const std::string& key, int value)
{
    std::string leaf;
    enXml* node = LeafParent(key, true, leaf);
    if (!node)
        return false;
    node->SetIntValue(CNameAtom(leaf), value);
    return true;
}

bool CBroker::SetBoolSubParameter(const std::string& key, bool value)
{
    std::string leaf;
    enXml* node = LeafParent(key, true, leaf);
    if (!node)
        return false;
    node->SetBoolValue(CNameAtom(leaf), value);
    return true;
}

bool CBroker::AddIntSubParameter(const std::string& key, int delta)
{
    std::string leaf;
    enXml* node = LeafParent(key, true, leaf);
    if (!node)
        return false;
    const CNameAtom name(leaf);
    enXml* element = node->FindChild(name);
    if (!element)
        element = node->AddChild(name);
    int current = 0;
    element->GetIntAttribute(g_NameAtomValue, current);
    std::int64_t sum = std::int64_t(current) + delta;
    if (sum > INT_MAX)
        sum = INT_MAX;
    if (sum < INT_MIN)
        sum = INT_MIN;
    element->SetIntAttribute(g_NameAtomValue, int(sum));
    return true;
}
