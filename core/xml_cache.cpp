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

enXml* CXmlCache::LoadLoose(const std::string& normalised, bool& present)
{
    present = PathExists(normalised);
    if (!present)
        return nullptr;
    std::vector<std::uint8_t> bytes;
    if (!ReadWholeFile(normalised, bytes))
        return nullptr;
    return CXmlBmlConverter::BmlToXml(bytes.data(), bytes.size());
}

enXml* CXmlCache::LoadPacked(const std::string& normalised)
{
    std::vector<std::uint8_t> bytes;
    if (!CGroupFile::Instance()->ReadFile(normalised, bytes) || bytes.empty())
        return nullptr;
    return CXmlBmlConverter::BmlToXml(bytes.data(), bytes.size());
}

const enXml* CXmlCache::Cached(const std::string& normalised, std::uint32_t key) const
{
    for (auto [it, end] = m_Entries.equal_range(key); it != end; ++it)
        if (it->second.m_Path == normalised)
            return it->second.m_pTree.get();
    return nullptr;
}

const enXml* CXmlCache::Load(const std::string& path)
{
    std::string normalised;
    std::uint32_t key;
    if (!MakeKey(path, normalised, key))
        return nullptr;
    if (const enXml* cached = Cached(normalised, key))
        return cached;

    CDebugLog::Instance()->Print(4, "XML Cache miss with %s", normalised.c_str());
    // A loose file overrides the pack; one that does not decode falls back to the pack's copy,
    // said once per file, so an edit that broke it does not go unnoticed.
    bool loosePresent = false;
    std::unique_ptr<enXml> tree(LoadLoose(normalised, loosePresent));
    if (!tree)
    {
        tree.reset(LoadPacked(normalised));
        if (tree && loosePresent && m_RefusedLoose.insert(normalised).second)
            CDebugLog::Instance()->Print(1, "Error: the loose file \"%s\" could not be decoded; the pack's copy is used.",
                                         normalised.c_str());
    }
    if (!tree)
    {
        CDebugLog::Instance()->Print(1, "Failed to load XML: %s", path.c_str());
        return nullptr;
    }
    tree->SetFileName(normalised);
    const enXml* result = tree.get();
    m_Entries.emplace(key, tEntry{normalised, std::move(tree)});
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

bool CXmlCache::LooseRefused(const std::string& path) const
{
    std::string normalised;
    std::uint32_t key;
    return MakeKey(path, normalised, key) && m_RefusedLoose.count(normalised) != 0;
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
