// Fixtures of the font tests: glyph sheets drawn as text art ('A' the marker colour, 'B' the
// baseline colour, '.' transparent, '#' a white glyph texel), the font list and font files
// written into the temporary executable folder, and a frame over the recording device.
#pragma once

#include "core/xml_cache.h"
#include "render/camera_manager.h"
#include "render/font_cache.h"
#include "render/texture_cache.h"
#include "tests/render/render_fixture.h"
#include "tests/support/pack_fixture.h"

#include <string>
#include <vector>

constexpr gfx::Color kMarkerA = 0xFFFF00FF, kMarkerB = 0xFF00FF00;

inline gfx::Color ArtTexel(char c)
{
    switch (c)
    {
    case 'A':
        return kMarkerA;
    case 'B':
        return kMarkerB;
    case '#':
        return 0xFFFFFFFF;
    default:
        return 0x00000000;
    }
}

// Two glyphs of solid white: a 4 by 8, b 6 by 8, baseline at the bottom row.
inline const std::vector<std::string> kSolidGlyphs = {
    "AAAAAAAAAAAAAA", //
    "A####A######AA", "A####A######AA", "A####A######AA", "A####A######AA", "A####A######AA",
    "A####A######AA", "A####A######AA", "B####B######AA", "AAAAAAAAAAAAAB",
};

// A 32-bit TGA of the art, rows from the top.
inline std::string SheetTga(const std::vector<std::string>& rows)
{
    const auto width = static_cast<std::uint32_t>(rows.at(0).size());
    const auto height = static_cast<std::uint32_t>(rows.size());
    std::string out = TgaImage(width, height, {}, true);
    out[12] = char(width), out[13] = char(width >> 8);
    out[14] = char(height), out[15] = char(height >> 8);
    for (const std::string& row : rows)
        for (char c : row)
        {
            const gfx::Color t = ArtTexel(c);
            out += {char(t), char(t >> 8), char(t >> 16), char(t >> 24)};
        }
    return out;
}

// One line of cells of the given widths, all `height` texels high with the baseline texel at
// offset `baseline` in each left border; marker texels fill the rest of the line.
inline std::vector<std::string> OneLineArt(const std::vector<int>& widths, int height, int baseline)
{
    std::size_t width = 1;
    for (int w : widths)
        width += static_cast<std::size_t>(w) + 1;
    width += 2;
    std::vector<std::string> rows(static_cast<std::size_t>(height) + 2, std::string(width, 'A'));
    for (int y = 1; y <= height; ++y)
    {
        std::string& row = rows[static_cast<std::size_t>(y)];
        std::size_t x = 1;
        for (int w : widths)
        {
            row.replace(x, static_cast<std::size_t>(w), static_cast<std::size_t>(w),
                        y == baseline + 1 ? '#' : '.');
            x += static_cast<std::size_t>(w);
            if (y == baseline + 1)
                row[x] = 'B';
            ++x;
        }
        if (y == baseline + 1)
            row[0] = 'B';
    }
    rows.back().back() = 'B';
    return rows;
}

// Letters of a font file: one Char per character (letters and digits) or ASCII otherwise.
inline std::string LettersXml(const std::string& codes)
{
    std::string out = "<Letters>";
    for (char c : codes)
    {
        const auto u = static_cast<unsigned char>(c);
        if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9'))
            out += std::string("<L Char=\"") + c + "\"/>";
        else
            out += "<L ASCII=\"" + std::to_string(u) + "\"/>";
    }
    return out + "</Letters>";
}

// A temporary executable folder with a debug log, a frame over the recording device of the
// given size, and fresh font, texture, camera and XML caches.
class FontFixture
{
  public:
    explicit FontFixture(std::uint32_t width = 640, std::uint32_t height = 480)
        : log(exe, 4), device(MakeRecordingDevice(width, height)), frame(device, width, height)
    {
        device->AddRef(); // the frame holds one reference, the fixture another
        Reset();
    }
    ~FontFixture()
    {
        Reset();
        device->Release();
    }
    void Reset()
    {
        CFontCache::DestroyInstance();
        CTextureCache::Instance()->ReleaseAll();
        CTextureCache::DestroyInstance();
        CCameraManager::DestroyInstance();
        CXmlCache::DestroyInstance();
    }
    // Writes Fonts\AllFonts.lbm.
    void FontList(const std::string& xml) { exe.WriteFile("Fonts/AllFonts.lbm", LbmFromText(xml)); }
    // Writes Fonts\<file>.lbm with the image "<file>.tga" and the extra elements.
    void FontFile(const std::string& file, const std::vector<std::string>& art, const std::string& codes,
                  const std::string& extra = "")
    {
        exe.WriteFile("Fonts/" + file + ".tga", SheetTga(art));
        exe.WriteFile("Fonts/" + file + ".lbm", LbmFromText("<Font><Image FileName=\"" + file + ".tga\"/>" +
                                                            extra + LettersXml(codes) + "</Font>"));
    }
    // One font "Test" in Test.lbm, listed alone.
    CD3DFont* TestFont(const std::vector<std::string>& art, const std::string& codes,
                       const std::string& extra = "")
    {
        FontList(R"(<AllFonts><Font Name="Test" FileName="Test.xml"/></AllFonts>)");
        FontFile("Test", art, codes, extra);
        return CFontCache::Instance()->GetFont("Test");
    }

    TempExeFolder exe;
    LogCapture log;
    gfx::RecordingDevice* device;
    RenderFrame frame;
};
