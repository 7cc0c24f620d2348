// Reading a level document onto the lattice.
#include "game/field/level.h"

#include "core/debug_log.h"
#include "core/group_file.h"
#include "core/xml_cache.h"
#include "core/file_functions.h"
#include "core/name_atom.h"
#include "core/xml.h"
#include "core/xml_bml_converter.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

void CLevel::Reset()
{
    for (CLevelCell& cell : m_Cells)
        cell = CLevelCell();
    m_fOriginX = 320.0f;
    m_fOriginY = 240.0f;
    m_iBackGround = 1;
}

bool CLevel::LoadFile(const std::string& name, bool quiet)
{
    enXml document;
    if (!document.LoadFromFile(GetExeFolder() + "Levels\\" + name))
        return false;
    if (Load(&document, quiet))
        return true;
    // A loose level that is refused stands over the pack's copy, which may well be playable.
    const std::string stored = StoredPath(name);
    if (stored.empty() || !PathExists(stored))
        return false;
    std::vector<std::uint8_t> bytes;
    if (!CGroupFile::Instance()->ReadFile(stored, bytes) || bytes.empty())
        return false;
    std::unique_ptr<enXml> packed(CXmlBmlConverter::BmlToXml(bytes.data(), bytes.size()));
    if (!packed)
        return false;
    packed->SetFileName(stored);
    if (!Load(packed.get(), quiet))
        return false;
    if (!quiet)
        CDebugLog::Instance()->Print(
            1, "Error! CLevel::Load: the loose level %s is refused; the pack's copy is played.",
            stored.c_str());
    return true;
}

std::string CLevel::StoredPath(const std::string& name)
{
    std::string normalised;
    std::uint32_t key = 0;
    if (!CXmlCache::MakeKey(GetExeFolder() + "Levels\\" + name, normalised, key))
        return {};
    return normalised;
}

bool CLevel::FileExists(const std::string& name)
{
    const std::string stored = StoredPath(name);
    return !stored.empty() && (PathExists(stored) || CGroupFile::Instance()->FindFile(stored) != nullptr);
}

namespace
{
bool NamedExactly(const enXml* node, const char* name)
{
    return CNameAtom::CompareText(node->m_Name, name) == 0;
}
} // namespace

bool CLevel::Load(const enXml* root, bool quiet)
{
    CDebugLog* log = quiet ? nullptr : CDebugLog::Instance();
    if (!root || !NamedExactly(root, "Level"))
    {
        if (log)
            log->Print(1, "Error! CLevel::Load: This is not a level XML. (%s)", root ? root->GetFileName().c_str() : "");
        return false;
    }
    // Read aside first: a level that is refused leaves the grid as it was.
    int background = 1;
    if (root->GetIntAttribute("iBackGround", background) && (background < 1 || background > kBackgrounds))
    {
        // Only the shipped backgrounds (and their clouds) exist: another number would show none.
        if (log)
            log->Print(
                1, "Warning! CLevel::Load: the level's iBackGround %i is not one of 1..%i; 1 is used. (%s)",
                background, kBackgrounds, root->GetFileName().c_str());
        background = 1;
    }
    // The origin is kept in field space, four fifths of the stored one; its depth is not used.
    float originX = 320.0f, originY = 240.0f;
    if (root->FindAttribute("p3Origin"))
    {
        plat::Vec3 origin{320.0f / 0.8f, 240.0f / 0.8f, 0.0f};
        root->GetVector3Attribute("p3Origin", origin);
        originX = origin.x * 0.8f;
        originY = origin.y * 0.8f;
        // Every piece stands at the origin plus its offset: one NaN or infinity and none shows,
        // and a field far off the screen shows nothing either (and its coordinates are beyond
        // what the drawing can place).
        if (!std::isfinite(originX) || !std::isfinite(originY))
        {
            if (log)
                log->Print(1, "Error! CLevel::Load: the level's p3Origin is not a finite point; the level is not loaded. (%s)",
                           root->GetFileName().c_str());
            return false;
        }
        if (std::fabs(originX) > kFarOff || std::fabs(originY) > kFarOff)
        {
            if (log)
                log->Print(
                    1,
                    "Error! CLevel::Load: the level's p3Origin %g,%g is far off the screen; the level is not "
                    "loaded. (%s)",
                    static_cast<double>(origin.x), static_cast<double>(origin.y),
                    root->GetFileName().c_str());
            return false;
        }
    }

    // The grid as the file holds it: old[row of the file][cell of the row].
    CLevelCell read[kSize][kSize];
    bool playable = false;
    int rows = 0;
    for (const enXml* row = root->GetFirstChild(); row && rows < kSize; row = row->GetNextSibling())
    {
        if (!NamedExactly(row, "Row"))
        {
            if (log)
                log->Print(1, "Wrong XML branch name met: \"%s\".\nMust be \"Row\".\nSkipping.", row->m_Name.c_str());
            continue;
        }
        int cells = 0;
        for (const enXml* cell = row->GetFirstChild(); cell && cells < kSize; cell = cell->GetNextSibling())
        {
            if (!NamedExactly(cell, "Cell"))
            {
                if (log)
                    log->Print(1, "Wrong XML branch name met: \"%s\".\nMust be \"Cell\".\nSkipping.",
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
                else if (log)
                    log->Print(1, "Warning! Level cell with unknown iColor %i is taken as a hole.", code);
            }
            cell->GetBoolAttribute("bLocked", target.bLocked);
            playable = playable || target.iColor != kHole;
        }
        ++rows;
    }
    // Without a cell there is never a move: the level would end in "No more moves" again and
    // again until the game is over.
    if (!playable)
    {
        if (log)
            log->Print(1, "Error! CLevel::Load: the level has no playable cell; the level is not loaded. (%s)",
                       root->GetFileName().c_str());
        return false;
    }
    Reset();
    m_iBackGround = background;
    m_fOriginX = originX;
    m_fOriginY = originY;
    // Turned by a quarter onto the lattice: file cell k of row i lands on (31 - k, i).
    for (int r = 0; r < kSize; ++r)
        for (int c = 0; c < kSize; ++c)
            Cell(r, c) = read[c][kSize - 1 - r];
    return true;
}
