// The XML cache: the only way a document is read from storage. A document name is turned into
// the normalised full path of its compact binary twin (".lbm"), looked for as a loose file
// first and then in the pack file, decoded once and kept for the run, so every reader of a
// shared description file gets the same parsed tree. Readers must not change a cached tree
// (enXml::LoadFromFile hands out copies).
//
// Dropping a document (after it is saved again) never frees its tree: readers may still hold
// it, so the old tree is retired and lives until exit.
#pragma once

#include "core/singleton.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class enXml;

class CXmlCache : public tmSingleton<CXmlCache>
{
  public:
    struct tEntry
    {
        std::string m_Path; // normalised full path of the .lbm file
        std::unique_ptr<enXml> m_pTree;
    };

    CXmlCache();
    ~CXmlCache();

    // The cached tree of the document, loaded on first request; null when it is in neither
    // place (logged). The cache keeps ownership.
    const enXml* Load(const std::string& path);
    // Whether the document is there to be loaded (cached, loose or in the pack), without reading
    // it and without a log line: for documents that are optional by design.
    bool Exists(const std::string& path) const;
    // Whether the document's loose file did not decode and its pack copy was loaded in its place.
    bool LooseRefused(const std::string& path) const;
    // Forgets the document so the next Load reads it again; its tree stays valid for readers
    // holding it. Nothing happens when it is not cached.
    void Remove(const std::string& path);

    // The cache key of a document name: false for names under three characters.
    static bool MakeKey(const std::string& path, std::string& normalised, std::uint32_t& key);

  private:
    // The tree cached under the key, or null.
    const enXml* Cached(const std::string& normalised, std::uint32_t key) const;
    // Null when the loose file is missing or does not decode; `present` tells which.
    static enXml* LoadLoose(const std::string& normalised, bool& present);
    static enXml* LoadPacked(const std::string& normalised);

    std::multimap<std::uint32_t, tEntry> m_Entries;
    std::vector<std::unique_ptr<enXml>> m_Retired;
    std::set<std::string> m_RefusedLoose; // loose files already reported as not decoding
};
