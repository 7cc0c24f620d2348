// Reading a level document onto the lattice.
#include "game/field/level.h"

#include "core/debug_log.h"
#include "core/group_file.h"
#include "core/xml_cache.h"
#include "core/file_functions.h"
#include "core/name_atom.h"
#include "core/xml.h"
#include "core/xml_bml_converter.h"
#include "game/field/field_lattice.h"
#include "platform/host_paths.h"

#include <cmath>
#include <cstdio>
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

namespace
{

// Why neither place gave a level document, as the XML cache found them: each copy that is there
// is named with what is wrong with it.
std::string NeitherReads(const std::string& loose, const CXmlCache::tOrigin& origin)
{
    const std::string looseWrong = origin.m_Loose.m_bThere ? origin.m_Loose.m_sRefused : std::string();
    const std::string packWrong = origin.m_Pack.m_bThere ? origin.m_Pack.m_sRefused : std::string();
    if (looseWrong.empty() && packWrong.empty())
        return "there is no " + loose + ", and " + CGroupFile::Instance()->NameForMessages() +
               " holds no copy of it";
    if (packWrong.empty())
        return loose + " " + looseWrong + ", and " + CGroupFile::Instance()->NameForMessages() +
               " holds no copy of it";
    if (looseWrong.empty())
        return "its copy in " + CGroupFile::Instance()->NameForMessages() + " " + packWrong;
    return loose + " " + looseWrong + ", and its copy in " + CGroupFile::Instance()->NameForMessages() + " " +
           packWrong;
}

} // namespace

bool CLevel::LoadFile(const std::string& name, bool quiet, std::string* why)
{
    const auto refuse = [why](std::string text)
    {
        if (why)
            *why = std::move(text);
        return false;
    };
    const std::string stored = StoredPath(name);
    // Named as the folder holds it ("e1l5.lbm" for "e1l5.xml"), not as the cache keys it.
    const std::string loose = plat::HostPathForMessage(
        GetExeFolder() + "Levels\\" + (name.size() < 3 ? name : name.substr(0, name.size() - 3) + "lbm"));
    CXmlCache::tOrigin origin;
    CXmlCache::tAsk ask;
    ask.m_sWithout.clear(); // a level that cannot be played is said by its reader, with every copy
    const enXml* document = CXmlCache::Instance()->Load(GetExeFolder() + "Levels\\" + name, ask, origin);
    if (!document)
        return refuse(NeitherReads(loose, origin));
    std::string refused;
    if (Load(document, quiet, &refused))
        return true;
    // What the cache took was the pack's copy: there is no other.
    if (origin.m_From == CXmlCache::eFrom::Pack)
        return refuse((origin.m_Loose.m_bThere
                           ? loose + " " + origin.m_Loose.m_sRefused + ", and its copy in "
                           : std::string("its copy in ")) +
                      CGroupFile::Instance()->NameForMessages() + ": " + refused);
    // A loose level that is refused stands over the pack's copy, which may well be playable.
    const std::string looseRefused = loose + ": " + refused;
    if (!origin.m_Pack.m_bThere)
        return refuse(looseRefused + ", and " + CGroupFile::Instance()->NameForMessages() +
                      " holds no copy of it");
    std::vector<std::uint8_t> bytes;
    if (!CGroupFile::Instance()->ReadFile(stored, bytes) || bytes.empty())
        return refuse(looseRefused + ", and its copy in " + CGroupFile::Instance()->NameForMessages() +
                      " could not be read");
    std::string damage;
    std::unique_ptr<enXml> packed(CXmlBmlConverter::BmlToXml(bytes.data(), bytes.size(), &damage));
    if (!packed)
        return refuse(looseRefused + ", and its copy in " + CGroupFile::Instance()->NameForMessages() +
                      " is damaged (" + damage + ")");
    packed->SetFileName(stored);
    if (!Load(packed.get(), quiet, &refused))
        return refuse(looseRefused + ", and its copy in " + CGroupFile::Instance()->NameForMessages() + ": " +
                      refused);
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

// The picture the player points into, in field units, and how far a cell's diamond reaches from
// its centre along either axis (half its diagonal).
constexpr float kScreenWidth = 640.0f;
constexpr float kScreenHeight = 480.0f;
const float kCellReach = field_lattice::kHalfPitch * std::sqrt(2.0f);
} // namespace

bool CLevel::OnScreen(int row, int column) const
{
    float x = 0.0f, y = 0.0f;
    field_lattice::CellCentre(row, column, m_fOriginX, m_fOriginY, x, y);
    // The diamond |dx| + |dy| <= reach meets the screen where the screen's point nearest to the
    // centre (nearest along each axis on its own) lies inside it.
    const float dx = x < 0.0f ? -x : x > kScreenWidth ? x - kScreenWidth : 0.0f;
    const float dy = y < 0.0f ? -y : y > kScreenHeight ? y - kScreenHeight : 0.0f;
    return dx + dy <= kCellReach;
}

std::string CLevel::Unplayable() const
{
    auto hole = [&](int r, int c) { return Cell(r, c).iColor == kHole; };
    auto locked = [&](int r, int c) { return !hole(r, c) && Cell(r, c).bLocked; };
    bool cells = false, shown = false;
    for (int r = 0; r < kSize; ++r)
        for (int c = 0; c < kSize; ++c)
            if (!hole(r, c))
            {
                cells = true;
                shown = shown || OnScreen(r, c);
            }
    if (!cells)
        return "the level has no playable cell";
    if (!shown)
    {
        char text[160];
        // Said in the document's own units.
        std::snprintf(text, sizeof text,
                      "the level's p3Origin %g,%g puts every cell of the level off the screen",
                      static_cast<double>(m_fOriginX / 0.8f), static_cast<double>(m_fOriginY / 0.8f));
        return text;
    }

    // The cells the start's rays cover: strictly between two locks of one row or column with no
    // lock and no hole between them. They hold no ball until a lock opens, and a lock opens only
    // in a line, which needs a move first.
    bool ray[kSize][kSize] = {};
    for (int r = 0; r < kSize; ++r)
        for (int c = 0; c < kSize; ++c)
        {
            if (!locked(r, c))
                continue;
            for (int axis = 0; axis < 2; ++axis)
            {
                const int dr = axis == 0 ? 0 : 1, dc = axis == 0 ? 1 : 0;
                int far = 1;
                while (r + far * dr < kSize && c + far * dc < kSize && !hole(r + far * dr, c + far * dc) &&
                       !locked(r + far * dr, c + far * dc))
                    ++far;
                if (far > 1 && r + far * dr < kSize && c + far * dc < kSize &&
                    locked(r + far * dr, c + far * dc))
                    for (int k = 1; k < far; ++k)
                        ray[r + k * dr][c + k * dc] = true;
            }
        }
    // A ball stands in a line where no tile covers it (a lock does not break a line); a player
    // swaps a ball that is not locked, on a cell the pointer can reach.
    auto inLine = [&](int r, int c)
    { return r >= 0 && r < kSize && c >= 0 && c < kSize && Cell(r, c).iColor == -1 && !ray[r][c]; };
    auto swappable = [&](int r, int c) { return inLine(r, c) && !locked(r, c) && OnScreen(r, c); };
    // Whether the ball that arrives on (r, c) from (fromR, fromC) can complete a line of three
    // there: two more line cells beside it along a row or a column, the cell it left apart (that
    // cell then holds the other ball, which differs in colour).
    auto completes = [&](int r, int c, int fromR, int fromC)
    {
        for (int axis = 0; axis < 2; ++axis)
        {
            const int dr = axis == 0 ? 0 : 1, dc = axis == 0 ? 1 : 0;
            int run = 1;
            for (int sign : {-1, 1})
                for (int k = 1; k <= 2; ++k)
                {
                    const int rr = r + sign * k * dr, cc = c + sign * k * dc;
                    if ((rr == fromR && cc == fromC) || !inLine(rr, cc))
                        break;
                    ++run;
                }
            if (run >= 3)
                return true;
        }
        return false;
    };
    for (int r = 0; r < kSize; ++r)
        for (int c = 0; c < kSize; ++c)
        {
            if (!swappable(r, c))
                continue;
            for (const auto& [nr, nc] : {std::pair{r + 1, c}, std::pair{r, c + 1}})
                if (swappable(nr, nc) && (completes(nr, nc, r, c) || completes(r, c, nr, nc)))
                    return {};
        }
    return "no ball of the level can ever be moved into a line on the screen";
}

bool CLevel::Load(const enXml* root, bool quiet, std::string* why)
{
    CDebugLog* log = quiet ? nullptr : CDebugLog::Instance();
    const auto refuse = [why](const char* text)
    {
        if (why)
            *why = text;
        return false;
    };
    if (!root || !NamedExactly(root, "Level"))
    {
        if (log)
            log->Print(1, "Error! CLevel::Load: This is not a level XML. (%s)", root ? root->GetFileName().c_str() : "");
        return refuse("it is not a level");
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
        // Every piece stands at the origin plus its offset: one NaN or infinity and none shows.
        if (!std::isfinite(originX) || !std::isfinite(originY))
        {
            if (log)
                log->Print(1, "Error! CLevel::Load: the level's p3Origin is not a finite point; the level is not loaded. (%s)",
                           root->GetFileName().c_str());
            return refuse("the level's p3Origin is not a finite point");
        }
    }
    // The grid as the file holds it: old[row of the file][cell of the row].
    CLevelCell read[kSize][kSize];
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
        }
        ++rows;
    }
    CLevel level;
    level.m_iBackGround = background;
    level.m_fOriginX = originX;
    level.m_fOriginY = originY;
    // Turned by a quarter onto the lattice: file cell k of row i lands on (31 - k, i).
    for (int r = 0; r < kSize; ++r)
        for (int c = 0; c < kSize; ++c)
            level.Cell(r, c) = read[c][kSize - 1 - r];
    // A level on which the player can never make a move would end in "No more moves" again and
    // again until the game is over.
    if (const std::string unplayable = level.Unplayable(); !unplayable.empty())
    {
        if (log)
            log->Print(1, "Error! CLevel::Load: %s; the level is not loaded. (%s)", unplayable.c_str(),
                       root->GetFileName().c_str());
        return refuse(unplayable.c_str());
    }
    *this = level;
    return true;
}
