// The current level's grid: 32 by 32 cells in the play field's lattice order, each a tile code
// and a lock, with the field's centre and the background number. Read from a level document,
// whose rows and cells are turned by a quarter onto the lattice.
#pragma once

#include <string>

class enXml;

struct CLevelCell
{
    int iColor = 7;       // tile code: -1 plain, 0 silver, 1 gold, 2 card, 3..6 colour tiles, 7 hole
    bool bLocked = false; // the cell's first ball is locked
};

class CLevel
{
  public:
    static constexpr int kSize = 32;
    static constexpr int kHole = 7; // the tile code of a hole
    // The backgrounds shipped, one a world, numbered from 1; a level's number outside them is
    // taken as the first world's.
    static constexpr int kBackgrounds = 4;

    CLevel() { Reset(); }

    // Every cell a hole and not locked, origin (320, 240), background 1.
    void Reset();
    // Reads "<exe>\Levels\<name>"; false (the grid as it was) when it cannot be read or is
    // refused, and then, when `why` is given, why in words that follow "cannot be played: " (each
    // copy looked at named with what is wrong with it). `quiet` leaves out the log lines (a retry
    // of a load that was logged already).
    bool LoadFile(const std::string& name, bool quiet = false, std::string* why = nullptr);
    // Whether "<exe>\Levels\<name>" is there to be read (loose or in the pack), asked without
    // the log line of a failed load.
    static bool FileExists(const std::string& name);
    // The file a level document of the Levels folder is read from when it is loose: the
    // compact binary twin of "<exe>\Levels\<name>" ("e1l5.xml" is read from "...\e1l5.lbm").
    static std::string StoredPath(const std::string& name);
    // Reads a "Level" document; false, with the grid as it was (logged, and said in `why` when
    // given), for another root name, an origin that is not a finite point, or a level that cannot
    // be played (`Unplayable`). A background number outside the shipped ones is taken as 1
    // (logged).
    bool Load(const enXml* root, bool quiet = false, std::string* why = nullptr);
    // Why a player could never make a move on this grid, or empty when a move can come: no cell
    // at all; no cell on the screen; no two neighbouring cells on the screen whose balls can be
    // swapped (no tile over them, no lock, no ray of the start's locks through them) where the
    // exchange can complete a line of three. Without a move nothing on the field ever changes but
    // by the player's HUD bonuses, which are a stock of the player's and not of the level.
    std::string Unplayable() const;
    // Whether the pointer, which stays on the 640 by 480 screen, can reach the cell's diamond.
    bool OnScreen(int row, int column) const;

    CLevelCell& Cell(int row, int column) { return m_Cells[row * kSize + column]; }
    const CLevelCell& Cell(int row, int column) const { return m_Cells[row * kSize + column]; }

    CLevelCell m_Cells[kSize * kSize];
    float m_fOriginX = 320.0f;
    float m_fOriginY = 240.0f;
    int m_iBackGround = 1;
};
