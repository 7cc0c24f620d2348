#include "tools/art_font.h"

#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <vector>

struct ArtFont::Faces
{
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    ~Faces()
    {
        if (face)
            FT_Done_Face(face);
        if (library)
            FT_Done_FreeType(library);
    }
};

namespace
{

// Code points of UTF-8 text; a malformed byte stands for itself (as Latin-1).
std::vector<char32_t> DecodeUtf8(const std::string& text)
{
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < text.size();)
    {
        const auto b = static_cast<unsigned char>(text[i]);
        int extra = b >= 0xF0 && b < 0xF8 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
        char32_t c = extra == 3 ? b & 0x07u : extra == 2 ? b & 0x0Fu : extra == 1 ? b & 0x1Fu : b;
        bool ok = b < 0x80 || extra > 0;
        for (int k = 1; ok && k <= extra; ++k)
        {
            const std::size_t j = i + k;
            ok = j < text.size() && (static_cast<unsigned char>(text[j]) & 0xC0u) == 0x80u;
            if (ok)
                c = (c << 6) | (static_cast<unsigned char>(text[j]) & 0x3Fu);
        }
        if (!ok)
        {
            out.push_back(b);
            ++i;
            continue;
        }
        out.push_back(c);
        i += extra + 1;
    }
    return out;
}

// Glyph outlines in font units, placed and flipped onto a cairo path.
struct OutlineSink
{
    cairo_t* cr;
    double scale, x, y;
    double lastX = 0, lastY = 0; // current point in font units
    bool open = false;

    double X(double u) const { return x + u * scale; }
    double Y(double v) const { return y - v * scale; }
};

int MoveTo(const FT_Vector* to, void* user)
{
    auto* s = static_cast<OutlineSink*>(user);
    if (s->open)
        cairo_close_path(s->cr);
    cairo_move_to(s->cr, s->X(to->x), s->Y(to->y));
    s->lastX = to->x;
    s->lastY = to->y;
    s->open = true;
    return 0;
}

int LineTo(const FT_Vector* to, void* user)
{
    auto* s = static_cast<OutlineSink*>(user);
    cairo_line_to(s->cr, s->X(to->x), s->Y(to->y));
    s->lastX = to->x;
    s->lastY = to->y;
    return 0;
}

int ConicTo(const FT_Vector* control, const FT_Vector* to, void* user)
{
    // A quadratic curve as the cubic with control points two thirds of the way to its control.
    auto* s = static_cast<OutlineSink*>(user);
    const double c1x = s->lastX + 2.0 / 3.0 * (control->x - s->lastX);
    const double c1y = s->lastY + 2.0 / 3.0 * (control->y - s->lastY);
    const double c2x = to->x + 2.0 / 3.0 * (control->x - to->x);
    const double c2y = to->y + 2.0 / 3.0 * (control->y - to->y);
    cairo_curve_to(s->cr, s->X(c1x), s->Y(c1y), s->X(c2x), s->Y(c2y), s->X(to->x), s->Y(to->y));
    s->lastX = to->x;
    s->lastY = to->y;
    return 0;
}

int CubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user)
{
    auto* s = static_cast<OutlineSink*>(user);
    cairo_curve_to(s->cr, s->X(c1->x), s->Y(c1->y), s->X(c2->x), s->Y(c2->y), s->X(to->x), s->Y(to->y));
    s->lastX = to->x;
    s->lastY = to->y;
    return 0;
}

} // namespace

ArtFont::ArtFont(std::unique_ptr<Faces> faces) : m_Faces(std::move(faces)) {}

ArtFont::~ArtFont() = default;

std::unique_ptr<ArtFont> ArtFont::Load(const std::string& path, std::string& error)
{
    auto faces = std::make_unique<Faces>();
    if (FT_Init_FreeType(&faces->library) != 0)
    {
        faces->library = nullptr;
        error = "the font library could not start";
        return nullptr;
    }
    if (FT_New_Face(faces->library, path.c_str(), 0, &faces->face) != 0)
    {
        faces->face = nullptr;
        error = "cannot read the font file '" + path + "'";
        return nullptr;
    }
    if (!FT_IS_SCALABLE(faces->face) || faces->face->units_per_EM == 0)
    {
        error = "'" + path + "' has no outlines";
        return nullptr;
    }
    return std::unique_ptr<ArtFont>(new ArtFont(std::move(faces)));
}

ArtFont::Extents ArtFont::Measure(const std::string& text, double size) const
{
    const double scale = size / m_Faces->face->units_per_EM;
    return {Walk(text, size, nullptr, 0, 0), m_Faces->face->ascender * scale,
            -m_Faces->face->descender * scale};
}

double ArtFont::AppendPath(cairo_t* cr, const std::string& text, double size, double x, double y) const
{
    return Walk(text, size, cr, x, y);
}

double ArtFont::Walk(const std::string& text, double size, cairo_t* cr, double x, double y) const
{
    FT_Face face = m_Faces->face;
    const double scale = size / face->units_per_EM;
    const FT_Outline_Funcs funcs = {MoveTo, LineTo, ConicTo, CubicTo, 0, 0};
    double pen = 0;
    FT_UInt previous = 0;
    for (char32_t c : DecodeUtf8(text))
    {
        const FT_UInt glyph = FT_Get_Char_Index(face, c);
        if (previous && glyph && FT_HAS_KERNING(face))
        {
            FT_Vector kern;
            if (FT_Get_Kerning(face, previous, glyph, FT_KERNING_UNSCALED, &kern) == 0)
                pen += kern.x * scale;
        }
        if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0)
            continue;
        if (cr && face->glyph->format == FT_GLYPH_FORMAT_OUTLINE)
        {
            OutlineSink sink{cr, scale, x + pen, y};
            FT_Outline_Decompose(&face->glyph->outline, &funcs, &sink);
            if (sink.open)
                cairo_close_path(cr);
        }
        pen += face->glyph->advance.x * scale;
        previous = glyph;
    }
    return pen;
}
