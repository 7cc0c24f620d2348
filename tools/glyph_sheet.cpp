#include "tools/glyph_sheet.h"

#include "core/xml.h"
#include "platform/cp1252.h"
#include "tools/xml_text_writer.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <png.h>

#include <algorithm>
#include <cstdio>

namespace
{

struct FreeType
{
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    ~FreeType()
    {
        if (face)
            FT_Done_Face(face);
        if (library)
            FT_Done_FreeType(library);
    }
};

// One rendered glyph's coverage, kept until the sheet's size is known.
struct Bitmap
{
    int left = 0, top = 0, width = 0, rows = 0, advance = 0;
    std::vector<std::uint8_t> coverage;
};

// `over` composited over `under`, both ARGB with straight alpha.
std::uint32_t Over(std::uint32_t over, std::uint32_t under)
{
    const std::uint32_t oa = over >> 24, ua = under >> 24;
    const std::uint32_t a = oa + ua * (255 - oa) / 255;
    if (a == 0)
        return 0;
    std::uint32_t out = a << 24;
    for (int shift = 0; shift < 24; shift += 8)
    {
        const std::uint32_t oc = (over >> shift) & 0xFF, uc = (under >> shift) & 0xFF;
        const std::uint32_t c = (oc * oa + uc * ua * (255 - oa) / 255 + a / 2) / a;
        out |= std::min<std::uint32_t>(c, 255) << shift;
    }
    return out;
}

} // namespace

std::vector<std::uint8_t> GlyphSheet::PrintableCodes()
{
    std::vector<std::uint8_t> codes;
    for (int c = 0x20; c <= 0xFF; ++c)
    {
        if (c == 0x7F || c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D)
            continue;
        codes.push_back(static_cast<std::uint8_t>(c));
    }
    return codes;
}

std::unique_ptr<GlyphSheet> GlyphSheet::Make(const GlyphSheetOptions& options, std::string& error)
{
    auto sheet = std::unique_ptr<GlyphSheet>(new GlyphSheet);
    sheet->m_Options = options;
    if (sheet->m_Options.codes.empty())
        sheet->m_Options.codes = PrintableCodes();
    const std::vector<std::uint8_t>& codes = sheet->m_Options.codes;
    if (options.pixelSize < 2 || options.pixelSize > 512)
    {
        error = "the size must be 2 to 512 pixels";
        return nullptr;
    }
    const std::uint32_t shadow = options.shadowColour;
    const int shadowOffset = shadow ? 1 : 0;

    FreeType ft;
    if (FT_Init_FreeType(&ft.library) || FT_New_Face(ft.library, options.fontPath.c_str(), 0, &ft.face))
    {
        error = options.fontPath + ": cannot be read as a font";
        return nullptr;
    }
    if (FT_Select_Charmap(ft.face, FT_ENCODING_UNICODE) || FT_Set_Pixel_Sizes(ft.face, 0, options.pixelSize))
    {
        error = options.fontPath + ": no Unicode map or no such size";
        return nullptr;
    }

    // Render every glyph first: the cell height is the tallest reach above and below the
    // baseline, at least the font's own ascender and descender.
    std::vector<Bitmap> bitmaps;
    int ascent = static_cast<int>((ft.face->size->metrics.ascender + 63) / 64);
    int descent = static_cast<int>((-ft.face->size->metrics.descender + 63) / 64);
    for (std::uint8_t code : codes)
    {
        const char32_t unicode = plat::Cp1252ToUnicode(code);
        const FT_UInt index = FT_Get_Char_Index(ft.face, unicode);
        if (index == 0)
        {
            char text[96];
            std::snprintf(text, sizeof text, ": no glyph for U+%04X (code %u)",
                          static_cast<unsigned>(unicode), code);
            error = options.fontPath + text;
            return nullptr;
        }
        if (FT_Load_Glyph(ft.face, index, FT_LOAD_RENDER) ||
            ft.face->glyph->bitmap.pixel_mode != FT_PIXEL_MODE_GRAY)
        {
            error = options.fontPath + ": a glyph cannot be rendered in grey levels";
            return nullptr;
        }
        const FT_GlyphSlot slot = ft.face->glyph;
        Bitmap b;
        b.left = slot->bitmap_left;
        b.top = slot->bitmap_top;
        b.width = static_cast<int>(slot->bitmap.width);
        b.rows = static_cast<int>(slot->bitmap.rows);
        b.advance = static_cast<int>((slot->advance.x + 32) / 64);
        b.coverage.resize(static_cast<std::size_t>(b.width) * static_cast<std::size_t>(b.rows));
        for (int y = 0; y < b.rows; ++y)
            std::copy_n(slot->bitmap.buffer + static_cast<std::ptrdiff_t>(y) * slot->bitmap.pitch, b.width,
                        b.coverage.begin() + static_cast<std::ptrdiff_t>(y) * b.width);
        if (b.rows > 0)
        {
            ascent = std::max(ascent, b.top);
            descent = std::max(descent, b.rows - b.top + shadowOffset);
        }
        bitmaps.push_back(std::move(b));
    }
    ascent = std::max(ascent, 1);
    const int height = ascent + descent;
    sheet->m_CellHeight = height;

    // Place the cells: a border column before each, lines of cells between separator rows.
    struct Placed
    {
        int x, line, width, offset;
    };
    std::vector<Placed> placed;
    const int sheetWidth = static_cast<int>(options.sheetWidth);
    int x = 1, line = 0;
    for (const Bitmap& b : bitmaps)
    {
        const int left = std::min(0, b.left);
        const int right = std::max(b.advance, b.left + b.width + shadowOffset);
        const int width = std::max(1, right - left);
        if (width + 2 > sheetWidth)
        {
            error = "a glyph is wider than the sheet";
            return nullptr;
        }
        if (x + width + 1 > sheetWidth)
        {
            x = 1;
            ++line;
        }
        placed.push_back({x, line, width, b.left - left});
        x += width + 1;
    }
    const int lines = placed.empty() ? 1 : line + 1;
    sheet->m_Width = options.sheetWidth;
    sheet->m_Height = static_cast<std::uint32_t>(1 + lines * (height + 1));
    sheet->m_Argb.assign(static_cast<std::size_t>(sheet->m_Width) * sheet->m_Height, kMarker);
    auto at = [&](int px, int py) -> std::uint32_t&
    { return sheet->m_Argb[static_cast<std::size_t>(py) * sheet->m_Width + static_cast<std::size_t>(px)]; };

    for (std::size_t i = 0; i < placed.size(); ++i)
    {
        const Placed& p = placed[i];
        const Bitmap& b = bitmaps[i];
        const int top = 1 + p.line * (height + 1);
        for (int y = 0; y < height; ++y)
            for (int cx = 0; cx < p.width; ++cx)
                at(p.x + cx, top + y) = 0;
        at(p.x - 1, top + ascent - 1) = kBaseline; // the baseline texel in the left border
        // The glyph's pixels: its top row sits `b.top` rows above the baseline row's bottom.
        const int originY = top + ascent - b.top;
        for (int pass = shadow ? 0 : 1; pass < 2; ++pass)
        {
            const int d = pass == 0 ? shadowOffset : 0;
            const std::uint32_t rgb = pass == 0 ? (shadow & 0xFFFFFF) : 0xFFFFFF;
            const std::uint32_t alpha = pass == 0 ? shadow >> 24 : 255;
            for (int y = 0; y < b.rows; ++y)
                for (int gx = 0; gx < b.width; ++gx)
                {
                    const std::uint32_t c = b.coverage[static_cast<std::size_t>(y * b.width + gx)];
                    if (c == 0)
                        continue;
                    std::uint32_t& t = at(p.x + p.offset + gx + d, originY + y + d);
                    t = Over(((c * alpha + 127) / 255) << 24 | rgb, t);
                }
        }
        sheet->m_Cells.push_back({codes[i], p.width, descent});
    }
    sheet->m_Argb.back() = kBaseline; // the bottom-right texel names colour B
    return sheet;
}

std::vector<std::uint8_t> GlyphSheet::EncodePng() const
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = m_Width;
    image.height = m_Height;
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> rgba(m_Argb.size() * 4);
    for (std::size_t i = 0; i < m_Argb.size(); ++i)
    {
        const std::uint32_t t = m_Argb[i];
        rgba[i * 4] = static_cast<std::uint8_t>(t >> 16);
        rgba[i * 4 + 1] = static_cast<std::uint8_t>(t >> 8);
        rgba[i * 4 + 2] = static_cast<std::uint8_t>(t);
        rgba[i * 4 + 3] = static_cast<std::uint8_t>(t >> 24);
    }
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr))
        return {};
    std::vector<std::uint8_t> out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), 0, nullptr))
        return {};
    out.resize(size);
    return out;
}

bool GlyphSheet::FontDocument(const std::string& imageName, std::string& out, std::string& error) const
{
    enXml root(CNameAtom("Font"));
    root.AddChild(CNameAtom("Image"))->SetStringAttribute(CNameAtom("FileName"), imageName);
    root.SetIntValue(CNameAtom("iScreenResolutionX"), m_Options.screenWidth);
    root.SetIntValue(CNameAtom("iScreenResolutionY"), m_Options.screenHeight);
    root.SetFloatValue(CNameAtom("fLineSpacing"), m_Options.lineSpacing);
    enXml* letters = root.AddChild(CNameAtom("Letters"));
    for (const Cell& cell : m_Cells)
    {
        enXml* letter = letters->AddChild(CNameAtom("Letter"));
        // Visible ASCII as itself; the space and every code above 127 by number, so the
        // document reads the same in any editor.
        if (cell.code > 0x20 && cell.code < 0x7F)
            letter->SetStringAttribute(CNameAtom("Char"), std::string(1, static_cast<char>(cell.code)));
        else
            letter->SetIntAttribute(CNameAtom("ASCII"), cell.code);
    }
    return CXmlTextWriter::Write(root, out, error);
}
