#include "core/xml_cache.h"

#include "core/debug_log.h"
#include "core/file_functions.h"
#include "core/group_file.h"
#include "core/looked_for.h"
#include "core/name_atom.h"
#include "core/user_notice.h"
#include "core/xml.h"
#include "core/xml_bml_converter.h"
#include "platform/ascii.h"
#include "platform/host_paths.h"

namespace
{

// The stored form of a document name ("Z:\Scenes\Game.lbm" for "Scenes\Game.xml"), made absolute
// as the cache makes its keys, in the reader's letter case.
std::string StoredPath(const std::string& path)
{
    return MakeFullPath(path.size() >= 3 ? path.substr(0, path.size() - 3) + "lbm" : path);
}

std::string NormalisedFolder(std::string folder)
{
    NormalisePath(folder);
    if (!folder.empty() && folder.back() != '\\')
        folder += '\\';
    return folder;
}

// Whether the document lies in the per-user folder (when there is one apart from the program's):
// the program's own saves, which their readers set aside and say so themselves.
bool InUserFolder(const std::string& normalised)
{
    const std::string user = NormalisedFolder(GetUserFolder());
    return user != NormalisedFolder(GetExeFolder()) && normalised.rfind(user, 0) == 0;
}

} // namespace

CXmlCache::CXmlCache() = default;
CXmlCache::~CXmlCache() = default;

bool CXmlCache::MakeKey(const std::string& path, std::string& normalised, std::uint32_t& key)
{
    if (path.size() < 3)
        return false;
    normalised = StoredPath(path);
    NormalisePath(normalised);
    key = HashString(normalised);
    return true;
}

std::string CXmlCache::LooseName(const std::string& path)
{
    return plat::HostPathForMessage(StoredPath(path));
}

std::string CXmlCache::PackedName(const std::string& path)
{
    return PackEntryName(StoredPath(path));
}

std::string CXmlCache::Places(const std::string& path, const tOrigin& origin)
{
    std::vector<tRefusedCopy> refused;
    if (origin.m_Loose.m_bThere && !origin.m_Loose.m_sRefused.empty())
        refused.push_back({false, StoredPath(path), origin.m_Loose.m_sRefused});
    if (origin.m_Pack.m_bThere && !origin.m_Pack.m_sRefused.empty())
        refused.push_back({true, StoredPath(path), origin.m_Pack.m_sRefused});
    return WhereLookedFor(StoredPath(path), refused);
}

std::unique_ptr<enXml> CXmlCache::LoadLoose(const std::string& normalised, tCopy& copy)
{
    copy.m_bThere = PathExists(normalised);
    if (!copy.m_bThere)
        return nullptr;
    std::vector<std::uint8_t> bytes;
    std::string why;
    if (!ReadWholeFile(normalised, bytes, nullptr, &why))
    {
        copy.m_sRefused = "could not be read (" + why + ")";
        copy.m_bDamaged = true;
        return nullptr;
    }
    std::unique_ptr<enXml> tree(CXmlBmlConverter::BmlToXml(bytes.data(), bytes.size(), &why));
    if (!tree)
    {
        copy.m_sRefused = "is damaged (" + why + ")";
        copy.m_bDamaged = true;
    }
    return tree;
}

std::unique_ptr<enXml> CXmlCache::LoadPacked(const std::string& normalised, tCopy& copy)
{
    const CGroupFile::tFile* entry = CGroupFile::Instance()->FindFile(normalised);
    copy.m_bThere = entry != nullptr;
    if (!entry)
        return nullptr;
    if (entry->m_Size == 0)
    {
        copy.m_sRefused = "is damaged (it is empty)";
        copy.m_bDamaged = true;
        return nullptr;
    }
    std::vector<std::uint8_t> bytes;
    if (!CGroupFile::Instance()->ReadFile(normalised, bytes))
    {
        copy.m_sRefused = "could not be read (see the debug log)";
        copy.m_bDamaged = true;
        return nullptr;
    }
    std::string why;
    std::unique_ptr<enXml> tree(CXmlBmlConverter::BmlToXml(bytes.data(), bytes.size(), &why));
    if (!tree)
    {
        copy.m_sRefused = "is damaged (" + why + ")";
        copy.m_bDamaged = true;
    }
    return tree;
}

void CXmlCache::HoldToLeast(std::unique_ptr<enXml>& tree, const tAsk& ask, tCopy& copy)
{
    if (!tree || !ask.m_Least)
        return;
    const std::string lacks = ask.m_Least(*tree);
    if (lacks.empty())
        return;
    copy.m_sRefused = "is damaged (" + lacks + ")";
    copy.m_bDamaged = true;
    tree.reset();
}

CXmlCache::tEntry* CXmlCache::Cached(const std::string& normalised, std::uint32_t key)
{
    for (auto [it, end] = m_Entries.equal_range(key); it != end; ++it)
        if (it->second.m_Path == normalised)
            return &it->second;
    return nullptr;
}

const CXmlCache::tEntry* CXmlCache::Cached(const std::string& normalised, std::uint32_t key) const
{
    return const_cast<CXmlCache*>(this)->Cached(normalised, key);
}

std::unique_ptr<enXml> CXmlCache::Choose(const std::string& normalised, const tAsk& ask,
                                         tOrigin& origin) const
{
    // A loose file overrides the pack. One that does not decode, holds less than the least the
    // reader needs, or fails the reader's check, gives way to the pack's copy when that one
    // decodes and passes; a loose tree that fails the check is still loaded when the pack has
    // nothing better, one below the least never is.
    origin = tOrigin{};
    origin.m_Pack.m_bThere = CGroupFile::Instance()->FindFile(normalised) != nullptr;
    std::unique_ptr<enXml> tree = LoadLoose(normalised, origin.m_Loose);
    HoldToLeast(tree, ask, origin.m_Loose);
    if (tree && ask.m_Check)
        origin.m_Loose.m_sRefused = ask.m_Check(*tree);
    if (tree && origin.m_Loose.m_sRefused.empty())
    {
        origin.m_From = eFrom::Loose;
        return tree;
    }
    std::unique_ptr<enXml> packed = LoadPacked(normalised, origin.m_Pack);
    HoldToLeast(packed, ask, origin.m_Pack);
    if (packed && ask.m_Check)
        origin.m_Pack.m_sRefused = ask.m_Check(*packed);
    if (packed && (origin.m_Pack.m_sRefused.empty() || !tree))
    {
        origin.m_From = eFrom::Pack;
        return packed;
    }
    if (tree)
        origin.m_From = eFrom::Loose;
    return tree;
}

void CXmlCache::SayRefused(const std::string& path, const std::string& normalised, const tAsk& ask,
                           const tOrigin& origin)
{
    const tCopy &loose = origin.m_Loose, &packed = origin.m_Pack;
    const bool looseRefused = loose.m_bThere && !loose.m_sRefused.empty();
    const bool packRefused = packed.m_bThere && !packed.m_sRefused.empty();
    // A loose tree the reader's check refused is the reader's matter while it is used all the
    // same; one that gave way to the pack's copy is said, so an edit that broke it is noticed.
    const bool gaveWay = looseRefused && origin.m_From == eFrom::Pack;
    if ((!loose.m_bDamaged && !packed.m_bDamaged && !gaveWay) ||
        (!origin.Passed() && ask.m_sWithout.empty()) || InUserFolder(normalised))
        return;
    std::string subject, text;
    if (looseRefused)
    {
        subject = LooseName(path);
        text = subject + " " + loose.m_sRefused;
        if (packRefused)
            text +=
                ", and its copy in " + CGroupFile::Instance()->NameForMessages() + " " + packed.m_sRefused;
        else if (!packed.m_bThere && CGroupFile::Instance()->IsOpen())
            text += ", and " + CGroupFile::Instance()->NameForMessages() + " holds no copy of it";
    }
    else
    {
        subject = CGroupFile::Instance()->NameForMessages() + ": " + PackedName(path);
        text =
            PackedName(path) + " in " + CGroupFile::Instance()->NameForMessages() + " " + packed.m_sRefused;
    }
    if (origin.m_From == eFrom::Pack)
        text += packRefused
                    ? "; that copy is used as it is"
                    : "; the copy in " + CGroupFile::Instance()->NameForMessages() + " is used instead";
    else if (origin.m_From == eFrom::Loose)
        text += "; it is used as it is";
    else
        text += "; " + ask.m_sWithout;
    SayToUserOnce(subject, text + ".");
}

const enXml* CXmlCache::Load(const std::string& path)
{
    return Load(path, tAsk{});
}

const enXml* CXmlCache::Load(const std::string& path, const tAsk& ask)
{
    tOrigin origin;
    return Load(path, ask, origin);
}

const enXml* CXmlCache::Load(const std::string& path, const tAsk& ask, tOrigin& origin)
{
    origin = tOrigin{};
    std::string normalised;
    std::uint32_t key;
    if (!MakeKey(path, normalised, key))
        return nullptr;
    tEntry* cached = Cached(normalised, key);
    const bool checks = ask.m_Check || ask.m_Least;
    if (cached && checks && !cached->m_bChecked)
    {
        // Read first by a load without the checks: the tree then chosen must pass them too, or
        // the places are looked at again with them.
        cached->m_bChecked = (!ask.m_Least || ask.m_Least(*cached->m_pTree).empty()) &&
                             (!ask.m_Check || ask.m_Check(*cached->m_pTree).empty());
    }
    if (cached && (cached->m_bChecked || !checks))
    {
        origin = cached->m_Origin;
        return cached->m_pTree.get();
    }

    CDebugLog::Instance()->Print(4, "XML Cache miss with %s", normalised.c_str());
    std::unique_ptr<enXml> tree = Choose(normalised, ask, origin);
    SayRefused(path, normalised, ask, origin);
    if (!tree)
    {
        CDebugLog::Instance()->Print(1, "Failed to load XML: %s", path.c_str());
        return nullptr;
    }
    tree->SetFileName(normalised);
    const enXml* result = tree.get();
    if (cached)
    {
        // Readers of the tree chosen without the check may still hold it.
        m_Retired.push_back(std::move(cached->m_pTree));
        *cached = tEntry{normalised, std::move(tree), origin, true};
    }
    else
        m_Entries.emplace(key, tEntry{normalised, std::move(tree), origin, checks});
    return result;
}

const enXml* CXmlCache::LoadNeeded(const std::string& path, const std::string& what, const Check& least)
{
    tAsk ask;
    ask.m_Least = least;
    if (m_NeededFailure)
        ask.m_sWithout.clear(); // said below, by the failure's own message
    tOrigin origin;
    const enXml* tree = Load(path, ask, origin);
    if (!tree && m_NeededFailure)
    {
        const std::string message =
            what + " (" + PackedName(path) + ") cannot be loaded:\n" + Places(path, origin) + ".";
        CDebugLog::Instance()->Print(1, "Error! %s", message.c_str());
        m_NeededFailure(message);
    }
    return tree;
}

void CXmlCache::SetNeededFailureHandler(FailureHandler handler)
{
    m_NeededFailure = std::move(handler);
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
}
