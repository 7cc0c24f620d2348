#include "core/name_atom.h"
#include "platform/ascii.h"

#include <algorithm>
#include <cstring>

namespace
{

std::uint32_t Rotl8(std::uint32_t h) { return (h << 8) | (h >> 24); }

} // namespace

std::uint32_t HashString(const std::string& text)
{
    std::uint32_t h = 0;
    for (char c : text)
        h = Rotl8(h) + std::uint32_t(std::int32_t(std::int8_t(c)));
    return h;
}

std::uint32_t CNameAtom::tEntry::ComputeLowerHash() const
{
    std::uint32_t h = 0;
    for (char c : m_Name)
        h = Rotl8(h) + std::uint32_t(std::int32_t(std::int8_t(plat::LowerAscii(c))));
    return h;
}

std::uint32_t CNameAtom::tEntry::GetLowerHash()
{
    if (!(m_LowerHash & 0x80000000u))
        m_LowerHash = ComputeLowerHash() | 0x80000000u;
    return m_LowerHash;
}

CNameAtomTable::CNameAtomTable()
{
    m_pEmpty = new CNameAtom::tEntry{std::string(), 0, 0};
    m_Entries.push_back(m_pEmpty);
}

CNameAtomTable& CNameAtomTable::Get()
{
    static CNameAtomTable* table = new CNameAtomTable; // never freed, see the header
    return *table;
}

CNameAtom::tEntry* CNameAtomTable::Intern(const std::string& text)
{
    const std::uint32_t h = HashString(text);
    for (size_t i = 0; i < m_Entries.size(); ++i)
    {
        CNameAtom::tEntry* e = m_Entries[i];
        if (e->m_Hash != h || e->m_Name != text)
            continue;
        if (i > 0)
            std::swap(m_Entries[i], m_Entries[i - 1]);
        return e;
    }
    auto* e = new CNameAtom::tEntry{text, h, 0};
    m_Entries.push_back(e);
    return e;
}

CNameAtom::CNameAtom() : m_pEntry(CNameAtomTable::Get().EmptyEntry()) {}
CNameAtom::CNameAtom(const char* text) : m_pEntry(CNameAtomTable::Get().Intern(text ? text : "")) {}
CNameAtom::CNameAtom(const std::string& text) : m_pEntry(CNameAtomTable::Get().Intern(text)) {}

bool CNameAtom::Matches(const CNameAtom& other) const
{
    if (m_pEntry == other.m_pEntry)
        return true;
    return m_pEntry->GetLowerHash() == other.m_pEntry->GetLowerHash() &&
           plat::EqualsNoCaseAscii(m_pEntry->m_Name, other.m_pEntry->m_Name);
}

int CNameAtom::CompareText(const CNameAtom& atom, const std::string& text)
{
    const std::string& name = atom.m_pEntry->m_Name;
    if (atom.m_pEntry->m_Hash == HashString(text) && name == text)
        return 0;
    size_t n = std::min(name.size(), text.size());
    int c = n ? std::memcmp(name.data(), text.data(), n) : 0;
    if (c != 0)
        return c;
    if (name.size() != text.size())
        return name.size() < text.size() ? -1 : 1;
    return 1; // equal bytes cannot have different hashes; kept non-zero for safety
}

CNameAtom::tEntry* g_pEmptyNameAtom = CNameAtomTable::Get().EmptyEntry();
CNameAtom g_NameAtomValue("Value");
CNameAtom g_NameAtomName("Name");
