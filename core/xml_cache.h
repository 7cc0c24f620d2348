// The XML cache: the only way a document is read from storage. A document name is turned into
// the normalised full path of its compact binary twin (".lbm"), looked for as a loose file
// first and then in the pack file, decoded once and kept for the run, so every reader of a
// shared description file gets the same parsed tree. Readers must not change a cached tree
// (enXml::LoadFromFile hands out copies).
//
// A reader may bring a check that a decoded tree must pass (a scene must name an entity): a
// loose tree that fails it gives way to the pack's copy when that one passes. The cache says
// where each tree came from and why a place looked at was passed over, so a reader words its
// messages from the cache's own choice.
//
// Dropping a document (after it is saved again) never frees its tree: readers may still hold
// it, so the old tree is retired and lives until exit.
#pragma once

#include "core/singleton.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class enXml;

class CXmlCache : public tmSingleton<CXmlCache>
{
  public:
    // One place a document is looked for: whether a copy is there, and why it would not do, in
    // words that follow the file's name ("is damaged", "could not be read", or the reader's own
    // reason); empty when it was taken, or was not needed.
    struct tCopy
    {
        bool m_bThere = false;
        std::string m_sRefused;
    };
    enum class eFrom
    {
        Nowhere, // neither place gave a tree
        Loose,
        Pack,
    };
    // Where a document's tree came from, and what each place held.
    struct tOrigin
    {
        eFrom m_From = eFrom::Nowhere;
        tCopy m_Loose, m_Pack;
        // Whether the tree passed the reader's check: false when neither place had one that
        // does, and the tree loaded is the best there was (the loose one before the pack's).
        bool Passed() const
        {
            return m_From == eFrom::Loose   ? m_Loose.m_sRefused.empty()
                   : m_From == eFrom::Pack ? m_Pack.m_sRefused.empty()
                                           : false;
        }
    };
    // What a reader asks of a decoded tree: empty when it will do, else why not ("names no
    // entity").
    using Check = std::function<std::string(const enXml& tree)>;

    struct tEntry
    {
        std::string m_Path; // normalised full path of the .lbm file
        std::unique_ptr<enXml> m_pTree;
        tOrigin m_Origin;
    };

    CXmlCache();
    ~CXmlCache();

    // The cached tree of the document, loaded on first request; null when it is in neither
    // place (logged). The cache keeps ownership.
    const enXml* Load(const std::string& path);
    // The same with the reader's check, and where the tree came from in `origin`. The check is
    // applied when the document is read; later loads give the tree then chosen and its origin.
    const enXml* Load(const std::string& path, const Check& check, tOrigin& origin);
    // Whether the document is there to be loaded (cached, loose or in the pack), without reading
    // it and without a log line: for documents that are optional by design.
    bool Exists(const std::string& path) const;
    // Forgets the document so the next Load reads it again; its tree stays valid for readers
    // holding it. Nothing happens when it is not cached.
    void Remove(const std::string& path);
    // Forgets every document as Remove does (their trees stay valid for readers holding them),
    // and which loose files were said to be given up: for a program whose folder changed.
    void RemoveAll();

    // The cache key of a document name: false for names under three characters.
    static bool MakeKey(const std::string& path, std::string& normalised, std::uint32_t& key);

  private:
    // The entry cached under the key, or null.
    const tEntry* Cached(const std::string& normalised, std::uint32_t key) const;
    // The loose file's tree, or null with `copy` saying whether it is there and why not.
    static std::unique_ptr<enXml> LoadLoose(const std::string& normalised, tCopy& copy);
    static std::unique_ptr<enXml> LoadPacked(const std::string& normalised, tCopy& copy);

    std::multimap<std::uint32_t, tEntry> m_Entries;
    std::vector<std::unique_ptr<enXml>> m_Retired;
    std::set<std::string> m_RefusedLoose; // loose files already logged as given up for the pack's copy
};
