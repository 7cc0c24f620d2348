// The font-sheet maker's library: the glyphs of a TrueType or OpenType font rendered by
// FreeType at a pixel size into a glyph sheet laid out as the game's bitmap fonts scan it
// (separator rows and cell borders in a marker colour, one baseline texel of a second marker
// colour in each cell's left border, glyphs in white with their coverage as alpha), and the
// font document that names the sheet and the character of each cell in scan order.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct GlyphSheetOptions
{
    std::string fontPath;
    int pixelSize = 16;
    // Windows-1252 codes in the order of the cells; empty: every printable one.
    std::vector<std::uint8_t> codes;
    std::uint32_t sheetWidth = 512;
    int screenWidth = 640, screenHeight = 480; // the screen the sheet is drawn for
    float lineSpacing = 0.0f;
    // A drop shadow one pixel right and down, in this ARGB colour, when not 0.
    std::uint32_t shadowColour = 0;
};

class GlyphSheet
{
  public:
    // The marker colours are transparent and nearly black, so a filtered or scaled glyph that
    // samples a border texel at its edge only fades there, as it does towards its own
    // transparent black background, instead of taking on a colour. No glyph texel can equal
    // them: a texel with no coverage is exactly transparent black.
    static constexpr std::uint32_t kMarker = 0x00100010;   // colour A: separators and borders
    static constexpr std::uint32_t kBaseline = 0x00001000; // colour B: baseline texels

    // What was drawn for one cell.
    struct Cell
    {
        std::uint8_t code;
        int width;   // texels, the pen's advance
        int descent; // texels below the baseline
    };

    // The printable Windows-1252 codes: 0x20 to 0x7E and 0x80 to 0xFF but the five unassigned.
    static std::vector<std::uint8_t> PrintableCodes();

    // Null, with a reason, when the font cannot be read, lacks a glyph for a code, or a glyph
    // does not fit the sheet's width.
    static std::unique_ptr<GlyphSheet> Make(const GlyphSheetOptions& options, std::string& error);

    // PNG bytes (8-bit RGBA); empty when encoding fails.
    std::vector<std::uint8_t> EncodePng() const;
    // The font document as text XML (UTF-8), naming `imageName` as the glyph image.
    bool FontDocument(const std::string& imageName, std::string& out, std::string& error) const;

    std::uint32_t m_Width = 0, m_Height = 0;
    std::vector<std::uint32_t> m_Argb; // rows from the top
    int m_CellHeight = 0;              // every cell's height
    std::vector<Cell> m_Cells;         // in scan order

  private:
    GlyphSheetOptions m_Options;
};
