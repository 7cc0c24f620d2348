// Translation of every text the player sees. The table comes from "Localisation.xml" beside the
// executable (root "Localisation", children "Translator" with the attributes "String", the
// program's text, and "LocalString", the text to show), read once on first use. A text without
// an entry is shown as it is, so an untranslated build needs no table.
#pragma once

#include "core/singleton.h"

#include <cstdint>
#include <list>
#include <string>
#include <string_view>

class enXml;

// Filled by the command line's "/localisation" switch; nothing reads it yet.
extern std::string g_LocalisationSwitch;

class CLocalisation : public tmSingleton<CLocalisation>
{
  public:
    struct tEntry
    {
        std::string m_Key;         // "String"
        std::string m_Translation; // "LocalString"
        std::uint32_t m_Hash = 0;  // HashString(m_Key)
    };

    // Loads the table (Instance creates the one table this way).
    CLocalisation();

    // The translation of `key`, or `key` itself when there is none (null stays null). A
    // translation returned stays valid for the rest of the run.
    const char* Translate(const char* key);
    // The translation of `key`, or `key` itself when there is none.
    std::string TranslateString(const std::string& key);
    // The entry of `key` (exact text, case included), moved to the front of the list; null when
    // there is none.
    tEntry* Find(const char* key);

    // Reads the table from Localisation.xml beside the executable; false (table unchanged) when
    // the document cannot be read.
    bool Load();
    // Appends the entries of a loaded document, in order, checking its registry rules with a
    // warning for each entry skipped. Keys already in the table keep their first translation.
    void LoadFromTree(const enXml& root);

    const std::list<tEntry>& Entries() const { return m_Entries; }

  private:
    tEntry* FindText(std::string_view key);
    // The one read of the document from storage.
    static bool ReadDocument(enXml& document);

    // Entries never move in memory (only their links change), so texts handed out stay valid.
    std::list<tEntry> m_Entries;
};
