#include "tools/level_moves.h"

#include <algorithm>

namespace
{

constexpr int N = CLevelMoves::N;

// The cells between two locks of one lattice row or column with no lock or hole between them.
template <typename IsCell, typename Locked>
void JoinLocks(IsCell isCell, Locked locked, CLevelMoves::tMask& ray)
{
    ray = {};
    auto join = [&](int r, int c, int dr, int dc)
    {
        int rr = r + dr, cc = c + dc, between = 0;
        while (rr < N && cc < N && isCell(rr, cc) && !locked(rr, cc))
        {
            rr += dr;
            cc += dc;
            ++between;
        }
        if (rr < N && cc < N && between > 0 && isCell(rr, cc) && locked(rr, cc))
            for (int i = 1; i <= between; ++i)
                ray[r + dr * i][c + dc * i] = true;
    };
    for (int r = 0; r < N; ++r)
        for (int c = 0; c < N; ++c)
            if (isCell(r, c) && locked(r, c))
            {
                join(r, c, 1, 0);
                join(r, c, 0, 1);
            }
}

} // namespace

CLevelMoves::tMask CLevelMoves::RayCells(const CLevelLayout& l)
{
    tMask ray;
    JoinLocks([&](int r, int c) { return l.IsCell(r, c); }, [&](int r, int c) { return l.Locked(r, c); },
              ray);
    return ray;
}

int CLevelMoves::CountWindows(const CLevelLayout& l)
{
    const tMask ray = RayCells(l);
    auto lines = [&](int r, int c)
    { return r < N && c < N && l.Code(r, c) == CLevelLayout::kPlain && !ray[r][c]; };
    int windows = 0;
    for (int r = 0; r < N; ++r)
        for (int c = 0; c < N; ++c)
            if (lines(r, c))
                windows += (lines(r, c + 1) && lines(r, c + 2)) + (lines(r + 1, c) && lines(r + 2, c));
    return windows;
}

float CLevelMoves::Average(const CLevelLayout& layout, int colours, int fills, unsigned seed)
{
    if (colours < 1 || fills < 1)
        return 0.0f;
    CLevelMoves field(layout, colours, seed);
    long total = 0;
    for (int fill = 0; fill < fills; ++fill)
    {
        field.m_Colour.fill(-1);
        field.Refill();
        total += field.ListMoves();
    }
    return static_cast<float>(total) / static_cast<float>(fills);
}

CLevelMoves::tPlay CLevelMoves::Play(const CLevelLayout& layout, int colours, int runs, int moves,
                                     unsigned seed, int stuckToStop)
{
    tPlay play;
    if (colours < 1)
        return play;
    CLevelMoves field(layout, colours, seed);
    for (int run = 0; run < runs && play.m_iStuck < stuckToStop; ++run)
    {
        field.Restart();
        for (int made = 0, fresh = 1; made < moves;)
        {
            int a = 0, b = 0;
            if (!field.FindMove(a, b))
            {
                ++play.m_iStuck;
                if (fresh || play.m_iStuck >= stuckToStop)
                    break; // even a fresh start offers no move: so would every other
                field.Restart();
                fresh = 1;
                continue;
            }
            field.MakeMove(a, b);
            ++made;
            ++play.m_iMoves;
            fresh = 0;
        }
    }
    return play;
}

bool CLevelMoves::KeepsMoves(const CLevelLayout& layout, int colours)
{
    // Four hundred moves turn most fields down; those that pass are played for twelve hundred
    // more, so that a lucky start does not pass a field that runs short. Each stops as soon as
    // the field has failed.
    const int first = Play(layout, colours, 4, 100, 1, 3).m_iStuck;
    return first <= 2 && first + Play(layout, colours, 12, 100, 2, 5 - first).m_iStuck <= 4;
}

CLevelMoves::CLevelMoves(const CLevelLayout& layout, int colours, unsigned seed)
    : m_Layout(layout), m_iColours(colours), m_Random(seed)
{
    m_Code.fill(CLevelLayout::kHole);
    m_Colour.fill(-1);
    m_Line.fill(-1);
    for (int r = 0; r < N; ++r)
        for (int c = 0; c < N; ++c)
        {
            if (!layout.IsCell(r, c))
                continue;
            m_IsCell[At(r, c)] = true;
            m_Cells.push_back(At(r, c));
            m_iRow0 = std::min(m_iRow0, r);
            m_iRow1 = std::max(m_iRow1, r);
            m_iColumn0 = std::min(m_iColumn0, c);
            m_iColumn1 = std::max(m_iColumn1, c);
        }
    for (int s = 2 * (N - 1); s >= 0; --s)
        for (int r = std::min(N - 1, s); r >= std::max(0, s - (N - 1)); --r)
            if (layout.IsCell(r, s - r))
                m_Sweep.push_back(At(r, s - r));
    for (const int i : m_Cells)
    {
        const int r = i / P - 2, c = i % P - 2;
        m_Code[i] = layout.Code(r, c);
        m_Locked[i] = layout.Locked(r, c);
    }
    MarkRays();
}

void CLevelMoves::Restart()
{
    for (const int i : m_Cells)
    {
        m_Code[i] = m_Layout.Code(i / P - 2, i % P - 2);
        m_Locked[i] = m_Layout.Locked(i / P - 2, i % P - 2);
    }
    MarkRays();
    m_Colour.fill(-1);
    Refill();
    // As a level start: balls take new colours at random until no line stands and a move exists.
    std::vector<int> balls;
    for (const int i : m_Cells)
        if (m_Colour[i] >= 0)
            balls.push_back(i);
    for (int tries = 0; tries < 1000 && !balls.empty(); ++tries)
    {
        int a = 0, b = 0;
        if (!MarkLines() && FindMove(a, b))
            break;
        m_Colour[balls[static_cast<std::size_t>(Draw(static_cast<int>(balls.size())))]] = Draw(m_iColours);
    }
}

void CLevelMoves::Refill()
{
    for (const int i : m_Cells)
    {
        if (m_Colour[i] >= 0 || m_Ray[i])
            continue;
        // Most first draws are kept: the list of the other colours is made only when one is not.
        m_Colour[i] = Draw(m_iColours);
        if (!GroupOfThree(i))
            continue;
        m_Candidates.clear();
        for (int k = 0; k < m_iColours; ++k)
            if (k != m_Colour[i])
                m_Candidates.push_back(k);
        bool kept = false;
        while (!m_Candidates.empty() && !kept)
        {
            const int k = Draw(static_cast<int>(m_Candidates.size()));
            m_Colour[i] = m_Candidates[static_cast<std::size_t>(k)];
            kept = !GroupOfThree(i);
            m_Candidates[static_cast<std::size_t>(k)] = m_Candidates.back();
            m_Candidates.pop_back();
        }
        if (!kept)
            m_Colour[i] = Draw(m_iColours);
    }
}

bool CLevelMoves::GroupOfThree(int start)
{
    ++m_iStamp;
    int size = 0;
    m_Stack.assign(1, start);
    m_Mark[start] = m_iStamp;
    const int colour = m_Colour[start];
    while (!m_Stack.empty() && size < 3)
    {
        const int i = m_Stack.back();
        m_Stack.pop_back();
        ++size;
        for (const int j : {i + P, i + 1, i - P, i - 1})
            if (m_Mark[j] != m_iStamp && m_Colour[j] == colour && m_Code[j] == CLevelLayout::kPlain)
            {
                m_Mark[j] = m_iStamp;
                m_Stack.push_back(j);
            }
    }
    return size >= 3;
}

void CLevelMoves::SyncLines()
{
    for (const int i : m_Cells)
        m_Line[i] = m_Colour[i] >= 0 && m_Code[i] == CLevelLayout::kPlain && !m_Ray[i] ? m_Colour[i] : -1;
}

bool CLevelMoves::Lined(int i) const
{
    const int colour = m_Line[i];
    for (const int step : {1, P})
    {
        int run = 1;
        for (int j = i + step; m_Line[j] == colour; j += step)
            ++run;
        for (int j = i - step; m_Line[j] == colour; j -= step)
            ++run;
        if (run >= 3)
            return true;
    }
    return false;
}

bool CLevelMoves::Exchanged(int a, int b)
{
    std::swap(m_Line[a], m_Line[b]);
    const bool line = Lined(a) || Lined(b);
    std::swap(m_Line[a], m_Line[b]);
    return line;
}

int CLevelMoves::ListMoves()
{
    SyncLines();
    int count = 0;
    for (const int i : m_Cells)
        if (Swappable(i))
            for (const int j : {i + P, i + 1})
                count += Swappable(j) && m_Line[i] != m_Line[j] && Exchanged(i, j);
    return count;
}

bool CLevelMoves::FindMove(int& a, int& b)
{
    // The search starts at a cell drawn at random and takes the first move it meets.
    SyncLines();
    const std::size_t count = m_Cells.size();
    const std::size_t first = static_cast<std::size_t>(Draw(static_cast<int>(count)));
    for (std::size_t k = 0; k < count; ++k)
    {
        const int i = m_Cells[(first + k) % count];
        if (!Swappable(i))
            continue;
        for (const int j : {i + P, i + 1})
            if (Swappable(j) && m_Line[i] != m_Line[j] && Exchanged(i, j))
            {
                a = i;
                b = j;
                return true;
            }
    }
    return false;
}

void CLevelMoves::MakeMove(int a, int b)
{
    std::swap(m_Colour[a], m_Colour[b]);
    while (Detonate())
    {
        Fall();
        Refill();
    }
}

bool CLevelMoves::MarkLines()
{
    SyncLines();
    ++m_iStamp;
    bool any = false;
    for (const bool alongRow : {true, false})
        for (int line = alongRow ? m_iRow0 : m_iColumn0; line <= (alongRow ? m_iRow1 : m_iColumn1); ++line)
        {
            const int step = alongRow ? 1 : P;
            const int first = alongRow ? At(line, m_iColumn0) : At(m_iRow0, line);
            const int count = alongRow ? m_iColumn1 - m_iColumn0 + 1 : m_iRow1 - m_iRow0 + 1;
            int start = first, length = 0;
            for (int k = 0, i = first; k <= count; ++k, i += step)
            {
                if (k < count && length > 0 && m_Line[i] >= 0 && m_Line[i] == m_Line[start])
                {
                    ++length;
                    continue;
                }
                if (length >= 3)
                    for (int j = 0; j < length; ++j)
                        m_Mark[start + j * step] = m_iStamp;
                any = any || length >= 3;
                start = i;
                length = k < count && m_Line[i] >= 0 ? 1 : 0;
            }
        }
    return any;
}

bool CLevelMoves::Detonate()
{
    if (!MarkLines())
        return false;
    const int stamp = m_iStamp;
    // Each tile takes one hit in a step; a hit card tile turns gold and takes no more in it.
    std::array<bool, P * P> hit{};
    bool unlocked = false;
    for (const int i : m_Cells)
    {
        if (m_Mark[i] != stamp)
            continue;
        if (m_Locked[i])
        {
            m_Locked[i] = false;
            unlocked = true;
            continue;
        }
        for (const int j : {i + P, i + 1, i - P, i - 1})
        {
            int& code = m_Code[j];
            if (code == CLevelLayout::kPlain || code == CLevelLayout::kHole || hit[j])
                continue;
            if (code >= CLevelLayout::kFirstColourTile)
            {
                if (code - 2 == m_Colour[i])
                    code = CLevelLayout::kPlain;
                continue;
            }
            hit[j] = true;
            code = code == CLevelLayout::kSilver ? CLevelLayout::kPlain : code - 1;
        }
        m_Colour[i] = -1;
    }
    if (unlocked)
        MarkRays();
    return true;
}

void CLevelMoves::Fall()
{
    // The cells nearer (31, 31) settle first, so each ball can fall all the way at once.
    auto free = [&](int i) { return m_IsCell[i] && m_Colour[i] < 0 && !m_Ray[i]; };
    for (const int start : m_Sweep)
    {
        if (m_Colour[start] < 0 || m_Locked[start] || m_Ray[start])
            continue;
        int i = start;
        for (;;)
        {
            const int next = free(i + P) ? i + P : free(i + 1) ? i + 1 : -1;
            if (next < 0)
                break;
            m_Colour[next] = m_Colour[i];
            m_Colour[i] = -1;
            i = next;
        }
    }
}

void CLevelMoves::MarkRays()
{
    tMask ray;
    JoinLocks([&](int r, int c) { return m_IsCell[At(r, c)]; },
              [&](int r, int c) { return m_Locked[At(r, c)]; }, ray);
    for (const int i : m_Cells)
    {
        m_Ray[i] = ray[i / P - 2][i % P - 2];
        if (m_Ray[i])
            m_Colour[i] = -1; // the ray burns the ball in its way
    }
}
