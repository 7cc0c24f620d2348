#include "tools/art_canvas.h"

#include "tools/art_blur.h"
#include "tools/art_font.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{

struct BlendName
{
    const char* name;
    ArtBlend blend;
    cairo_operator_t op;
};

const BlendName kBlends[] = {
    {"over", ArtBlend::Over, CAIRO_OPERATOR_OVER},
    {"multiply", ArtBlend::Multiply, CAIRO_OPERATOR_MULTIPLY},
    {"screen", ArtBlend::Screen, CAIRO_OPERATOR_SCREEN},
    {"overlay", ArtBlend::Overlay, CAIRO_OPERATOR_OVERLAY},
    {"darken", ArtBlend::Darken, CAIRO_OPERATOR_DARKEN},
    {"lighten", ArtBlend::Lighten, CAIRO_OPERATOR_LIGHTEN},
    {"colour-dodge", ArtBlend::ColourDodge, CAIRO_OPERATOR_COLOR_DODGE},
    {"colour-burn", ArtBlend::ColourBurn, CAIRO_OPERATOR_COLOR_BURN},
    {"hard-light", ArtBlend::HardLight, CAIRO_OPERATOR_HARD_LIGHT},
    {"soft-light", ArtBlend::SoftLight, CAIRO_OPERATOR_SOFT_LIGHT},
    {"difference", ArtBlend::Difference, CAIRO_OPERATOR_DIFFERENCE},
    {"exclusion", ArtBlend::Exclusion, CAIRO_OPERATOR_EXCLUSION},
    {"add", ArtBlend::Add, CAIRO_OPERATOR_ADD},
    {"hue", ArtBlend::Hue, CAIRO_OPERATOR_HSL_HUE},
    {"saturation", ArtBlend::Saturation, CAIRO_OPERATOR_HSL_SATURATION},
    {"colour", ArtBlend::Colour, CAIRO_OPERATOR_HSL_COLOR},
    {"luminosity", ArtBlend::Luminosity, CAIRO_OPERATOR_HSL_LUMINOSITY},
    {"erase", ArtBlend::Erase, CAIRO_OPERATOR_DEST_OUT},
    {"mask", ArtBlend::Mask, CAIRO_OPERATOR_DEST_IN},
};

cairo_operator_t Operator(ArtBlend blend)
{
    for (const BlendName& b : kBlends)
        if (b.blend == blend)
            return b.op;
    return CAIRO_OPERATOR_OVER;
}

std::uint32_t* Pixels(cairo_surface_t* s)
{
    return reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(s));
}

int StrideWords(cairo_surface_t* s)
{
    return cairo_image_surface_get_stride(s) / 4;
}

std::uint8_t Channel(double v)
{
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
}

cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length)
{
    auto* out = static_cast<std::vector<std::uint8_t>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

} // namespace

bool ParseArtBlend(const std::string& name, ArtBlend& out)
{
    for (const BlendName& b : kBlends)
        if (name == b.name)
        {
            out = b.blend;
            return true;
        }
    return false;
}

ArtCanvas::ArtCanvas(int width, int height)
    : m_Width(std::clamp(width, 1, 8192)), m_Height(std::clamp(height, 1, 8192))
{
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, m_Width, m_Height);
    m_Layers.push_back({s, cairo_create(s), {}});
}

ArtCanvas::~ArtCanvas()
{
    for (Layer& layer : m_Layers)
    {
        cairo_destroy(layer.cr);
        cairo_surface_destroy(layer.surface);
    }
}

std::string ArtCanvas::Error() const
{
    for (const Layer& layer : m_Layers)
    {
        if (cairo_status(layer.cr) != CAIRO_STATUS_SUCCESS)
            return cairo_status_to_string(cairo_status(layer.cr));
        if (cairo_surface_status(layer.surface) != CAIRO_STATUS_SUCCESS)
            return cairo_status_to_string(cairo_surface_status(layer.surface));
    }
    return {};
}

void ArtCanvas::NewPath()
{
    cairo_new_path(Cr());
}

void ArtCanvas::MoveTo(double x, double y)
{
    cairo_move_to(Cr(), x, y);
}

void ArtCanvas::LineTo(double x, double y)
{
    cairo_line_to(Cr(), x, y);
}

void ArtCanvas::CurveTo(double x1, double y1, double x2, double y2, double x3, double y3)
{
    cairo_curve_to(Cr(), x1, y1, x2, y2, x3, y3);
}

void ArtCanvas::ClosePath()
{
    cairo_close_path(Cr());
}

void ArtCanvas::Rect(double x, double y, double w, double h)
{
    cairo_rectangle(Cr(), x, y, w, h);
}

void ArtCanvas::RoundedRect(double x, double y, double w, double h, double radius)
{
    const double r = std::clamp(radius, 0.0, std::min(std::abs(w), std::abs(h)) / 2);
    cairo_t* cr = Cr();
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void ArtCanvas::Circle(double cx, double cy, double r)
{
    cairo_new_sub_path(Cr());
    cairo_arc(Cr(), cx, cy, std::abs(r), 0, 2 * M_PI);
    cairo_close_path(Cr());
}

void ArtCanvas::Ellipse(double cx, double cy, double rx, double ry)
{
    if (rx == 0 || ry == 0)
        return;
    cairo_t* cr = Cr();
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_close_path(cr);
    cairo_restore(cr);
}

void ArtCanvas::Arc(double cx, double cy, double r, double a1, double a2)
{
    if (a2 >= a1)
        cairo_arc(Cr(), cx, cy, std::abs(r), a1, a2);
    else
        cairo_arc_negative(Cr(), cx, cy, std::abs(r), a1, a2);
}

void ArtCanvas::Polygon(const std::vector<double>& xy)
{
    if (xy.size() < 4)
        return;
    cairo_move_to(Cr(), xy[0], xy[1]);
    for (std::size_t i = 2; i + 1 < xy.size(); i += 2)
        cairo_line_to(Cr(), xy[i], xy[i + 1]);
    cairo_close_path(Cr());
}

void ArtCanvas::Star(double cx, double cy, int points, double outer, double inner, double rotation)
{
    points = std::clamp(points, 2, 1000);
    std::vector<double> xy;
    for (int i = 0; i < 2 * points; ++i)
    {
        const double angle = rotation + i * M_PI / points;
        const double r = i % 2 == 0 ? outer : inner;
        xy.push_back(cx + r * std::sin(angle));
        xy.push_back(cy - r * std::cos(angle));
    }
    Polygon(xy);
}

double ArtCanvas::Text(const ArtFont& font, double size, const std::string& text, double x, double y,
                       double align)
{
    const double width = font.Measure(text, size).width;
    return font.AppendPath(Cr(), text, size, x - align * width, y);
}

void ArtCanvas::SetSource(const ArtPaint& paint)
{
    cairo_t* cr = Cr();
    if (paint.GetKind() == ArtPaint::Kind::Solid)
    {
        const ArtColour& c = paint.Colour();
        cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
        return;
    }
    const double* g = paint.Geometry();
    cairo_pattern_t* pattern = paint.GetKind() == ArtPaint::Kind::Linear
                                   ? cairo_pattern_create_linear(g[0], g[1], g[2], g[3])
                                   : cairo_pattern_create_radial(g[0], g[1], g[2], g[3], g[4], g[5]);
    for (const ArtStop& s : paint.Stops())
        cairo_pattern_add_color_stop_rgba(pattern, s.offset, s.colour.r, s.colour.g, s.colour.b, s.colour.a);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    cairo_set_source(cr, pattern);
    cairo_pattern_destroy(pattern);
}

void ArtCanvas::Fill(const ArtPaint& paint, bool keep)
{
    SetSource(paint);
    if (keep)
        cairo_fill_preserve(Cr());
    else
        cairo_fill(Cr());
}

void ArtCanvas::Stroke(const ArtPaint& paint, double width, bool keep)
{
    cairo_t* cr = Cr();
    SetSource(paint);
    cairo_set_line_width(cr, std::max(width, 0.0));
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    if (keep)
        cairo_stroke_preserve(cr);
    else
        cairo_stroke(cr);
}

void ArtCanvas::Paint(const ArtPaint& paint)
{
    SetSource(paint);
    cairo_paint(Cr());
}

void ArtCanvas::PaintNoise(const ArtNoiseFill& fill)
{
    const ArtNoise noise(fill.seed);
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, m_Width, m_Height);
    if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS || !Pixels(image))
    {
        cairo_surface_destroy(image);
        return;
    }
    cairo_surface_flush(image);
    std::uint32_t* px = Pixels(image);
    const int stride = StrideWords(image);
    const double span = fill.high - fill.low;
    const double sx = fill.scaleX > 0 ? fill.scaleX : 1, sy = fill.scaleY > 0 ? fill.scaleY : 1;
    for (int y = 0; y < m_Height; ++y)
        for (int x = 0; x < m_Width; ++x)
        {
            const double v = noise.Fractal(fill.kind, (x + 0.5) / sx, (y + 0.5) / sy, fill.octaves);
            const double t =
                span != 0 ? std::clamp((v - fill.low) / span, 0.0, 1.0) : (v >= fill.low ? 1.0 : 0.0);
            const double a = fill.from.a + (fill.to.a - fill.from.a) * t;
            auto mix = [&](double from, double to) { return Channel((from + (to - from) * t) * a); };
            const std::uint32_t r = mix(fill.from.r, fill.to.r), g = mix(fill.from.g, fill.to.g),
                                b = mix(fill.from.b, fill.to.b), alpha = Channel(a);
            px[y * stride + x] = alpha << 24 | r << 16 | g << 8 | b;
        }
    cairo_surface_mark_dirty(image);
    cairo_t* cr = Cr();
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_set_source_surface(cr, image, 0, 0);
    cairo_paint_with_alpha(cr, std::clamp(fill.opacity, 0.0, 1.0));
    cairo_restore(cr);
    cairo_surface_destroy(image);
}

void ArtCanvas::DrawCanvas(const ArtCanvas& source, double x, double y, double opacity)
{
    if (&source == this)
        return;
    cairo_surface_flush(source.m_Layers[0].surface);
    cairo_t* cr = Cr();
    cairo_save(cr);
    cairo_set_source_surface(cr, source.m_Layers[0].surface, x, y);
    cairo_paint_with_alpha(cr, std::clamp(opacity, 0.0, 1.0));
    cairo_restore(cr);
}

void ArtCanvas::Clip()
{
    cairo_clip(Cr());
}

void ArtCanvas::ResetClip()
{
    cairo_reset_clip(Cr());
}

void ArtCanvas::Save()
{
    cairo_save(Cr());
}

void ArtCanvas::Restore()
{
    cairo_restore(Cr());
}

void ArtCanvas::Translate(double x, double y)
{
    cairo_translate(Cr(), x, y);
}

void ArtCanvas::Scale(double sx, double sy)
{
    cairo_scale(Cr(), sx, sy);
}

void ArtCanvas::Rotate(double radians)
{
    cairo_rotate(Cr(), radians);
}

void ArtCanvas::ResetTransform()
{
    cairo_identity_matrix(Cr());
}

void ArtCanvas::BeginLayer(const ArtLayerStyle& style)
{
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, m_Width, m_Height);
    cairo_t* cr = cairo_create(s);
    cairo_matrix_t m;
    cairo_get_matrix(Cr(), &m);
    cairo_set_matrix(cr, &m);
    m_Layers.push_back({s, cr, style});
}

void ArtCanvas::DrawEffect(cairo_t* target, cairo_surface_t* layer, const ArtEffect& effect, double opacity)
{
    // The silhouette: the layer's coverage, moved by the whole pixels of the offset, blurred,
    // scaled by the strength. Moved before it is blurred, so that the blur's soft fringe runs on
    // into the strip the offset uncovers instead of stopping at a hard edge there.
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, m_Width, m_Height);
    cairo_surface_flush(mask);
    const std::uint32_t* from = Pixels(layer);
    std::uint32_t* to = Pixels(mask);
    if (!from || !to) // out of memory: the canvas reports the failed surface
    {
        cairo_surface_destroy(mask);
        return;
    }
    const int fromStride = StrideWords(layer), toStride = StrideWords(mask);
    const double shiftX = std::isfinite(effect.dx) ? std::floor(effect.dx) : 0.0;
    const double shiftY = std::isfinite(effect.dy) ? std::floor(effect.dy) : 0.0;
    const int moveX = static_cast<int>(std::clamp(shiftX, -double(m_Width), double(m_Width)));
    const int moveY = static_cast<int>(std::clamp(shiftY, -double(m_Height), double(m_Height)));
    for (int y = 0; y < m_Height; ++y)
        for (int x = 0; x < m_Width; ++x)
        {
            const int sx = x - moveX, sy = y - moveY;
            to[y * toStride + x] =
                sx >= 0 && sx < m_Width && sy >= 0 && sy < m_Height ? from[sy * fromStride + sx] & 0xFF000000u : 0u;
        }
    BlurImage(to, m_Width, m_Height, toStride, effect.blur);
    if (effect.strength != 1)
        for (int y = 0; y < m_Height; ++y)
            for (int x = 0; x < m_Width; ++x)
            {
                std::uint32_t& p = to[y * toStride + x];
                p = static_cast<std::uint32_t>(Channel((p >> 24) / 255.0 * effect.strength)) << 24;
            }
    cairo_surface_mark_dirty(mask);
    cairo_save(target);
    cairo_identity_matrix(target);
    cairo_set_source_rgba(target, effect.colour.r, effect.colour.g, effect.colour.b,
                          effect.colour.a * std::clamp(opacity, 0.0, 1.0));
    cairo_mask_surface(target, mask, effect.dx - shiftX, effect.dy - shiftY);
    cairo_restore(target);
    cairo_surface_destroy(mask);
}

bool ArtCanvas::EndLayer()
{
    if (m_Layers.size() < 2)
        return false;
    Layer layer = m_Layers.back();
    m_Layers.pop_back();
    cairo_surface_flush(layer.surface);
    const ArtLayerStyle& style = layer.style;
    if (style.blur >= 0.5 && Pixels(layer.surface))
    {
        BlurImage(Pixels(layer.surface), m_Width, m_Height, StrideWords(layer.surface), style.blur);
        cairo_surface_mark_dirty(layer.surface);
    }
    cairo_t* target = Cr();
    if (style.shadow.on)
        DrawEffect(target, layer.surface, style.shadow, style.opacity);
    if (style.glow.on)
        DrawEffect(target, layer.surface, style.glow, style.opacity);
    cairo_save(target);
    cairo_identity_matrix(target);
    cairo_set_source_surface(target, layer.surface, 0, 0);
    cairo_set_operator(target, Operator(style.blend));
    cairo_paint_with_alpha(target, std::clamp(style.opacity, 0.0, 1.0));
    cairo_restore(target);
    cairo_destroy(layer.cr);
    cairo_surface_destroy(layer.surface);
    return true;
}

bool ArtCanvas::SetGrid(int columns, int rows)
{
    if (columns < 1 || rows < 1 || m_Width % columns != 0 || m_Height % rows != 0)
        return false;
    m_Columns = columns;
    m_Rows = rows;
    return true;
}

bool ArtCanvas::BeginCell(int column, int row)
{
    if (column < 0 || row < 0 || column >= m_Columns || row >= m_Rows)
        return false;
    const double w = m_Width / m_Columns, h = m_Height / m_Rows;
    cairo_t* cr = Cr();
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_translate(cr, column * w, row * h);
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_clip(cr);
    return true;
}

ArtPixel ArtCanvas::Pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_Width || y >= m_Height)
        return {0, 0, 0, 0};
    cairo_surface_t* s = m_Layers[0].surface;
    cairo_surface_flush(s);
    if (!Pixels(s))
        return {0, 0, 0, 0};
    const std::uint32_t p = Pixels(s)[y * StrideWords(s) + x];
    const std::uint32_t a = p >> 24;
    auto straight = [a](std::uint32_t c)
    { return static_cast<std::uint8_t>(a == 0 ? 0 : std::min<std::uint32_t>(255, (c * 255 + a / 2) / a)); };
    return {straight((p >> 16) & 0xFF), straight((p >> 8) & 0xFF), straight(p & 0xFF),
            static_cast<std::uint8_t>(a)};
}

std::vector<std::uint8_t> ArtCanvas::EncodePng() const
{
    std::vector<std::uint8_t> out;
    cairo_surface_flush(m_Layers[0].surface);
    if (cairo_surface_write_to_png_stream(m_Layers[0].surface, AppendBytes, &out) != CAIRO_STATUS_SUCCESS)
        out.clear();
    return out;
}
