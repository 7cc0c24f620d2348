#include "tools/art_paint.h"

namespace
{

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

bool ParseArtColour(const std::string& text, ArtColour& out)
{
    if (text.empty() || text[0] != '#')
        return false;
    const std::string hex = text.substr(1);
    for (char c : hex)
        if (HexDigit(c) < 0)
            return false;
    auto pair = [&hex](std::size_t i) { return (HexDigit(hex[i]) * 16 + HexDigit(hex[i + 1])) / 255.0; };
    switch (hex.size())
    {
    case 3:
        out = {HexDigit(hex[0]) / 15.0, HexDigit(hex[1]) / 15.0, HexDigit(hex[2]) / 15.0, 1.0};
        return true;
    case 6:
        out = {pair(0), pair(2), pair(4), 1.0};
        return true;
    case 8:
        out = {pair(0), pair(2), pair(4), pair(6)};
        return true;
    default:
        return false;
    }
}

ArtPaint ArtPaint::Solid(const ArtColour& colour)
{
    ArtPaint p;
    p.m_Colour = colour;
    return p;
}

ArtPaint ArtPaint::Linear(double x0, double y0, double x1, double y1)
{
    ArtPaint p;
    p.m_Kind = Kind::Linear;
    p.m_Geometry[0] = x0;
    p.m_Geometry[1] = y0;
    p.m_Geometry[2] = x1;
    p.m_Geometry[3] = y1;
    return p;
}

ArtPaint ArtPaint::Radial(double x0, double y0, double r0, double x1, double y1, double r1)
{
    ArtPaint p;
    p.m_Kind = Kind::Radial;
    const double g[6] = {x0, y0, r0, x1, y1, r1};
    for (int i = 0; i < 6; ++i)
        p.m_Geometry[i] = g[i];
    return p;
}
