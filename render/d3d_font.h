// A bitmap font: a glyph image of cells between marker-coloured lines, described by a font file
// under Fonts\ (the image, the screen resolution it was drawn for, extra line spacing and the
// character of each cell in scan order). Loading scans the image into a table of glyph
// rectangles; drawing puts one pre-transformed textured quad per character into a dynamic
// vertex buffer, aligned, scaled to the viewport and filtered as the flags ask.
#pragma once

#include "platform/gfx/device.h"

#include <cstdint>
#include <string>
#include <vector>

// Drawing flags of CD3DFont::DrawText, as ParseFontFlags reads them from data files.
constexpr std::uint32_t D3DFONT_CENTERED_X = 0x01;
constexpr std::uint32_t D3DFONT_ALIGN_RIGHT = 0x02;
constexpr std::uint32_t D3DFONT_CENTERED_Y = 0x04;
constexpr std::uint32_t D3DFONT_ALIGN_TOP = 0x08;
constexpr std::uint32_t D3DFONT_TWOSIDED = 0x10;
constexpr std::uint32_t D3DFONT_FILTERED = 0x20;
constexpr std::uint32_t D3DFONT_PIXELMISALIGNED = 0x40;

// Flag names separated by ',' or ';' (no trimming: case and spaces matter); an unknown name is
// logged and adds nothing.
std::uint32_t ParseFontFlags(const std::string& text);

class CD3DFont
{
  public:
    // One glyph: its texture rectangle and the part of the texture height below the baseline.
    struct tGlyph
    {
        float fLeft = 0, fTop = 0, fRight = 0, fBottom = 0, fDescent = 0;
    };
    struct tExtent
    {
        float fWidth = 0, fHeight = 0;
    };
    // Bytes of the vertex buffer (342 vertices) and the most triangles put into one draw.
    static constexpr std::uint32_t kVertexBufferBytes = 9600;
    static constexpr std::uint32_t kVertexBytes = 28;

    explicit CD3DFont(const std::string& name);
    ~CD3DFont();
    CD3DFont(const CD3DFont&) = delete;
    CD3DFont& operator=(const CD3DFont&) = delete;

    // Loads and scans the glyph image (LoadImageFont).
    gfx::Result InitDeviceObjects(gfx::Device* device);
    // The vertex buffer and the two state blocks; a font that has not loaded yet tries again
    // with the application's device first.
    gfx::Result RestoreDeviceObjects();
    gfx::Result InvalidateDeviceObjects();

    // Draws `text` (lines split at '\n') with its reference point at (x, y) of the 2D screen,
    // restoring the caller's render states afterwards. Fail when the font is not usable.
    gfx::Result DrawText(float x, float y, float z, float sx, float sy, const std::string& text,
                         gfx::Color colour, std::uint32_t flags);
    // The size of `text` in the 640 by 480 reference space.
    tExtent GetTextExtent(const std::string& text, float sx, float sy) const;

    // Reads the font file, loads its image through the texture cache and scans it.
    gfx::Result LoadImageFont(gfx::Device* device);
    // Scans a glyph image of 32-bit or 16-bit texels into the glyph table, giving the cells the
    // codes in order. `imagePath` and `fontFile` name the files in messages.
    void ScanImage(const std::uint8_t* bits, std::int32_t pitch, std::uint32_t width, std::uint32_t height,
                   std::uint32_t texelBytes, const std::vector<std::uint8_t>& codes,
                   const std::string& imagePath, const std::string& fontFile);

    const tGlyph& GetGlyph(std::uint8_t code) const { return m_Glyphs[code]; }
    bool IsUsable() const { return m_pd3dDevice && m_pVB; }

    std::string m_strName;
    std::uint32_t m_dwHeight = 0;        // glyph cell height in image texels
    float m_fXResFactor = 1.0f;          // iScreenResolutionX / 640
    float m_fYResFactor = 1.0f;          // iScreenResolutionY / 480
    float m_fLineSpacing = 0.0f;         // extra image texels between lines
    gfx::Device* m_pd3dDevice = nullptr; // set once the image is loaded and scanned; not owned
    gfx::Texture* m_pTexture = nullptr;  // the texture cache's
    gfx::VertexBuffer* m_pVB = nullptr;  // owned reference
    std::uint32_t m_dwTexWidth = 0, m_dwTexHeight = 0;
    tGlyph m_Glyphs[256];
    std::uint32_t m_dwSavedStateBlock = 0;
    std::uint32_t m_dwDrawTextStateBlock = 0;

  private:
    // The width of one line in screen pixels at XS screen pixels per texel.
    float LineWidth(const std::string& line, float xs) const;
};
