// The XML cache: the only way a document is read from storage. A document name is turned into
// the normalised full path of its compact binary twin (".lbm"), looked for as a loose file
// first and then in the pack file, decoded once and kept for the run, so every reader of a
// shared description file gets the same parsed tree. Readers must not change a cached tree
// (enXml::LoadFromFile hands out copies).
//
// A reader may bring a check that a decoded tree must pass (a scene must name an entity): a
// loose tree that fails it gives way to the pack's copy when that one passes. The check holds
// for every load that brings it, also when a load without it read the document first. The cache
// says where each tree came from and why a place looked at was passed over.
//
// A reader may also hold a document to the least it reads from it (a font list must name a
// font): a tree that holds none of that is damaged as one that does not decode is ("it names no
// font"), said so and never used; the pack's copy stands in for a loose one, and with no good
// copy anywhere the document is as one that cannot be read.
//
// A copy that is there but could not be read or does not decode, and a loose one that fails the
// check and gives way to the pack's copy, is said once a run on standard error and in the log,
// with what is used in its place: "<file> is damaged (<why>); the copy in the data file <pack> is
// used instead", or what the program does without the document, as its reader words it. Two
// kinds of document are left to their readers to say: one the game cannot do without, whose
// failure ends the run with the application's fatal message naming each place and why
// (LoadNeeded), and the program's own saves in the per-user folder, which their readers set
// aside and say so.
//
// Dropping a document (after it is saved again) never frees its tree: readers may still hold
// it, so the old tree is retired and lives until exit.
#pragma once

#include "core/singleton.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class enXml;

class CXmlCache : public tmSingleton<CXmlCache>
{
  public:
    // One place a document is looked for: whether a copy is there, and why it would not do, in
    // words that follow the file's name ("is damaged (its checksum does not match its
    // contents)", "could not be read (Permission denied)", or the reader's own reason); empty when
    // it was taken, or was not needed.
    struct tCopy
    {
        bool m_bThere = false;
        std::string m_sRefused;
        bool m_bDamaged = false; // there, but could not be read, did not decode or holds nothing the reader needs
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
    // What a reader asks of a load besides the document's name.
    struct tAsk
    {
        Check m_Check; // none: any tree that decodes will do
        // The least the reader needs of a tree: empty when it holds that, else what it lacks, the
        // words in the brackets of "is damaged (it names no font)". A tree below it is damaged.
        Check m_Least;
        // What the program does without the document, said after the places that failed when
        // none gave a tree ("the texts are shown untranslated"). Empty: the reader says the
        // failure itself (it ends the run naming the places, see Places).
        std::string m_sWithout = "it is not used";
    };
    // Gets the sentence that says which needed document failed and why.
    using FailureHandler = std::function<void(const std::string& message)>;

    struct tEntry
    {
        std::string m_Path; // normalised full path of the .lbm file
        std::unique_ptr<enXml> m_pTree;
        tOrigin m_Origin;
        bool m_bChecked = false; // the tree passed a reader's checks, or was chosen with them
    };

    CXmlCache();
    ~CXmlCache();

    // The cached tree of the document, loaded on first request; null when it is in neither
    // place (logged). The cache keeps ownership.
    const enXml* Load(const std::string& path);
    // The same with what the reader asks, and where the tree came from in `origin`. A cached
    // tree that fails the check (read first by a load without it) is chosen again with it.
    const enXml* Load(const std::string& path, const tAsk& ask, tOrigin& origin);
    const enXml* Load(const std::string& path, const tAsk& ask);
    // A document the game cannot do without (`what` names it in the message: "the font list"),
    // held to the least its reader needs (`least`, as tAsk's): when no place gives a tree that
    // holds it, the failure handler gets "The font list Fonts\AllFonts.lbm cannot be
    // loaded:\n<places>." (and the log); without a handler it is said as any other.
    const enXml* LoadNeeded(const std::string& path, const std::string& what, const Check& least = {});
    // Where a needed document's failure is said (the application ends the run on its fatal
    // message); none: on standard error and in the log, as any other.
    void SetNeededFailureHandler(FailureHandler handler);

    // Whether the document is there to be loaded (cached, loose or in the pack), without reading
    // it and without a log line: for documents that are optional by design.
    bool Exists(const std::string& path) const;
    // Forgets the document so the next Load reads it again; its tree stays valid for readers
    // holding it. Nothing happens when it is not cached.
    void Remove(const std::string& path);
    // Forgets every document as Remove does (their trees stay valid for readers holding them):
    // for a program whose folder changed.
    void RemoveAll();

    // The cache key of a document name: false for names under three characters.
    static bool MakeKey(const std::string& path, std::string& normalised, std::uint32_t& key);

    // Words for messages about a document `path` (as a reader names it): the host path of its
    // loose file ("/games/zephon/Scenes/Game.lbm") and its name in the pack ("Scenes\Game.lbm").
    static std::string LooseName(const std::string& path);
    static std::string PackedName(const std::string& path);
    // What is wrong in each place the document was looked for, as `origin` tells: each copy that
    // is there named with why it would not do, or that it is nowhere. Lines break where a clause
    // ends: a box shows each line whole, and a line with two paths would run off the screen.
    static std::string Places(const std::string& path, const tOrigin& origin);

  private:
    // The entry cached under the key, or null.
    tEntry* Cached(const std::string& normalised, std::uint32_t key);
    const tEntry* Cached(const std::string& normalised, std::uint32_t key) const;
    // Reads the document from its places as `ask` asks, into `origin`; null when neither gave a tree.
    std::unique_ptr<enXml> Choose(const std::string& normalised, const tAsk& ask, tOrigin& origin) const;
    // The loose file's tree, or null with `copy` saying whether it is there and why not.
    static std::unique_ptr<enXml> LoadLoose(const std::string& normalised, tCopy& copy);
    static std::unique_ptr<enXml> LoadPacked(const std::string& normalised, tCopy& copy);
    // Drops a tree below the least the reader needs, `copy` saying it is damaged and why.
    static void HoldToLeast(std::unique_ptr<enXml>& tree, const tAsk& ask, tCopy& copy);
    // Says once a run what was wrong with the places of the document and what is used instead.
    static void SayRefused(const std::string& path, const std::string& normalised, const tAsk& ask,
                           const tOrigin& origin);

    std::multimap<std::uint32_t, tEntry> m_Entries;
    std::vector<std::unique_ptr<enXml>> m_Retired;
    FailureHandler m_NeededFailure;
};
