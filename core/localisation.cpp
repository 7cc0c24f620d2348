#include "core/localisation.h"

#include "core/debug_log.h"
#include "core/file_functions.h"
#include "core/name_atom.h"
#include "core/xml.h"
#include "core/xml_cache.h"

#include <unordered_set>

std::string g_LocalisationSwitch;

CLocalisation::CLocalisation()
{
    Load();
}

bool CLocalisation::ReadDocument(enXml& document)
{
    // Read before the pack opens: a loose file that cannot be read has no copy to give way to.
    CXmlCache::tAsk ask;
    ask.m_sWithout = "the texts are shown untranslated";
    CXmlCache::tOrigin origin;
    const enXml* tree = CXmlCache::Instance()->Load(MakeFullPath("Localisation.xml"), ask, origin);
    if (!tree)
        return false;
    document.CopyFrom(*tree);
    return true;
}

bool CLocalisation::Load()
{
    enXml document;
    if (!ReadDocument(document))
        return false; // the cache has logged why
    LoadFromTree(document);
    return true;
}

void CLocalisation::LoadFromTree(const enXml& root)
{
    CDebugLog* log = CDebugLog::Instance();
    if (!root.m_Name.Matches(CNameAtom("Localisation")))
    {
        log->Print(1, "Warning: Localisation.xml was not loaded -- root must be named\"Localisation\".");
        return;
    }
    const CNameAtom translator("Translator");
    const CNameAtom stringName("String");
    const CNameAtom localStringName("LocalString");

    std::unordered_set<std::string> keys;
    for (const tEntry& e : m_Entries)
        keys.insert(e.m_Key);

    for (const enXml* child = root.GetFirstChild(); child; child = child->GetNextSibling())
    {
        if (!child->m_Name.Matches(translator))
        {
            log->Print(1, "Warning: Localisation.xml\\Localisation contains wrong tag: \"%s\".",
                       child->m_Name.c_str());
            continue;
        }
        tEntry entry;
        if (!child->GetStringAttribute(stringName, entry.m_Key))
        {
            log->Print(1, "Warning: Localisation.xml\\Localisation\\Translator has no \"String\" attribute.");
            continue;
        }
        if (!child->GetStringAttribute(localStringName, entry.m_Translation))
        {
            log->Print(
                1, "Warning: Localisation.xml\\Localisation\\Translator has no \"LocalString\" attribute.");
            continue;
        }
        if (!keys.insert(entry.m_Key).second)
        {
            log->Print(
                1,
                "Warning: Localisation.xml\\Localisation\\Translator has duplicated \"String\" attribute: %s "
                "-- skipping (using first one).",
                entry.m_Key.c_str());
            continue;
        }
        entry.m_Hash = HashString(entry.m_Key);
        m_Entries.push_back(std::move(entry));
    }
}

CLocalisation::tEntry* CLocalisation::FindText(std::string_view key)
{
    const std::uint32_t hash = HashString(std::string(key));
    for (auto it = m_Entries.begin(); it != m_Entries.end(); ++it)
    {
        if (it->m_Hash != hash || it->m_Key != key)
            continue;
        // Move-to-front relinks the node; the entry and its texts stay where they are.
        m_Entries.splice(m_Entries.begin(), m_Entries, it);
        return &*it;
    }
    return nullptr;
}

CLocalisation::tEntry* CLocalisation::Find(const char* key)
{
    return key ? FindText(std::string_view(key)) : nullptr;
}

const char* CLocalisation::Translate(const char* key)
{
    const tEntry* entry = Find(key);
    return entry ? entry->m_Translation.c_str() : key;
}

std::string CLocalisation::TranslateString(const std::string& key)
{
    const tEntry* entry = FindText(key);
    return entry ? entry->m_Translation : key;
}
