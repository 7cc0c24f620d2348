// Interned names. Every name the engine compares often (XML element and attribute names,
// broker path elements, class names) is stored once in a process-wide table and handled as a
// one-pointer handle: equal texts share an entry, so equality is a pointer test, and a
// case-insensitive match is cheap through a folded hash each entry computes once.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The engine's string hash: h = rotate-left(h, 8) + byte, bytes taken as signed.
std::uint32_t HashString(const std::string& text);

class CNameAtom
{
  public:
    struct tEntry
    {
        std::string m_Name;           // the text as first interned, case kept
        std::uint32_t m_Hash = 0;     // HashString(m_Name)
        std::uint32_t m_LowerHash = 0; // case-folded hash | 0x80000000 once computed, else 0

        // The case-folded hash with bit 31 set, computed on first use.
        std::uint32_t GetLowerHash();
        // The case-folded hash of m_Name, without the marker bit.
        std::uint32_t ComputeLowerHash() const;
    };

    // The empty name.
    CNameAtom();
    CNameAtom(const char* text);
    CNameAtom(const std::string& text);
    explicit CNameAtom(tEntry* entry) : m_pEntry(entry) {}

    const std::string& GetText() const { return m_pEntry->m_Name; }
    const char* c_str() const { return m_pEntry->m_Name.c_str(); }
    tEntry* GetEntry() const { return m_pEntry; }

    // Identity: the same table entry, so the same exact text.
    bool operator==(const CNameAtom& other) const { return m_pEntry == other.m_pEntry; }
    bool operator!=(const CNameAtom& other) const { return m_pEntry != other.m_pEntry; }

    // The lookup rule of XML elements and attributes: the same entry, or equal case-folded
    // hashes and texts equal ignoring ASCII case.
    bool Matches(const CNameAtom& other) const;

    // 0 when the atom's text equals `text` exactly (hash, then bytes, then length), else the
    // sign of the first difference.
    static int CompareText(const CNameAtom& atom, const std::string& text);

  private:
    tEntry* m_pEntry;
};

// The table of all interned names. Built on first use (so static initialisers of any module can
// intern) and never destroyed, so names stay valid through every static destructor.
class CNameAtomTable
{
  public:
    static CNameAtomTable& Get();

    // The entry of `text`, created when missing. A hit moves one place towards the front.
    CNameAtom::tEntry* Intern(const std::string& text);
    CNameAtom::tEntry* EmptyEntry() const { return m_pEmpty; }
    // The entries in list order (created with the empty name first; hits move forward).
    const std::vector<CNameAtom::tEntry*>& Entries() const { return m_Entries; }

  private:
    CNameAtomTable();
    CNameAtom::tEntry* m_pEmpty;
    std::vector<CNameAtom::tEntry*> m_Entries;
};

// Well-known names. Static initialisers of other modules must not read these (their own
// initialisation order is unknown); they intern their own handles instead.
extern CNameAtom::tEntry* g_pEmptyNameAtom;
extern CNameAtom g_NameAtomValue; // "Value": the attribute carrying an element's value
extern CNameAtom g_NameAtomName;  // "Name": the root attribute naming a document
