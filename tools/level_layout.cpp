#include "tools/level_layout.h"

#include "core/xml.h"
#include "game/field/field_lattice.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <strings.h>

namespace
{

// The half extent of one cell: a square of side 25.6 turned by 45 degrees reaches 12.8 * sqrt(2)
// from its centre along x and y.
constexpr float kHalfCell = field_lattice::kHalfPitch * 1.41421356f;
// The documents store the origin in the units of an 800 by 600 screen.
constexpr float kOriginScale = 0.8f;

std::string Number(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(value));
    std::string s = text;
    if (s.size() > 2 && s.compare(s.size() - 2, 2, ".0") == 0)
        s.resize(s.size() - 2);
    return s;
}

} // namespace

CLevelLayout::CLevelLayout() = default;

void CLevelLayout::Set(int r, int c, int code, bool locked)
{
    if (r < 0 || r >= kSize || c < 0 || c >= kSize)
        return;
    m_Cells[r * kSize + c] = tCell{code, locked};
}

int CLevelLayout::CountCells() const
{
    return static_cast<int>(std::count_if(m_Cells.begin(), m_Cells.end(), [](const tCell& cell) { return cell.m_iCode != kHole; }));
}

int CLevelLayout::CountTiles() const
{
    return static_cast<int>(std::count_if(m_Cells.begin(), m_Cells.end(),
                                          [](const tCell& cell) { return cell.m_iCode >= kSilver && cell.m_iCode <= kLastColourTile; }));
}

int CLevelLayout::CountTiles(int code) const
{
    return static_cast<int>(std::count_if(m_Cells.begin(), m_Cells.end(), [code](const tCell& cell) { return cell.m_iCode == code; }));
}

int CLevelLayout::CountLocks() const
{
    return static_cast<int>(
        std::count_if(m_Cells.begin(), m_Cells.end(), [](const tCell& cell) { return cell.m_iCode != kHole && cell.m_bLocked; }));
}

void CLevelLayout::CellCentre(int r, int c, float& x, float& y) const
{
    field_lattice::CellCentre(r, c, m_fOriginX, m_fOriginY, x, y);
}

CLevelLayout::tRect CLevelLayout::Bounds() const
{
    bool any = false;
    tRect box;
    for (int r = 0; r < kSize; ++r)
        for (int c = 0; c < kSize; ++c)
        {
            if (!IsCell(r, c))
                continue;
            float x = 0, y = 0;
            CellCentre(r, c, x, y);
            const float reach = kHalfCell + kBorderWidth;
            if (!any)
                box = tRect{x - reach, y - reach, x + reach, y + reach};
            box.m_fLeft = std::min(box.m_fLeft, x - reach);
            box.m_fTop = std::min(box.m_fTop, y - reach);
            box.m_fRight = std::max(box.m_fRight, x + reach);
            box.m_fBottom = std::max(box.m_fBottom, y + reach);
            any = true;
        }
    return box;
}

bool CLevelLayout::FitsIn(const tRect& area) const
{
    if (CountCells() == 0)
        return false;
    const tRect box = Bounds();
    return box.m_fLeft >= area.m_fLeft && box.m_fTop >= area.m_fTop && box.m_fRight <= area.m_fRight &&
           box.m_fBottom <= area.m_fBottom;
}

void CLevelLayout::CentreIn(const tRect& area)
{
    if (CountCells() == 0)
        return;
    const tRect box = Bounds();
    // Whole tenths of an 800 by 600 unit, so the document's number gives back this origin.
    auto snap = [](float v) { return std::round(v / kOriginScale * 10.0f) / 10.0f * kOriginScale; };
    m_fOriginX = snap(m_fOriginX + (area.m_fLeft + area.m_fRight) * 0.5f - (box.m_fLeft + box.m_fRight) * 0.5f);
    m_fOriginY = snap(m_fOriginY + (area.m_fTop + area.m_fBottom) * 0.5f - (box.m_fTop + box.m_fBottom) * 0.5f);
}

bool CLevelLayout::Read(const enXml& root, std::string& error)
{
    if (!root.m_Name.Matches(CNameAtom("Level")))
    {
        error = "the root element is \"" + root.m_Name.GetText() + "\", not \"Level\"";
        return false;
    }
    *this = CLevelLayout();
    root.GetIntAttribute("iBackGround", m_iBackGround);
    plat::Vec3 origin{};
    if (root.GetVector3Attribute("p3Origin", origin))
    {
        m_fOriginX = origin.x * kOriginScale;
        m_fOriginY = origin.y * kOriginScale;
    }
    int i = 0;
    for (const enXml* row = root.GetFirstChild(); row && i < kSize; row = row->GetNextSibling())
    {
        if (!row->m_Name.Matches(CNameAtom("Row")))
            continue;
        int k = 0;
        for (const enXml* cell = row->GetFirstChild(); cell && k < kSize; cell = cell->GetNextSibling())
        {
            if (!cell->m_Name.Matches(CNameAtom("Cell")))
                continue;
            int stored = kHole + 1;
            cell->GetIntAttribute("iColor", stored);
            std::string lock;
            const bool locked = cell->GetStringAttribute("bLocked", lock) && strcasecmp(lock.c_str(), "false") != 0;
            m_Cells[(kSize - 1 - k) * kSize + i] = tCell{stored - 1, locked};
            ++k;
        }
        ++i;
    }
    return true;
}

std::string CLevelLayout::ToXml(const std::string& comment) const
{
    // File row i holds lattice column i, its cell k the lattice row 31 - k; rows and cells past
    // the last real cell are left out (they read as holes).
    int lastRow = -1;
    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize; ++r)
            if (IsCell(r, c))
                lastRow = c;
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- " + comment + " -->\n";
    xml += "<Level iBackGround=\"" + std::to_string(m_iBackGround) + "\" p3Origin=\"" + Number(m_fOriginX / kOriginScale) + "," +
           Number(m_fOriginY / kOriginScale) + ",0\">\n";
    for (int i = 0; i <= lastRow; ++i)
    {
        int lastCell = -1;
        for (int k = 0; k < kSize; ++k)
            if (IsCell(kSize - 1 - k, i))
                lastCell = k;
        xml += "  <Row>";
        for (int k = 0; k <= std::max(lastCell, 0); ++k)
        {
            const tCell& cell = m_Cells[(kSize - 1 - k) * kSize + i];
            if (cell.m_iCode == kHole)
                xml += "<Cell/>";
            else
                xml += "<Cell iColor=\"" + std::to_string(cell.m_iCode + 1) + "\"" + (cell.m_bLocked ? " bLocked=\"true\"" : "") + "/>";
        }
        xml += "</Row>\n";
    }
    return xml + "</Level>\n";
}
