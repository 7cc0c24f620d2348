// What the art maker fills and strokes with: a solid colour, or a linear or radial gradient
// through colour stops. Colours are straight (not premultiplied) RGBA in 0..1.
#pragma once

#include <string>
#include <vector>

struct ArtColour
{
    double r = 0, g = 0, b = 0, a = 1;
};

// "#rgb", "#rrggbb" or "#rrggbbaa" (hexadecimal); false on anything else.
bool ParseArtColour(const std::string& text, ArtColour& out);

struct ArtStop
{
    double offset;
    ArtColour colour;
};

class ArtPaint
{
  public:
    enum class Kind
    {
        Solid,
        Linear,
        Radial
    };

    static ArtPaint Solid(const ArtColour& colour);
    // From (x0, y0) to (x1, y1) in the user space of the drawing that uses it.
    static ArtPaint Linear(double x0, double y0, double x1, double y1);
    // From the circle (x0, y0, r0) to the circle (x1, y1, r1).
    static ArtPaint Radial(double x0, double y0, double r0, double x1, double y1, double r1);
    void AddStop(double offset, const ArtColour& colour) { m_Stops.push_back({offset, colour}); }

    Kind GetKind() const { return m_Kind; }
    const ArtColour& Colour() const { return m_Colour; }
    const double* Geometry() const { return m_Geometry; }
    const std::vector<ArtStop>& Stops() const { return m_Stops; }

  private:
    Kind m_Kind = Kind::Solid;
    ArtColour m_Colour;
    double m_Geometry[6] = {};
    std::vector<ArtStop> m_Stops;
};
