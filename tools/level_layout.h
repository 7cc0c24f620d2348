// One level's grid as the level documents hold it: a 32 by 32 lattice of tile codes and locks,
// the field's origin and its background; read from and written as text XML, with the geometry
// that tells where the field lies on the 640 by 480 screen and places it inside an area.
#pragma once

#include <array>
#include <string>

class enXml;

class CLevelLayout
{
  public:
    static constexpr int kSize = 32;
    // Tile codes of a cell, as the play field keeps them (a document stores the code plus one).
    static constexpr int kPlain = -1;
    static constexpr int kSilver = 0;
    static constexpr int kGold = 1;
    static constexpr int kCard = 2;
    static constexpr int kFirstColourTile = 3;
    static constexpr int kLastColourTile = 6;
    static constexpr int kHole = 7;

    // A rectangle of the 640 by 480 screen, pixels from the top-left corner.
    struct tRect
    {
        float m_fLeft = 0, m_fTop = 0, m_fRight = 0, m_fBottom = 0;
    };
    // Where the play field may lie: right of the HUD column, inside the screen.
    static constexpr tRect kFieldArea{160.0f, 5.0f, 635.0f, 475.0f};
    // The border mesh drawn around the outer cells' edges.
    static constexpr float kBorderWidth = 6.0f;

    CLevelLayout();

    int Code(int r, int c) const { return m_Cells[r * kSize + c].m_iCode; }
    bool Locked(int r, int c) const { return m_Cells[r * kSize + c].m_bLocked; }
    bool IsCell(int r, int c) const { return Code(r, c) != kHole; }
    void Set(int r, int c, int code, bool locked = false);

    // Screen position of the field's centre (the document stores it divided by 0.8).
    float m_fOriginX = 320.0f;
    float m_fOriginY = 240.0f;
    int m_iBackGround = 1;

    int CountCells() const;
    int CountTiles() const;
    int CountTiles(int code) const;
    int CountLocks() const;

    // The screen rectangle the cells cover with the border around them; all zero without cells.
    tRect Bounds() const;
    bool FitsIn(const tRect& area) const;
    // Moves the origin so that the covered rectangle is centred in `area`.
    void CentreIn(const tRect& area);
    // The centre of lattice cell (r, c) on the screen.
    void CellCentre(int r, int c, float& x, float& y) const;

    // Reads a "Level" document; false with `error` set when the root is not a level. Rows and
    // cells map onto the lattice as the play field maps them (file cell k of row i is (31-k, i)).
    bool Read(const enXml& root, std::string& error);
    // The level document as text XML, with `comment` (one line or more) before the root.
    std::string ToXml(const std::string& comment) const;

  private:
    struct tCell
    {
        int m_iCode = kHole;
        bool m_bLocked = false;
    };
    std::array<tCell, kSize * kSize> m_Cells;
};
