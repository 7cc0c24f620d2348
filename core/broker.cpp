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

namespace
{

// The names of a node path's pieces (separators '\\' or '/', empty pieces skipped).
void InternPieces(const std::string& path, std::vector<CNameAtom>& pieces)
{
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
            pieces.emplace_back(piece);
        }
        start = end + 1;
    }
}

} // namespace

const CBroker::tParsedPath& CBroker::Parsed(const std::string& text, bool key) const
{
    tParsedPaths& parsedPaths = key ? m_Keys : m_NodePaths;
    auto found = parsedPaths.find(text);
    if (found != parsedPaths.end())
        return found->second;
    if (parsedPaths.size() >= kMaxParsedPaths)
        parsedPaths.clear();
    tParsedPath parsed;
    if (!key)
    {
        parsed.split = true;
        InternPieces(text, parsed.pieces);
    }
    else
    {
        std::string nodePath, leaf;
        parsed.split = SplitPath(text, nodePath, leaf);
        if (parsed.split)
        {
            InternPieces(nodePath, parsed.pieces);
            parsed.leaf = CNameAtom(leaf);
        }
    }
    return parsedPaths.emplace(text, std::move(parsed)).first->second;
}

enXml* CBroker::Walk(const std::vector<CNameAtom>& pieces, bool create)
{
    enXml* node = this;
    for (const CNameAtom& name : pieces)
    {
        enXml* child = node->FindChild(name);
        if (!child)
        {
            if (!create)
                return nullptr;
            child = node->AddChild(name);
        }
        node = child;
    }
    return node;
}

enXml* CBroker::GetNode(const std::string& path, bool create)
{
    return Walk(Parsed(path, false).pieces, create);
}

enXml* CBroker::FindNode(const std::string& path) const
{
    return const_cast<CBroker*>(this)->GetNode(path, false);
}

enXml* CBroker::LeafParent(const std::string& key, bool create, const CNameAtom*& leaf) const
{
    const tParsedPath& parsed = Parsed(key, true);
    if (!parsed.split)
        return nullptr;
    leaf = &parsed.leaf;
    return const_cast<CBroker*>(this)->Walk(parsed.pieces, create);
}

bool CBroker::GetStringSubParameter(const std::string& key, std::string& value) const
{
    const CNameAtom* leaf = nullptr;
    const enXml* node = LeafParent(key, false, leaf);
    return node && node->GetStringValue(*leaf, value);
}

bool CBroker::GetFloatSubParameter(const std::string& key, float& value) const
{
    const CNameAtom* leaf = nullptr;
    const enXml* node = LeafParent(key, false, leaf);
    return node && node->GetFloatValue(*leaf, value);
}

bool CBroker::GetIntSubParameter(const std::string& key, int& value) const
{
    const CNameAtom* leaf = nullptr;
    const enXml* node = LeafParent(key, false, leaf);
    return node && node->GetIntValue(*leaf, value);
}

bool CBroker::GetBoolSubParameter(const std::string& key, bool& value) const
{
    const CNameAtom* leaf = nullptr;
    const enXml* node = LeafParent(key, false, leaf);
    return node && node->GetBoolValue(*leaf, value);
}

bool CBroker::SetStringSubParameter(const std::string& key, const std::string& value)
{
    const CNameAtom* leaf = nullptr;
    enXml* node = LeafParent(key, true, leaf);
    if (!node)
        return false;
    node->SetStringValue(*leaf, value);
    return true;
}

bool CBroker::SetFloatSubParameter(const std::string& key, float value)
{
    const CNameAtom* leaf = nullptr;
    enXml* node = LeafParent(key, true, leaf);
    if (!node)
        return false;
    node->SetFloatValue(*leaf, value);
    return true;
}

bool CBroker::SetIntSubParameter(const std::string& key, int value)
{
    const CNameAtom* leaf = nullptr;
    enXml* node = LeafParent(key, true, leaf);
    if (!node)
        return false;
    node->SetIntValue(*leaf, value);
    return true;
}

bool CBroker::SetBoolSubParameter(const std::string& key, bool value)
{
    const CNameAtom* leaf = nullptr;
    enXml* node = LeafParent(key, true, leaf);
    if (!node)
        return false;
    node->SetBoolValue(*leaf, value);
    return true;
}

bool CBroker::AddIntSubParameter(const std::string& key, int delta)
{
    const CNameAtom* leaf = nullptr;
    enXml* node = LeafParent(key, true, leaf);
    if (!node)
        return false;
    const CNameAtom name = *leaf;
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
