// The art maker's drawing surface: an RGBA canvas over cairo with paths, fills and strokes,
// clips, transforms, layers (opacity, blend mode, blur, soft shadow, glow), glyph outlines,
// seeded noise and atlas cells, written out as PNG with alpha. Coordinates are pixels, y down;
// the same calls give the same pixels on every machine.
#pragma once

#include "tools/art_noise.h"
#include "tools/art_paint.h"

#include <cstdint>
#include <string>
#include <vector>

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;
class ArtFont;

enum class ArtBlend
{
    Over,
    Multiply,
    Screen,
    Overlay,
    Darken,
    Lighten,
    ColourDodge,
    ColourBurn,
    HardLight,
    SoftLight,
    Difference,
    Exclusion,
    Add,
    Hue,
    Saturation,
    Colour,
    Luminosity,
    Erase, // removes what lies below where the layer is drawn
    Mask   // keeps what lies below only where the layer is drawn
};
// "over", "multiply", "screen", ..., "add", "erase", "mask" (the names of the enumerators in lower
// case with "-": "colour-dodge", "hard-light"); false on an unknown name.
bool ParseArtBlend(const std::string& name, ArtBlend& out);

// A blurred copy of a layer's silhouette drawn underneath it: a drop shadow when offset, a glow
// when not. `strength` scales the silhouette's coverage (above 1 widens a glow).
struct ArtEffect
{
    bool on = false;
    double dx = 0, dy = 0, blur = 0, strength = 1;
    ArtColour colour;
};

struct ArtLayerStyle
{
    double opacity = 1;
    ArtBlend blend = ArtBlend::Over;
    double blur = 0; // of the layer's own content, standard deviation in pixels
    ArtEffect shadow;
    ArtEffect glow;
};

// Straight (not premultiplied) 8-bit RGBA.
struct ArtPixel
{
    std::uint8_t r, g, b, a;
};

struct ArtNoiseFill
{
    std::uint32_t seed = 1;
    ArtNoise::Kind kind = ArtNoise::Kind::Perlin;
    double scaleX = 32, scaleY = 32; // pixels per lattice step of the first octave
    int octaves = 4;
    // Noise values from `low` to `high` blend `from` into `to`; below and above they clamp.
    double low = 0, high = 1;
    ArtColour from, to;
    double opacity = 1;
};

class ArtCanvas
{
  public:
    // A transparent canvas; sizes are clamped to 1..8192.
    ArtCanvas(int width, int height);
    ~ArtCanvas();
    ArtCanvas(const ArtCanvas&) = delete;
    ArtCanvas& operator=(const ArtCanvas&) = delete;

    int Width() const { return m_Width; }
    int Height() const { return m_Height; }
    // Empty while all is well; otherwise what went wrong (an unbalanced restore, a bad matrix).
    std::string Error() const;

    // Paths, added to the current path in user space.
    void NewPath();
    void MoveTo(double x, double y);
    void LineTo(double x, double y);
    void CurveTo(double x1, double y1, double x2, double y2, double x3, double y3);
    void ClosePath();
    void Rect(double x, double y, double w, double h);
    void RoundedRect(double x, double y, double w, double h, double radius);
    void Circle(double cx, double cy, double r);
    void Ellipse(double cx, double cy, double rx, double ry);
    // An open arc from angle a1 to a2 (radians, clockwise on screen), joined to the current
    // point if there is one.
    void Arc(double cx, double cy, double r, double a1, double a2);
    // Closed polygon through x0, y0, x1, y1, ...
    void Polygon(const std::vector<double>& xy);
    // A star of `points` tips at radius `outer`, notches at `inner`, first tip at `rotation`
    // radians from straight up.
    void Star(double cx, double cy, int points, double outer, double inner, double rotation);
    // Glyph outlines; `align` 0 puts the text's start at x, 0.5 its middle, 1 its end; y is the
    // baseline. Returns the advance.
    double Text(const ArtFont& font, double size, const std::string& text, double x, double y, double align);

    // Painting: fill and stroke use the current path and clear it unless `keep`.
    void Fill(const ArtPaint& paint, bool keep = false);
    void Stroke(const ArtPaint& paint, double width, bool keep = false);
    // Paints the whole clip area.
    void Paint(const ArtPaint& paint);
    void PaintNoise(const ArtNoiseFill& fill);
    // Another canvas as an image with its top left at (x, y) in user space.
    void DrawCanvas(const ArtCanvas& source, double x, double y, double opacity);

    // Clipping intersects the clip with the current path and clears the path.
    void Clip();
    void ResetClip();
    // Saves and restores the transform and clip of the current layer.
    void Save();
    void Restore();
    void Translate(double x, double y);
    void Scale(double sx, double sy);
    void Rotate(double radians);
    void ResetTransform();

    // Layers: drawing goes to a fresh transparent layer (with the current transform) until
    // EndLayer, which composites it onto the one below with its style, through that one's clip.
    void BeginLayer(const ArtLayerStyle& style);
    // False when no layer is open.
    bool EndLayer();
    int OpenLayers() const { return static_cast<int>(m_Layers.size()) - 1; }

    // Atlas cells: the canvas as `columns` by `rows` equal cells (false unless they divide the
    // size). BeginCell makes (0, 0) the cell's top left corner and clips to it; EndCell undoes
    // both.
    bool SetGrid(int columns, int rows);
    int Columns() const { return m_Columns; }
    int Rows() const { return m_Rows; }
    bool BeginCell(int column, int row);
    void EndCell() { Restore(); }

    // Reading the result; both need all layers closed.
    ArtPixel Pixel(int x, int y) const;
    std::vector<std::uint8_t> EncodePng() const;

  private:
    struct Layer
    {
        cairo_surface_t* surface;
        cairo_t* cr;
        ArtLayerStyle style;
    };
    cairo_t* Cr() const { return m_Layers.back().cr; }
    void SetSource(const ArtPaint& paint);
    void DrawEffect(cairo_t* target, cairo_surface_t* layer, const ArtEffect& effect, double opacity);

    int m_Width, m_Height;
    int m_Columns = 1, m_Rows = 1;
    std::vector<Layer> m_Layers; // [0] is the canvas itself
};
