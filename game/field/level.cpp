// Reading a level document onto the lattice.
#include "game/field/level.h"

#include "core/debug_log.h"
#include "core/group_file.h"
#include "core/xml_cache.h"
#include "core/file_functions.h"
#include "core/name_atom.h"
#include "core/xml.h"

void CLevel::Reset()
{
    for (CLevelCell& cell : m_Cells)
        cell = CLevelCell();
    m_fOriginX = 320.0f;
    m_fOriginY = 240.0f;
    m_iBackGround = 1;
}

bool CLevel::LoadFile(const std::string& name)
{
    enXml document;
    if (!document.LoadFromFile(GetExeFolder() + "Levels\\" + name))
        return false;
    return Load(&document);
}

bool CLevel::FileExists(const std::string& name)
{
    std::string normalised;
    std::uint32_t key = 0;
    if (!CXmlCache::MakeKey(GetExeFolder() + "Levels\\" + name, normalised, key))
        return false;
    return PathExists(normalised) || CGroupFile::Instance()->FindFile(normalised) != nullptr;
}

namespace
{
bool NamedExactly(const enXml* node, const char* name)
{
    return CNameAtom::CompareText(node->m_Name, name) == 0;
}
} // namespace

bool CLevel::Load(const enXml* root)
{
    if (!root || !NamedExactly(root, "Level"))
    {
        CDebugLog::Instance()->Print(1, "Error! CLevel::Load: This is not a level XML. (%s)",
                                     root ? root->GetFileName().c_str() : "");
        return false;
    }
    Reset();
    root->GetIntAttribute("iBackGround", m_iBackGround);
    // The origin is kept in field space, four fifths of the stored one; its depth is not used.
    if (root->FindAttribute("p3Origin"))
    {
        plat::Vec3 origin{320.0f / 0.8f, 240.0f / 0.8f, 0.0f};
        root->GetVector3Attribute("p3Origin", origin);
        m_fOriginX = origin.x * 0.8f;
        m_fOriginY = origin.y * 0.8f;
    }

    // The grid as the file holds it: old[row of the file][cell of the row].
    CLevelCell read[kSize][kSize];
    int rows = 0;
    for (const enXml* row = root->GetFirstChild(); row && rows < kSize; row = row->GetNextSibling())
    {
        if (!NamedExactly(row, "Row"))
        {
            CDebugLog::Instance()->Print(1, "Wrong XML branch name met: \"%s\".\nMust be \"Row\".\nSkipping.",
                                         row->m_Name.c_str());
            continue;
        }
        int cells = 0;
        for (const enXml* cell = row->GetFirstChild(); cell && cells < kSize; cell = cell->GetNextSibling())
        {
            if (!NamedExactly(cell, "Cell"))
            {
                CDebugLog::Instance()->Print(
                    1, "Wrong XML branch name met: \"%s\".\nMust be \"Cell\".\nSkipping.",
                    cell->m_Name.c_str());
                continue;
            }
            CLevelCell& target = read[rows][cells++];
            int code = 0;
            if (cell->GetIntAttribute("iColor", code))
            {
                // Stored as the tile code plus one. A code beyond the known ones would index
                // past the tile tables: the cell stays a hole.
                if (code >= 0 && code <= 8)
                    target.iColor = code - 1;
                else
                    CDebugLog::Instance()->Print(
                        1, "Warning! Level cell with unknown iColor %i is taken as a hole.", code);
            }
            cell->GetBoolAttribute("bLocked", target.bLocked);
        }
        ++rows;
    }
    // Turned by a quarter onto the lattice: file cell k of row i lands on (31 - k, i).
    for (int r = 0; r < kSize; ++r)
        for (int c = 0; c < kSize; ++c)
            Cell(r, c) = read[c][kSize - 1 - r];
    return true;
}
