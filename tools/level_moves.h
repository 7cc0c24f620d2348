// How many moves a level's field offers the player, and how often play leaves it without one.
// A ball under a tile can neither be swapped nor join a line, a locked ball joins lines but cannot
// be swapped, and a ray between two locks keeps its cells empty: with few colours and an open
// field the player always has a move, with many colours and a field cut into short pieces the
// play field soon finds none and starts the level again.
//
// The field here follows the play field's rules in short: new balls take colours that join no
// three balls of one colour (tiles aside), a line of three or more along a lattice row or column
// goes (a locked ball in it loses its lock instead), each ball that goes hits the tiles of its
// four neighbours, the balls fall towards (31, 31) (the next row first, then the next column),
// and rays form between the locks left. Counter balls, field bonuses and the HUD bonuses are
// left out. Everything is drawn from a fixed seed, so the same layout always gets the same
// figures.
#pragma once

#include "tools/level_layout.h"

#include <array>
#include <limits>
#include <random>
#include <vector>

class CLevelMoves
{
  public:
    static constexpr int N = CLevelLayout::kSize;
    using tMask = std::array<std::array<bool, N>, N>;

    // The cells the rays between the locks would cover, as the field joins them: two locks in
    // one lattice row or column, with cells between and no lock or hole among them.
    static tMask RayCells(const CLevelLayout& layout);

    // Three cells in a row along a lattice row or column where balls can line up (no tile, no
    // ray): where a line can form at the start.
    static int CountWindows(const CLevelLayout& layout);

    // The mean number of moves (two neighbouring balls whose exchange makes a line of three)
    // over `fills` fills of the field in `colours` colours.
    static float Average(const CLevelLayout& layout, int colours, int fills = 48, unsigned seed = 1);

    struct tPlay
    {
        int m_iMoves = 0;
        int m_iStuck = 0; // fields left without a move; the level then starts again
    };
    // Plays the field `runs` times for `moves` moves, each drawn among the moves the field offers,
    // or until it has been left without a move `stuckToStop` times.
    static tPlay Play(const CLevelLayout& layout, int colours, int runs, int moves, unsigned seed = 1,
                      int stuckToStop = std::numeric_limits<int>::max());

    // Whether play seldom leaves the field without a move: at most two fields without a move in
    // four hundred moves.
    static bool KeepsMoves(const CLevelLayout& layout, int colours);

  private:
    // The field on a grid with a border of two cells that are no cells, so that neighbours and
    // runs need no bounds checks: cell (r, c) at (r + 2) * P + c + 2.
    static constexpr int P = N + 4;
    static int At(int r, int c) { return (r + 2) * P + c + 2; }

    CLevelMoves(const CLevelLayout& layout, int colours, unsigned seed);

    void Restart();                // the level's tiles and locks, a full field with a move and no line
    void Refill();                 // every empty cell off the rays gets a ball
    void SyncLines();              // the colours that line up, from the balls, tiles and rays
    int ListMoves();               // the moves the field offers
    bool FindMove(int& a, int& b); // the first move from a cell drawn at random
    bool Exchanged(int a, int b);  // whether exchanging the balls on a and b makes a line
    void MakeMove(int a, int b);
    bool MarkLines(); // marks the balls in lines with a new stamp; whether there is one
    bool Detonate();  // removes the lines; whether there was one
    void Fall();
    void MarkRays();

    bool Swappable(int i) const { return m_Line[i] >= 0 && !m_Locked[i]; }
    bool Lined(int i) const;
    bool GroupOfThree(int i);
    int Draw(int count) { return static_cast<int>(m_Random() % static_cast<unsigned>(count)); }

    const CLevelLayout& m_Layout;
    int m_iColours;
    std::mt19937 m_Random;    // fixed by the standard: the same figures on every machine
    std::vector<int> m_Cells; // every cell that is no hole, in lattice order
    std::vector<int> m_Sweep; // the same from (31, 31) back to (0, 0), the order of the fall
    int m_iRow0 = N, m_iRow1 = -1, m_iColumn0 = N, m_iColumn1 = -1; // the rows and columns used
    std::array<bool, P * P> m_IsCell{};
    std::array<int, P * P> m_Colour{}; // -1: no ball
    std::array<int, P * P> m_Line{};   // the ball's colour where it can line up, else -1
    std::array<int, P * P> m_Code{};
    std::array<bool, P * P> m_Locked{};
    std::array<bool, P * P> m_Ray{};
    std::array<int, P * P> m_Mark{};
    int m_iStamp = 0;
    std::vector<int> m_Stack;
    std::vector<int> m_Candidates;
};
