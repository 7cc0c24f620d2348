#include "tools/level_shapes.h"

#include <algorithm>

namespace
{

constexpr int N = CLevelShapes::kSize;

void Square(CLevelShapes::tShape& s, int r0, int c0, int rows, int cols, bool value = true)
{
    for (int r = std::max(r0, 0); r < std::min(r0 + rows, N); ++r)
        for (int c = std::max(c0, 0); c < std::min(c0 + cols, N); ++c)
            s[r][c] = value;
}

struct tFamily
{
    const char* m_pszName;
    int m_iFirstLevel; // the breather that brings it in
};

const tFamily kFamilies[] = {
    {"a diamond", 11},          {"an octagon", 11},     {"a long field", 16},       {"a cross", 21},
    {"a ring", 26},             {"twin diamonds", 31},  {"a field with pits", 36},  {"an hourglass", 41},
    {"a star", 46},             {"a gear", 51},         {"a staircase", 56},        {"an island in a frame", 61},
    {"three diamonds", 66},     {"a ring on a cross", 71},
};

constexpr int kFamilyCount = static_cast<int>(sizeof kFamilies / sizeof kFamilies[0]);

} // namespace

int CLevelShapes::Count()
{
    return kFamilyCount;
}

const char* CLevelShapes::Name(int family)
{
    return kFamilies[std::clamp(family, 0, kFamilyCount - 1)].m_pszName;
}

int CLevelShapes::FirstLevel(int family)
{
    return kFamilies[std::clamp(family, 0, kFamilyCount - 1)].m_iFirstLevel;
}

CLevelShapes::tShape CLevelShapes::Make(int family, int side)
{
    const int s = side;
    tShape shape{};
    const int mid = s / 2;
    switch (family)
    {
    case 0: // diamond
        Square(shape, 0, 0, s, s);
        break;
    case 1: // octagon: the square with its corners cut
    {
        const int cut = std::max(2, s / 4);
        for (int r = 0; r < s; ++r)
            for (int c = 0; c < s; ++c)
                shape[r][c] = std::min(r, s - 1 - r) + std::min(c, s - 1 - c) >= cut;
        break;
    }
    case 2: // long field, wider than high on the screen
        Square(shape, 0, 0, std::max(6, s - 3), std::min(s + 4, 24 - std::max(6, s - 3)));
        break;
    case 3: // cross
    {
        const int arm = (s - (s / 2 + (s % 2 == 0))) / 2;
        Square(shape, 0, 0, s, s);
        Square(shape, 0, 0, arm, arm, false);
        Square(shape, 0, s - arm, arm, arm, false);
        Square(shape, s - arm, 0, arm, arm, false);
        Square(shape, s - arm, s - arm, arm, arm, false);
        break;
    }
    case 4: // ring around a hole
    {
        const int hole = std::max(2, s / 3);
        Square(shape, 0, 0, s, s);
        Square(shape, (s - hole) / 2, (s - hole) / 2, hole, hole, false);
        break;
    }
    case 5: // twin diamonds side by side on the screen
    {
        const int m = s * 2 / 3 + 1;
        Square(shape, 0, s - m, m, m);
        Square(shape, s - m, 0, m, m);
        break;
    }
    case 6: // pits: single holes on a grid
        Square(shape, 0, 0, s, s);
        for (int r = 2; r < s - 2; r += 3)
            for (int c = 2; c < s - 2; c += 3)
                shape[r][c] = false;
        break;
    case 7: // hourglass: two diamonds one above the other, joined by a short neck
    {
        const int m = s / 2 + 1;
        Square(shape, 0, 0, m, m);
        Square(shape, s - m, s - m, m, m);
        Square(shape, m - 2, m - 2, s - 2 * m + 4, s - 2 * m + 4);
        break;
    }
    case 8: // star: a cross with a diamond over its heart
    {
        const int arm = std::max(3, s / 3);
        Square(shape, 0, (s - arm) / 2, s, arm);
        Square(shape, (s - arm) / 2, 0, arm, s);
        Square(shape, s / 4, s / 4, s - 2 * (s / 4), s - 2 * (s / 4));
        break;
    }
    case 9: // gear: a square with a notch in the middle of each side
    {
        Square(shape, 0, 0, s, s);
        const int w = s % 2 ? 1 : 2;
        Square(shape, 0, mid - w / 2, 2, w, false);
        Square(shape, s - 2, mid - w / 2, 2, w, false);
        Square(shape, mid - w / 2, 0, w, 2, false);
        Square(shape, mid - w / 2, s - 2, w, 2, false);
        break;
    }
    case 10: // staircase of three squares down the screen's width
    {
        const int m = s / 2 + 1;
        const int step = (s - m) / 2;
        for (int i = 0; i < 3; ++i)
            Square(shape, i * step, s - m - i * step, m, m);
        break;
    }
    case 11: // island in a frame, joined by bridges in the middle of each side
    {
        // The frame is three cells wide: in two, lines could only run along it.
        Square(shape, 0, 0, s, s);
        Square(shape, 3, 3, s - 6, s - 6, false);
        Square(shape, 4, 4, s - 8, s - 8, true);
        Square(shape, 3, mid - 1 + (s % 2), 1, 1 + (s % 2 == 0), true);
        Square(shape, s - 4, mid - 1 + (s % 2), 1, 1 + (s % 2 == 0), true);
        Square(shape, mid - 1 + (s % 2), 3, 1 + (s % 2 == 0), 1, true);
        Square(shape, mid - 1 + (s % 2), s - 4, 1 + (s % 2 == 0), 1, true);
        break;
    }
    case 12: // three diamonds in a row across the screen, overlapping
    {
        const int m = std::max(5, s / 2 + 1);
        const int step = (s - m) / 2;
        for (int i = 0; i < 3; ++i)
            Square(shape, 2 * step - i * step, i * step, m, m);
        break;
    }
    default: // ring on a cross
    {
        const int arm = std::max(3, s / 3 + (s % 3 == 2));
        Square(shape, 0, (s - arm) / 2, s, arm);
        Square(shape, (s - arm) / 2, 0, arm, s);
        // The ring is three cells wide (in two, lines could only run along it); a bar crosses
        // its hole when the hole is large enough to keep its look.
        Square(shape, 1, 1, s - 2, s - 2);
        Square(shape, 4, 4, s - 8, s - 8, false);
        if (s - 8 >= 4)
            Square(shape, (s - arm) / 2 + 1, 4, arm - 2, s - 8, true);
        break;
    }
    }
    return shape;
}

