#include "core/xml_cache.h"

#include "core/debug_log.h"
#include "core/file_functions.h"
#include "core/group_file.h"
#include "core/name_atom.h"
#include "core/xml.h"
#include "core/xml_bml_converter.h"


CXmlCache::CXmlCache() = default;
CXmlCache::~CXmlCache() = default;

bool CXmlCache::MakeKey(const std::string& path, std::string& normalised, std::uint32_t& key)
{
    if (path.size() < 3)
        return false;
    normalised = MakeFullPath(path.substr(0, path.size() - 3) + "lbm");
    NormalisePath(normalised);
    key = HashString(normalised);
    return true;
}

std::unique_ptr<enXml> CXmlCache::LoadLoose(const std::string& normalised, tCopy& copy)
{
    copy.m_bThere = PathExists(normalised);
    if (!copy.m_bThere)
        return nullptr;
    std::vector<std::uint8_t> bytes;
    if (!ReadWholeFile(normalised, bytes))
    {
        copy.m_sRefused = "could not be read";
        return nullptr;
    }
    std::unique_ptr<enXml> tree(CXmlBmlConverter::BmlToXml(bytes.data(), bytes.size()));
    if (!tree)
        copy.m_sRefused = "is damaged";
    return tree;
}

std::unique_ptr<enXml> CXmlCache::LoadPacked(const std::string& normalised, tCopy& copy)
{
    if (!copy.m_bThere)
        return nullptr;
    std::vector<std::uint8_t> bytes;
    if (!CGroupFile::Instance()->ReadFile(normalised, bytes))
    {
        copy.m_sRefused = "could not be read";
        return nullptr;
    }
    std::unique_ptr<enXml> tree(bytes.empty() ? nullptr : CXmlBmlConverter::BmlToXml(bytes.data(), bytes.size()));
    if (!tree)
        copy.m_sRefused = "is damaged";
    return tree;
}

const CXmlCache::tEntry* CXmlCache::Cached(const std::string& normalised, std::uint32_t key) const
{
    for (auto [it, end] = m_Entries.equal_range(key); it != end; ++it)
        if (it->second.m_Path == normalised)
            return &it->second;
    return nullptr;
}

const enXml* CXmlCache::Load(const std::string& path)
{
    tOrigin origin;
    return Load(path, nullptr, origin);
}

const enXml* CXmlCache::Load(const std::string& path, const Check& check, tOrigin& origin)
{
    origin = tOrigin{};
    std::string normalised;
    std::uint32_t key;
    if (!MakeKey(path, normalised, key))
        return nullptr;
    if (const tEntry* cached = Cached(normalised, key))
    {
        origin = cached->m_Origin;
        return cached->m_pTree.get();
    }

    CDebugLog::Instance()->Print(4, "XML Cache miss with %s", normalised.c_str());
    // A loose file overrides the pack. One that does not decode, or fails the reader's check,
    // gives way to the pack's copy when that one decodes and passes; a loose tree that fails the
    // check is still loaded when the pack has nothing better.
    origin.m_Pack.m_bThere = CGroupFile::Instance()->FindFile(normalised) != nullptr;
    std::unique_ptr<enXml> tree = LoadLoose(normalised, origin.m_Loose);
    const bool looseDecoded = tree != nullptr;
    if (tree && check)
        origin.m_Loose.m_sRefused = check(*tree);
    if (tree && origin.m_Loose.m_sRefused.empty())
        origin.m_From = eFrom::Loose;
    else
    {
        std::unique_ptr<enXml> packed = LoadPacked(normalised, origin.m_Pack);
        if (packed && check)
            origin.m_Pack.m_sRefused = check(*packed);
        if (packed && (origin.m_Pack.m_sRefused.empty() || !tree))
        {
            tree = std::move(packed);
            origin.m_From = eFrom::Pack;
        }
        else if (tree)
            origin.m_From = eFrom::Loose;
        // Said once per file, so an edit that broke it does not go unnoticed; a tree the reader's
        // check refused is the reader's to word.
        if (origin.m_From == eFrom::Pack && origin.m_Loose.m_bThere && !looseDecoded &&
            m_RefusedLoose.insert(normalised).second)
        {
            const std::string& why = origin.m_Loose.m_sRefused;
            CDebugLog::Instance()->Print(1, "Error: the loose file \"%s\" %s; the pack's copy is used.",
                                         normalised.c_str(), why == "is damaged" ? "could not be decoded" : why.c_str());
        }
    }
    if (!tree)
    {
        CDebugLog::Instance()->Print(1, "Failed to load XML: %s", path.c_str());
        return nullptr;
    }
    tree->SetFileName(normalised);
    const enXml* result = tree.get();
    m_Entries.emplace(key, tEntry{normalised, std::move(tree), origin});
    return result;
}

bool CXmlCache::Exists(const std::string& path) const
{
    std::string normalised;
    std::uint32_t key;
    if (!MakeKey(path, normalised, key))
        return false;
    if (Cached(normalised, key))
        return true;
    std::uint32_t offset = 0, size = 0;
    return PathExists(normalised) || (CGroupFile::Instance()->GetFileLocation(normalised, offset, size) && size > 0);
}

void CXmlCache::Remove(const std::string& path)
{
    std::string normalised;
    std::uint32_t key;
    if (!MakeKey(path, normalised, key))
        return;
    for (auto [it, end] = m_Entries.equal_range(key); it != end; ++it)
    {
        if (it->second.m_Path == normalised)
        {
            m_Retired.push_back(std::move(it->second.m_pTree));
            m_Entries.erase(it);
            return;
        }
    }
}

void CXmlCache::RemoveAll()
{
    for (auto& [key, entry] : m_Entries)
        m_Retired.push_back(std::move(entry.m_pTree));
    m_Entries.clear();
    m_RefusedLoose.clear();
}
