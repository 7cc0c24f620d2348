#include "tools/level_maker.h"

#include "tools/level_moves.h"
#include "tools/level_shapes.h"
#include "tools/level_tile_share.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <random>
#include <utility>

namespace
{

constexpr int N = CLevelLayout::kSize;

// ----- hand-drawn levels -----
// One string per lattice row r, one character per lattice column c: '#' hole, '.' plain cell,
// 'L' locked plain cell, 's' silver, 'g' gold, 'c' card, '3'..'6' colour tiles.
struct tDrawing
{
    const char* m_pszAbout;
    std::vector<const char*> m_Rows;
};

const tDrawing kDrawings[] = {
    // 4
    {"nine by nine cells: gold tiles inside a silver ring, and a card tile at each tip",
     {"c.......c", ".........", "..sssss..", "..sgggs..", "..sgggs..", "..sgggs..", "..sssss..", ".........",
      "c.......c"}},
    // 5
    {"an octagon of ten by ten cells: gold corners in silver brackets around a plain heart, open in the middle of each side, with card tiles there",
     {"##......##", "#...cc...#", "..ss..ss..", "..sg..gs..", ".c......c.", ".c......c.", "..sg..gs..", "..ss..ss..",
      "#...cc...#", "##......##"}},
    // 6
    {"a breather of nine by nine cells: the first colour tiles, broken only by balls of their colour",
     {"....c....", ".........", "..3.s.4..", ".........", "c.s.c.s.c", ".........", "..4.s.3..", ".........",
      "....c...."}},
    // 7
    {"two locked balls at the ends of one row join by a ray that burns the balls between them",
     {"##..c..##", "#L.....L#", ".........", "..sgggs..", "..s.c.s..", "..sgggs..", ".........", "#.c...c.#",
      "##.....##"}},
    // 8
    {"a cross of eleven by eleven cells; counter balls arrive every ten moves",
     {"###.....###", "###..s..###", "###.sgs.###", "...........", "..s..c..s..", ".sg.c.c.gs.", "..s..c..s..",
      "...........", "###.sgs.###", "###..s..###", "###.....###"}},
    // 9
    {"a wide field of eight by fourteen cells and six colours; field bonuses arrive every eight moves",
     {"..............", ".ss..c..c..ss.", ".sg........gs.", "....g4..4g....", "....g4..4g....", ".sg........gs.",
      ".ss..c..c..ss.", ".............."}},
    // 10
    {"a ring of eleven by eleven cells around a hole, with every kind of tile and four locks",
     {"##...L...##", "#..s.c.s..#", "...g...g...", "...........", "...s###s...", "Lc..###..cL", "...s###s...",
      "...........", "...g...g...", "#..s.c.s..#", "##...L...##"}},
};

int CodeOf(char ch)
{
    switch (ch)
    {
    case '.':
    case 'L':
        return CLevelLayout::kPlain;
    case 's':
        return CLevelLayout::kSilver;
    case 'g':
        return CLevelLayout::kGold;
    case 'c':
        return CLevelLayout::kCard;
    case '3':
    case '4':
    case '5':
    case '6':
        return ch - '0';
    default:
        return CLevelLayout::kHole;
    }
}

// Moves the cells so the lattice's first column and last row are used: the shortest document.
CLevelLayout Packed(const CLevelLayout& in)
{
    int minC = N, maxR = -1;
    for (int r = 0; r < N; ++r)
        for (int c = 0; c < N; ++c)
            if (in.IsCell(r, c))
            {
                minC = std::min(minC, c);
                maxR = std::max(maxR, r);
            }
    CLevelLayout out;
    out.m_iBackGround = in.m_iBackGround;
    if (maxR < 0)
        return out;
    const int dr = N - 1 - maxR;
    for (int r = 0; r < N; ++r)
        for (int c = 0; c < N; ++c)
            if (in.IsCell(r, c))
                out.Set(r + dr, c - minC, in.Code(r, c), in.Locked(r, c));
    return out;
}

bool SameCells(const CLevelLayout& a, const CLevelLayout& b)
{
    for (int r = 0; r < N; ++r)
        for (int c = 0; c < N; ++c)
            if (a.Code(r, c) != b.Code(r, c) || a.Locked(r, c) != b.Locked(r, c))
                return false;
    return true;
}

// ----- ruled levels -----
using tShape = CLevelShapes::tShape;

class CRandom
{
  public:
    explicit CRandom(unsigned seed) : m_Engine(seed) {}
    int Below(int n) { return n <= 0 ? 0 : static_cast<int>(m_Engine() % static_cast<unsigned>(n)); }
    bool Chance(float p) { return static_cast<float>(m_Engine() % 10000u) < p * 10000.0f; }

  private:
    std::mt19937 m_Engine; // fixed by the standard: the same levels on every machine
};

// Cells of the layout: row and column ranges used.
struct tExtent
{
    int r0 = N, r1 = -1, c0 = N, c1 = -1;
};
tExtent ExtentOf(const CLevelLayout& l)
{
    tExtent e;
    for (int r = 0; r < N; ++r)
        for (int c = 0; c < N; ++c)
            if (l.IsCell(r, c))
            {
                e.r0 = std::min(e.r0, r);
                e.r1 = std::max(e.r1, r);
                e.c0 = std::min(e.c0, c);
                e.c1 = std::max(e.c1, c);
            }
    return e;
}

// The cell a half turn away about the field's middle: the shape keeps its look either way up.
std::pair<int, int> Opposite(const tExtent& e, int r, int c)
{
    return {e.r0 + e.r1 - r, e.c0 + e.c1 - c};
}

bool Plain(const CLevelLayout& l, int r, int c)
{
    return r >= 0 && r < N && c >= 0 && c < N && l.Code(r, c) == CLevelLayout::kPlain && !l.Locked(r, c);
}

// A locked ball must be able to join a line of three: two more plain cells (a tile covers its
// ball and blocks lines), free of rays and locks, in a line through it.
bool LockCanMatch(const CLevelLayout& l, const tShape& ray, int r, int c)
{
    auto free = [&](int rr, int cc)
    { return Plain(l, rr, cc) && !ray[rr][cc]; };
    for (auto [dr, dc] : {std::pair{1, 0}, std::pair{0, 1}})
        if ((free(r - dr, c - dc) && free(r + dr, c + dc)) || (free(r + dr, c + dc) && free(r + 2 * dr, c + 2 * dc)) ||
            (free(r - dr, c - dc) && free(r - 2 * dr, c - 2 * dc)))
            return true;
    return false;
}

// The lines a tile on (r, c) would close: three cells in a row through it where balls can line
// up (no tile, no ray; locked balls join lines).
int ClosedLines(const CLevelLayout& l, const tShape& ray, int r, int c)
{
    auto lines = [&](int rr, int cc)
    { return rr >= 0 && rr < N && cc >= 0 && cc < N && l.Code(rr, cc) == CLevelLayout::kPlain && !ray[rr][cc]; };
    int windows = 0;
    for (const auto& [dr, dc] : {std::pair{1, 0}, std::pair{0, 1}})
        for (int k = -2; k <= 0; ++k)
            windows += lines(r + k * dr, c + k * dc) && lines(r + (k + 1) * dr, c + (k + 1) * dc) &&
                       lines(r + (k + 2) * dr, c + (k + 2) * dc);
    return windows;
}

bool LocksBreakable(const CLevelLayout& l, const tShape& ray)
{
    for (int r = 0; r < N; ++r)
        for (int c = 0; c < N; ++c)
            if (l.IsCell(r, c) && l.Locked(r, c) && !LockCanMatch(l, ray, r, c))
                return false;
    return true;
}

// Placing the pieces: a field in `colours` colours must offer this many moves on average
// (CLevelMoves::Average, from kTrialFills fills; kQuickFills tell a field far above it) at the
// first attempt, each later attempt a quarter more; the locks past the first pair leave
// kLockRoom times as many, room the tiles then take. A list of places is given up after
// kRefusalsToStop refusals in a row: the field is near its floor, and each count costs.
float MovesFloor(int colours)
{
    return static_cast<float>(colours) + 1.0f;
}
constexpr float kLockRoom = 1.4f;
constexpr int kTrialFills = 12;
constexpr int kQuickFills = 4;
constexpr int kRefusalsToStop = 12;
// Past the first world, no level should hold fewer tiles.
constexpr int kFewestLateTiles = 7;

} // namespace

CLevelMaker::CLevelMaker(std::vector<int> backgrounds, std::vector<std::string> music)
    : m_Backgrounds(std::move(backgrounds)), m_Music(std::move(music))
{
    if (m_Backgrounds.empty())
        m_Backgrounds.push_back(1);
}

CLevelLayout CLevelMaker::Layout(int level) const
{
    CLevelLayout layout = level < kFirstRuledLevel ? HandDrawn(level) : Ruled(level).m_Layout;
    const int world = World(level);
    layout.m_iBackGround = m_Backgrounds[static_cast<std::size_t>(world) < m_Backgrounds.size() ? world : 0];
    layout = Packed(layout);
    layout.CentreIn(CLevelLayout::kFieldArea);
    return layout;
}

CLevelLayout CLevelMaker::HandDrawn(int level) const
{
    CLevelLayout layout;
    const tDrawing& drawing = kDrawings[level - kFirstMadeLevel];
    for (std::size_t r = 0; r < drawing.m_Rows.size(); ++r)
        for (std::size_t c = 0; drawing.m_Rows[r][c]; ++c)
        {
            const char ch = drawing.m_Rows[r][c];
            layout.Set(static_cast<int>(r), static_cast<int>(c), CodeOf(ch), ch == 'L');
        }
    return layout;
}

std::string CLevelMaker::Describe(int level) const
{
    if (level < kFirstRuledLevel)
        return kDrawings[level - kFirstMadeLevel].m_pszAbout;
    const CLevelLayout& layout = Ruled(level).m_Layout;
    std::string text = std::string(CLevelShapes::Name(Ruled(level).m_iFamily)) + " of " + std::to_string(layout.CountCells()) +
                       " cells, " + std::to_string(layout.CountTiles()) + " tiles and " + std::to_string(layout.CountLocks()) +
                       " locks";
    if (IsBreather(level))
        text += "; a breather after the puzzle";
    return text;
}

const CLevelMaker::tRuled& CLevelMaker::Ruled(int level) const
{
    // In order: a level looks back at the levels before it.
    for (int before = kFirstRuledLevel; before <= level; ++before)
        if (m_Ruled.find(before) == m_Ruled.end())
            m_Ruled.emplace(before, MakeRuled(before));
    return m_Ruled.find(level)->second;
}

CLevelMaker::tRuled CLevelMaker::MakeRuled(int level) const
{
    CRandom random(0x5eed0000u + static_cast<unsigned>(level) * 7919u);
    const float t = static_cast<float>(level - kFirstRuledLevel) / static_cast<float>(kLevels - kFirstRuledLevel);

    // The shape: a breather brings in the family of its block; other levels draw among the
    // families met so far, the newer ones more often.
    int known = 0;
    while (known < CLevelShapes::Count() && CLevelShapes::FirstLevel(known) <= level)
        ++known;
    int family = 0;
    const int newest = std::max(0, known - 1);
    if (IsBreather(level) && CLevelShapes::FirstLevel(newest) + 4 >= level)
        family = newest;
    else
        family = random.Chance(0.4f) ? std::max(0, newest - random.Below(3)) : random.Below(known);
    int side = 9 + static_cast<int>(std::lround(3.0f * t)) + (random.Chance(0.3f) ? -1 : 0);
    if (IsBreather(level))
        --side;
    side = std::clamp(side, 8, 12);

    CLevelLayout layout;
    for (;; --side)
    {
        layout = CLevelLayout();
        const tShape shape = CLevelShapes::Make(family, side);
        for (int r = 0; r < N; ++r)
            for (int c = 0; c < N; ++c)
                if (shape[r][c])
                    layout.Set(r, c, CLevelLayout::kPlain);
        CLevelLayout placed = Packed(layout);
        placed.CentreIn(CLevelLayout::kFieldArea);
        if (placed.FitsIn(CLevelLayout::kFieldArea))
            break;
        if (side <= 6)
            break;
    }
    const tExtent e = ExtentOf(layout);
    const float midR = static_cast<float>(e.r0 + e.r1) * 0.5f, midC = static_cast<float>(e.c0 + e.c1) * 0.5f;

    // The pieces are placed by a plan: a number of moves the field must keep offering and the
    // kinds of piece it may take. When play on the result runs out of moves too often
    // (CLevelMoves::KeepsMoves), the plan gives way in steps (see `place`). A field that cannot
    // keep moves in the curve's colours gets one fewer (Stats makes the same call on the result).
    const CRandom placing = random;
    const CLevelLayout shapeOnly = layout;
    const int cells = layout.CountCells();
    const float density = (IsBreather(level) ? 0.2f : 0.25f) + 0.3f * t;
    // After the first world a level aims for at least the tiles of the last level of its family,
    // so that the game does not grow easier; the moves decide how many it keeps.
    int target = static_cast<int>(density * static_cast<float>(cells));
    if (World(level) > 0)
        for (int before = level - 1; before >= kFirstRuledLevel; --before)
            if (const auto found = m_Ruled.find(before); found != m_Ruled.end() && found->second.m_iFamily == family)
            {
                target = std::max(target, found->second.m_Layout.CountTiles());
                break;
            }
    // Colour tiles stay within one colour fewer than the curve's, which the level may get.
    const int lastColourTile = std::min(CLevelLayout::kLastColourTile, CLevelLayout::kFirstColourTile + CurveColours(level) - 3);
    int colours = 0; // the colours being placed for
    auto keepsMoves = [&](const CLevelLayout& trial, float floor)
    {
        // A few fills tell a field far above its floor; near it, more are counted.
        return CLevelMoves::Average(trial, colours, kQuickFills) >= floor * 1.5f ||
               CLevelMoves::Average(trial, colours, kTrialFills) >= floor;
    };
    struct tPlan
    {
        float m_fFloor = 0.0f;     // the moves the field offers on average while pieces are placed
        bool m_bRays = true;       // lock pairs may stand in one line, joined by a ray
        bool m_bExtraLocks = true; // locks past the first pair
        bool m_bTiles = true;      // tiles besides the four card tiles
    };
    std::vector<CLevelTileShare::tPair> pairs; // the tile pairs of the last placing, in the order placed
    const float goldShare = 0.2f + 0.35f * t;
    const float colourShare = level >= 21 ? 0.06f + 0.12f * t : 0.0f;
    auto pickKind = [&]()
    {
        if (random.Chance(colourShare))
            return CLevelLayout::kFirstColourTile + random.Below(lastColourTile - CLevelLayout::kFirstColourTile + 1);
        return random.Chance(goldShare) ? CLevelLayout::kGold : CLevelLayout::kSilver;
    };
    auto placePieces = [&](const tPlan& plan)
    {
        const float movesFloor = plan.m_fFloor;
        random = placing;
        layout = shapeOnly;
        pairs.clear();
        // Locks, in opposite pairs; from level 20 some pairs stand in one lattice line so that a ray
        // joins them. Every lock must stay breakable and the rays must leave most of the field; past
        // the first pair, the field must keep moves to spare for its tiles.
        const int lockPairs =
            IsBreather(level) || !plan.m_bExtraLocks ? 1 : 1 + static_cast<int>(std::lround(2.0f * t));
        const float rayChance = level >= 20 && plan.m_bRays ? 0.5f + 0.3f * t : 0.0f;
        for (int pair = 0, tries = 0, refused = 0; pair < lockPairs && tries < 600; ++tries)
        {
            int r = e.r0 + random.Below(e.r1 - e.r0 + 1), c = e.c0 + random.Below(e.c1 - e.c0 + 1);
            int r2 = -1, c2 = -1;
            if (random.Chance(rayChance))
            {
                const int gap = 2 + random.Below(4);
                if (random.Chance(0.5f))
                    r2 = r, c2 = c + gap + 1;
                else
                    r2 = r + gap + 1, c2 = c;
            }
            CLevelLayout trial = layout;
            auto lock = [&](int rr, int cc)
            {
                if (!Plain(trial, rr, cc))
                    return false;
                trial.Set(rr, cc, CLevelLayout::kPlain, true);
                const auto [o1, o2] = Opposite(e, rr, cc);
                if (!Plain(trial, o1, o2))
                    return false;
                trial.Set(o1, o2, CLevelLayout::kPlain, true);
                return true;
            };
            if (!lock(r, c) || (r2 >= 0 && !lock(r2, c2)))
                continue;
            const tShape ray = CLevelMoves::RayCells(trial);
            int rayCells = 0, tilesUnder = 0;
            bool breakable = true;
            for (int rr = 0; rr < N; ++rr)
                for (int cc = 0; cc < N; ++cc)
                {
                    rayCells += ray[rr][cc];
                    tilesUnder += ray[rr][cc] && trial.Code(rr, cc) != CLevelLayout::kPlain;
                    if (trial.IsCell(rr, cc) && trial.Locked(rr, cc) && !LockCanMatch(trial, ray, rr, cc))
                        breakable = false;
                }
            if (!breakable || tilesUnder > 0 || rayCells * 8 > cells)
                continue;
            if (pair > 0 && !keepsMoves(trial, movesFloor * kLockRoom))
            {
                if (++refused >= kRefusalsToStop)
                    break; // the field is near its floor
                continue;
            }
            layout = trial;
            ++pair;
        }
        // Tiles: one or two patterns, each cell with its half-turn partner, never under a ray nor
        // walling a lock in, nor closing so many lines that the field runs short of moves; where the
        // patterns cannot take the level's share of tiles, the rest goes to the heart of the field,
        // whose tiles leave the lines around them open.
        const int patterns[2] = {random.Below(6), random.Below(6)};
        const int patternCount = level >= 30 && random.Chance(0.5f) ? 2 : 1;
        const tShape rays = CLevelMoves::RayCells(layout);
        auto wants = [&](int pattern, int r, int c)
        {
            const float dr = std::fabs(static_cast<float>(r) - midR), dc = std::fabs(static_cast<float>(c) - midC);
            const float ring = std::max(dr, dc);
            const float reach = std::max(static_cast<float>(e.r1 - e.r0), static_cast<float>(e.c1 - e.c0)) * 0.5f;
            switch (pattern)
            {
            case 0: return ring <= reach * 0.55f;                                       // heart
            case 1: return std::fabs(ring - reach * 0.5f) < 0.8f || ring >= reach - 0.5f; // rings
            case 2: return (r + c) % 3 == 0;                                              // bands across the screen
            case 3: return (r - c + 2 * N) % 4 == 0;                                      // bands down the screen
            case 4: return dr + dc <= reach * 0.9f && (r + c) % 2 == 0;                   // chequered heart
            default: return (r % 3 == 1) != (c % 3 == 1);                                // lattice lines
            }
        };
        std::vector<std::pair<int, int>> candidates;
        for (int r = e.r0; r <= e.r1; ++r)
            for (int c = e.c0; c <= e.c1; ++c)
                if (layout.IsCell(r, c))
                    for (int p = 0; p < patternCount; ++p)
                        if (wants(patterns[p], r, c))
                        {
                            candidates.emplace_back(r, c);
                            break;
                        }
        for (std::size_t i = candidates.size(); i > 1; --i)
            std::swap(candidates[i - 1], candidates[static_cast<std::size_t>(random.Below(static_cast<int>(i)))]);
        std::vector<std::pair<int, int>> heart;
        for (int r = e.r0; r <= e.r1; ++r)
            for (int c = e.c0; c <= e.c1; ++c)
                if (layout.IsCell(r, c))
                    heart.emplace_back(r, c);
        auto ring = [&](const std::pair<int, int>& cell)
        { return std::max(std::fabs(static_cast<float>(cell.first) - midR), std::fabs(static_cast<float>(cell.second) - midC)); };
        std::stable_sort(heart.begin(), heart.end(), [&](const auto& a, const auto& b) { return ring(a) < ring(b); });
        // The patterns first, then the heart; a list is given up once its tries keep failing.
        for (auto* list : {&candidates, &heart})
        {
            if (!plan.m_bTiles)
                break;
            int refused = 0;
            while (!list->empty())
            {
                if (layout.CountTiles() >= target || refused >= kRefusalsToStop)
                    break;
                // The patterns' cells that close the fewest lines go first (tiles that keep
                // together leave the lines around them open); the heart goes from its middle out.
                std::size_t pick = 0;
                if (list == &candidates)
                {
                    int fewest = 1 << 20;
                    for (std::size_t i = 0; i < list->size(); ++i)
                    {
                        const auto [r, c] = (*list)[i];
                        const auto [or_, oc] = Opposite(e, r, c);
                        const int cost = ClosedLines(layout, rays, r, c) + ClosedLines(layout, rays, or_, oc);
                        if (cost < fewest)
                        {
                            fewest = cost;
                            pick = i;
                        }
                    }
                }
                const auto [r, c] = (*list)[pick];
                list->erase(list->begin() + static_cast<std::ptrdiff_t>(pick));
                const auto [or_, oc] = Opposite(e, r, c);
                if (!Plain(layout, r, c) || rays[r][c] || (layout.IsCell(or_, oc) && (!Plain(layout, or_, oc) || rays[or_][oc])))
                    continue;
                CLevelLayout trial = layout;
                trial.Set(r, c, CLevelLayout::kSilver);
                if (trial.IsCell(or_, oc))
                    trial.Set(or_, oc, CLevelLayout::kSilver);
                if (!LocksBreakable(trial, rays))
                    continue;
                if (!keepsMoves(trial, movesFloor))
                {
                    ++refused;
                    continue;
                }
                refused = 0;
                const int kind = pickKind();
                trial.Set(r, c, kind);
                if (trial.IsCell(or_, oc))
                    trial.Set(or_, oc, kind);
                layout = trial;
                pairs.push_back({r, c, or_, oc, kind});
            }
        }

        // Four card tiles, two pairs of opposite cells, on cells that were plain or silver; where the
        // field keeps its moves (a card on a silver tile closes no more lines), unless such places
        // keep failing.
        for (int placed = 0, tries = 0, refused = 0; placed < 4 && tries < 400; ++tries)
        {
            const int r = e.r0 + random.Below(e.r1 - e.r0 + 1), c = e.c0 + random.Below(e.c1 - e.c0 + 1);
            const auto [or_, oc] = Opposite(e, r, c);
            if ((r == or_ && c == oc) || !layout.IsCell(r, c) || !layout.IsCell(or_, oc))
                continue;
            auto takes = [&](int rr, int cc) { return Plain(layout, rr, cc) || layout.Code(rr, cc) == CLevelLayout::kSilver; };
            if (!takes(r, c) || !takes(or_, oc) || rays[r][c] || rays[or_][oc])
                continue;
            CLevelLayout trial = layout;
            trial.Set(r, c, CLevelLayout::kCard);
            trial.Set(or_, oc, CLevelLayout::kCard);
            if (!LocksBreakable(trial, rays))
                continue;
            const bool onSilver = layout.Code(r, c) == CLevelLayout::kSilver && layout.Code(or_, oc) == CLevelLayout::kSilver;
            if (!onSilver && refused < kRefusalsToStop && !keepsMoves(trial, movesFloor))
            {
                ++refused;
                continue;
            }
            layout = trial;
            placed += 2;
        }
    };
    // In some colours, the plan gives way in steps until play keeps moves: first every kind of
    // piece, then no rays, then no locks past the first pair. Where a placing does not keep
    // moves, it keeps as many of its tiles as keep them, those placed first (closing the fewest
    // lines) first; a field that keeps moves takes more tiles, up to its share, while it keeps
    // them. A step that still has rays or extra locks to give up is taken only with a third of
    // the level's share of tiles (seven at least). Last, only the card tiles and the first pair
    // of locks are left.
    auto place = [&](int tryColours, CLevelLayout& out)
    {
        colours = tryColours;
        auto keeps = [&](const CLevelLayout& trial) { return CLevelMoves::KeepsMoves(trial, colours); };
        for (int step = 0; step < 3; ++step)
        {
            placePieces({MovesFloor(colours), step < 1, step < 2, true});
            const tShape ray = CLevelMoves::RayCells(layout);
            // Pairs of plain cells off the rays, those closing the fewest lines first: what a
            // field that keeps moves with too few tiles takes more of.
            std::vector<std::pair<int, CLevelTileShare::tPair>> more;
            for (int r = e.r0; r <= e.r1; ++r)
                for (int c = e.c0; c <= e.c1; ++c)
                {
                    const auto [or_, oc] = Opposite(e, r, c);
                    if (std::pair{or_, oc} < std::pair{r, c} || !Plain(layout, r, c) || ray[r][c] ||
                        (layout.IsCell(or_, oc) && (!Plain(layout, or_, oc) || ray[or_][oc])))
                        continue;
                    const int cost =
                        ClosedLines(layout, ray, r, c) + (or_ == r && oc == c ? 0 : ClosedLines(layout, ray, or_, oc));
                    more.push_back({cost, {r, c, or_, oc, CLevelLayout::kSilver}});
                }
            std::stable_sort(more.begin(), more.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
            std::vector<CLevelTileShare::tPair> morePairs;
            for (auto& [cost, pair] : more)
            {
                pair.m_iKind = pickKind();
                morePairs.push_back(pair);
            }
            bool rays = false;
            for (const auto& row : ray)
                rays = rays || std::find(row.begin(), row.end(), true) != row.end();
            const bool last = step == 2 || (!rays && layout.CountLocks() <= 2);
            const int fewest = last ? 0 : std::max(kFewestLateTiles, target / 3);
            const CLevelTileShare share(colours, [&](const CLevelLayout& trial) { return LocksBreakable(trial, ray); });
            CLevelLayout kept = layout;
            if (keeps(layout) || share.Keep(layout, pairs, fewest, kept))
            {
                share.Grow(kept, morePairs, target);
                if (kept.CountTiles() < fewest)
                    continue;
                out = kept;
                return true;
            }
        }
        placePieces({MovesFloor(colours), false, false, false});
        out = layout;
        return keeps(layout);
    };
    // The curve's colours, unless the field keeps no moves in them, or keeps them only with less
    // than two thirds of its share of tiles where one colour fewer keeps half as many again.
    const int curve = CurveColours(level);
    CLevelLayout best;
    const bool kept = place(curve, best);
    bool inCurve = true;
    if (curve > kFewestColours && (!kept || best.CountTiles() * 3 < target * 2))
    {
        CLevelLayout fewer;
        const bool keptFewer = place(curve - 1, fewer);
        if (keptFewer ? !kept || fewer.CountTiles() * 2 >= best.CountTiles() * 3 : !kept)
        {
            best = fewer;
            inCurve = false;
        }
    }
    tRuled made;
    made.m_Layout = best;
    made.m_iFamily = family;
    made.m_iColours = FieldColours(curve, best, inCurve && kept);
    return made;
}

int CLevelMaker::FieldColours(int curve, const CLevelLayout& layout, bool keepsMoves)
{
    return keepsMoves || curve <= kFewestColours || CLevelMoves::KeepsMoves(layout, curve) ? curve : curve - 1;
}

int CLevelMaker::CurveColours(int level)
{
    const int inBlock = level % kPuzzleEvery; // 1 breather .. 0 puzzle level
    const bool late = inBlock == 3 || inBlock == 4 || inBlock == 0;
    const int colours = level < 26 ? 5 + late : level < 61 ? 6 : level < 81 ? 6 + late : 7;
    return IsBreather(level) ? std::max(kFewestColours, colours - 1) : colours;
}

CLevelMaker::tStats CLevelMaker::Stats(int level, const CLevelLayout& layout) const
{
    // Levels 1 to 10 teach one thing each and are tuned by hand.
    static const tStats kHand[] = {
        {4, 0, 0, 12, 0, 10, 240, 3.0f, 0.5f, 2.0f, 6.0f, "", ""},
        {5, 0, 0, 12, 1, 10, 220, 3.0f, 0.5f, 2.0f, 6.0f, "", ""},
        {5, 1, 1, 12, 1, 10, 200, 3.0f, 0.5f, 2.0f, 6.0f, "", ""},
        {5, 0, 0, 0, 1, 10, 220, 3.0f, 0.5f, 2.0f, 6.0f, "", ""},
        {5, 1, 1, 14, 1, 10, 240, 3.0f, 0.5f, 2.0f, 6.0f, "", ""},
        {5, 0, 0, 0, 2, 8, 240, 3.0f, 0.5f, 2.0f, 6.0f, "", ""},
        {5, 1, 1, 14, 1, 10, 220, 3.2f, 0.5f, 2.0f, 6.0f, "", ""},
        {5, 1, 2, 10, 1, 10, 220, 3.2f, 0.6f, 2.0f, 6.0f, "", ""},
        {6, 1, 2, 12, 2, 8, 230, 3.4f, 0.6f, 2.0f, 5.5f, "", ""},
        {6, 1, 2, 10, 2, 8, 240, 3.4f, 0.6f, 2.0f, 5.5f, "", ""},
    };
    tStats s;
    const bool breather = IsBreather(level);
    if (level < kFirstRuledLevel)
        s = kHand[level - 1];
    else
    {
        const float t = static_cast<float>(level - kFirstRuledLevel) / static_cast<float>(kLevels - kFirstRuledLevel);
        // The made level's field has been played already.
        const auto made = m_Ruled.find(level);
        s.m_iNumColors = made != m_Ruled.end() && SameCells(Packed(made->second.m_Layout), Packed(layout))
                             ? made->second.m_iColours
                             : FieldColours(CurveColours(level), layout, false);
        s.m_iMaxCountersPerRing = 1 + (level >= 40);
        s.m_iMaxCountersPerLevel = 1 + static_cast<int>(4.0f * t);
        s.m_iNumStepsForNewCounter = 12 - static_cast<int>(6.0f * t);
        s.m_iMaxBonusesPerLevel = 2 + (level >= 50);
        s.m_iNumStepsForNewBonus = 8 + static_cast<int>(4.0f * t);
        if (breather)
        {
            s.m_iMaxCountersPerLevel = std::max(1, s.m_iMaxCountersPerLevel - 1);
            s.m_iNumStepsForNewCounter += 3;
            s.m_iMaxBonusesPerLevel += 1;
            s.m_iNumStepsForNewBonus -= 2;
        }
        s.m_fFalloffSpeedB = std::round((3.4f + 1.6f * t) * 10.0f) / 10.0f;
        s.m_fFalloffSpeedK = std::round((0.6f + 0.4f * t) * 100.0f) / 100.0f;
        s.m_fFaloffComboDelay = std::round((2.0f - t) * 10.0f) / 10.0f;
        s.m_fTimeOutTime = std::round((5.5f - 1.5f * t) * 10.0f) / 10.0f;
        // Time: enough for the field's size and the hits its tiles and locks need, shrinking
        // along the episode.
        const int hits = layout.CountTiles(CLevelLayout::kSilver) + 2 * layout.CountTiles(CLevelLayout::kGold) +
                         3 * layout.CountTiles(CLevelLayout::kCard) + 2 * (layout.CountTiles() - layout.CountTiles(CLevelLayout::kSilver) -
                                                                         layout.CountTiles(CLevelLayout::kGold) -
                                                                         layout.CountTiles(CLevelLayout::kCard)) +
                         3 * layout.CountLocks();
        float seconds = (70.0f + 0.6f * static_cast<float>(layout.CountCells()) + 2.2f * static_cast<float>(hits)) * (1.05f - 0.3f * t);
        if (breather)
            seconds *= 1.2f;
        s.m_iTime = std::clamp(static_cast<int>(std::lround(seconds / 10.0f)) * 10, 120, 400);
    }
    if (IsPuzzleLevel(level))
    {
        char name[24];
        std::snprintf(name, sizeof name, "Puzzle%02d", level / kPuzzleEvery);
        s.m_sPuzzleName = name;
    }
    const int world = World(level);
    s.m_sLevelMusic = m_Music.empty() ? "" : m_Music[static_cast<std::size_t>(world) < m_Music.size() ? world : 0];
    return s;
}

std::string CLevelMaker::StatsXml(const std::vector<tStats>& stats)
{
    auto number = [](float v)
    {
        char text[32];
        std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
        return std::string(text);
    };
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<!-- The levels' statistics, made by mklevels: per level its colours, counters, field bonuses,\n"
                      "     time (seconds), the combo meter's fall-off and time-out (seconds), the picture puzzle\n"
                      "     that follows it and its music. After the last level listed the game goes back to level 1. -->\n"
                      "<LevelsStats>\n  <Episode Number=\"1\">\n";
    for (std::size_t i = 0; i < stats.size(); ++i)
    {
        const tStats& s = stats[i];
        auto value = [&](const char* key, const std::string& v) { xml += std::string("      <") + key + " Value=\"" + v + "\"/>\n"; };
        xml += "    <Level Number=\"" + std::to_string(i + 1) + "\">\n";
        value("iNumColors", std::to_string(s.m_iNumColors));
        value("iMaxCountersPerRing", std::to_string(s.m_iMaxCountersPerRing));
        value("iMaxCountersPerLevel", std::to_string(s.m_iMaxCountersPerLevel));
        value("iNumStepsForNewCounter", std::to_string(s.m_iNumStepsForNewCounter));
        value("iMaxBonusesPerLevel", std::to_string(s.m_iMaxBonusesPerLevel));
        value("iNumStepsForNewBonus", std::to_string(s.m_iNumStepsForNewBonus));
        value("iTime", std::to_string(s.m_iTime));
        value("fFalloffSpeedB", number(s.m_fFalloffSpeedB));
        value("fFalloffSpeedK", number(s.m_fFalloffSpeedK));
        value("fFaloffComboDelay", number(s.m_fFaloffComboDelay));
        value("fTimeOutTime", number(s.m_fTimeOutTime));
        if (!s.m_sPuzzleName.empty())
            value("sPuzzleName", s.m_sPuzzleName);
        value("sLevelMusic", s.m_sLevelMusic);
        xml += "    </Level>\n";
    }
    return xml + "  </Episode>\n</LevelsStats>\n";
}
