// A font file (TrueType or OpenType, from a Debian font package) whose glyph outlines the art
// maker adds to a path, unhinted and unscaled by any system setting, so text is drawn the same
// on every machine and can be filled, stroked and shadowed like any shape.
#pragma once

#include <memory>
#include <string>

typedef struct _cairo cairo_t;

class ArtFont
{
  public:
    // Null with a reason when the file cannot be read as a font.
    static std::unique_ptr<ArtFont> Load(const std::string& path, std::string& error);
    ~ArtFont();
    ArtFont(const ArtFont&) = delete;
    ArtFont& operator=(const ArtFont&) = delete;

    struct Extents
    {
        double width;   // advance of the whole text
        double ascent;  // above the baseline (the font's ascender)
        double descent; // below the baseline, positive
    };
    // UTF-8 text at a size in pixels (the em square).
    Extents Measure(const std::string& text, double size) const;
    // Adds the outlines of the text to the path of `cr`, its baseline starting at (x, y) in user
    // space. Returns the advance.
    double AppendPath(cairo_t* cr, const std::string& text, double size, double x, double y) const;

  private:
    struct Faces;
    explicit ArtFont(std::unique_ptr<Faces> faces);
    double Walk(const std::string& text, double size, cairo_t* cr, double x, double y) const;

    std::unique_ptr<Faces> m_Faces;
};
