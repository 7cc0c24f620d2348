// Bitmap fonts: loading and scanning the glyph image, and the device objects (the drawing is in
// d3d_font_draw.cpp).
#include "render/d3d_font.h"

#include "app/d3d_application.h"
#include "core/debug_log.h"
#include "core/file_functions.h"
#include "core/split_string.h"
#include "core/xml.h"
#include "core/xml_cache.h"
#include "render/font_cache.h"
#include "render/texture_cache.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <utility>

namespace
{

constexpr gfx::Result kOk = gfx::result::Ok;
constexpr gfx::Result kFail = gfx::result::Fail;
struct FlagName
{
    const char* name;
    std::uint32_t bit;
};
constexpr FlagName kFlagNames[] = {
    {"D3DFONT_CENTERED_X", D3DFONT_CENTERED_X},
    {"D3DFONT_ALIGN_RIGHT", D3DFONT_ALIGN_RIGHT},
    {"D3DFONT_CENTERED_Y", D3DFONT_CENTERED_Y},
    {"D3DFONT_ALIGN_TOP", D3DFONT_ALIGN_TOP},
    {"D3DFONT_TWOSIDED", D3DFONT_TWOSIDED},
    {"D3DFONT_FILTERED", D3DFONT_FILTERED},
    {"D3DFONT_PIXELMISALIGNED", D3DFONT_PIXELMISALIGNED},
    {"D3DFONT_ALIGN_LEFT", 0},
    {"D3DFONT_ALIGN_BOTTOM", 0},
};

std::uint32_t TexelAt(const std::uint8_t* bits, std::int32_t pitch, std::uint32_t texelBytes, std::uint32_t x,
                      std::uint32_t y)
{
    const std::uint8_t* p = bits + static_cast<std::ptrdiff_t>(y) * pitch + x * texelBytes;
    if (texelBytes == 2)
    {
        std::uint16_t t;
        std::memcpy(&t, p, 2);
        return t;
    }
    std::uint32_t t;
    std::memcpy(&t, p, 4);
    return t;
}

// The least the game reads from a font's description: a glyph. A font without one draws every
// text as nothing.
std::string HasNoGlyphs(const enXml& document)
{
    const enXml* letters = document.FindChild(CNameAtom("Letters"));
    return letters && letters->GetFirstChild() ? std::string() : std::string("it has no glyphs");
}

} // namespace

std::uint32_t ParseFontFlags(const std::string& text)
{
    std::vector<std::string> pieces;
    SplitString(text, ",;", pieces);
    std::uint32_t flags = 0;
    for (const std::string& piece : pieces)
    {
        const FlagName* found = nullptr;
        for (const FlagName& f : kFlagNames)
            if (piece == f.name)
                found = &f;
        if (found)
            flags |= found->bit;
        else
            CDebugLog::Instance()->Print(1, "Unknown font flag: %s. Skipping.", piece.c_str());
    }
    return flags;
}

CD3DFont::CD3DFont(const std::string& name) : m_strName(name) {}

CD3DFont::~CD3DFont()
{
    InvalidateDeviceObjects();
    m_pd3dDevice = nullptr;
}

gfx::Result CD3DFont::InitDeviceObjects(gfx::Device* device)
{
    return LoadImageFont(device);
}

gfx::Result CD3DFont::LoadImageFont(gfx::Device* device)
{
    CDebugLog* log = CDebugLog::Instance();
    if (!device)
        return kFail;
    std::string fileName;
    if (!CFontCache::Instance()->GetFontFileName(m_strName, fileName))
        return kFail; // the font list has said so
    const std::string fontFile = GetExeFolder() + "Fonts\\" + fileName;
    // As the font list: a font whose description cannot be read, or has no glyph in any copy,
    // ends the run on its message.
    const enXml* tree =
        CXmlCache::Instance()->LoadNeeded(fontFile, "The font \"" + m_strName + "\"", HasNoGlyphs);
    if (!tree)
        return kFail;
    const enXml& document = *tree;

    std::string imageName;
    const enXml* image = document.FindChild(CNameAtom("Image"));
    if (!image || !image->GetStringAttribute(CNameAtom("FileName"), imageName))
    {
        log->Print(1, "Can't resolve image file name by font file %s.", fontFile.c_str());
        return kFail;
    }
    const std::string imagePath = ResolveRelativePath(imageName, fontFile);
    int resolutionX = 640, resolutionY = 480;
    document.GetIntValue(CNameAtom("iScreenResolutionX"), resolutionX);
    document.GetIntValue(CNameAtom("iScreenResolutionY"), resolutionY);
    float lineSpacing = 0.0f;
    document.GetFloatValue(CNameAtom("fLineSpacing"), lineSpacing);

    const enXml* letters = document.FindChild(CNameAtom("Letters"));
    if (!letters)
    {
        log->Print(1, "Can't find \"Letters\" tag in the font file %s.", fontFile.c_str());
        return kFail;
    }
    std::vector<std::uint8_t> codes;
    const CNameAtom charKey("Char"), asciiKey("ASCII");
    for (const enXml* letter = letters->GetFirstChild(); letter; letter = letter->GetNextSibling())
    {
        std::string text;
        int ascii = 0;
        if (letter->GetStringAttribute(charKey, text))
        {
            if (text.size() != 1)
            {
                log->Print(1, "Font file %s contains wrong tag -- wrong \"Char\" attribute %s.",
                           fontFile.c_str(), text.c_str());
                return kFail;
            }
            codes.push_back(static_cast<std::uint8_t>(text[0]));
        }
        else if (letter->GetIntAttribute(asciiKey, ascii))
        {
            if (ascii < 0 || ascii > 255)
            {
                log->Print(1,
                           "Font file %s contains wrong tag -- wrong \"ASCII\" attribute %i (Must be between "
                           "0 and 255).",
                           fontFile.c_str(), ascii);
                return kFail;
            }
            codes.push_back(static_cast<std::uint8_t>(ascii));
        }
        else
        {
            log->Print(1,
                       "Font file %s contains wrong tag which does not contain neither \"ASCII\" nor "
                       "\"Char\" attribute.",
                       fontFile.c_str());
            return kFail;
        }
    }
    // A resolution of 0 or less would scale every glyph to nothing or beyond: the reference
    // screen stands in for it.
    m_fXResFactor = (resolutionX > 0 ? resolutionX : 640) / 640.0f;
    m_fYResFactor = (resolutionY > 0 ? resolutionY : 480) / 480.0f;
    m_fLineSpacing = lineSpacing;

    gfx::Texture* texture = CTextureCache::Instance()->LoadTexture(
        imagePath, gfx::kDefault, gfx::kDefault, 1, 0, gfx::Format::Unknown, gfx::Pool::Managed,
        gfx::filter::None, gfx::filter::None, 0, nullptr, nullptr);
    if (!texture)
    {
        log->Print(1, "Couldn't load image for font file %s.", fontFile.c_str());
        return kFail;
    }
    gfx::SurfaceDesc desc;
    texture->GetLevelDesc(0, &desc);
    std::uint32_t texelBytes = 0;
    if (desc.Format == gfx::Format::A8R8G8B8 || desc.Format == gfx::Format::X8R8G8B8)
        texelBytes = 4;
    else if (desc.Format == gfx::Format::R5G6B5 || desc.Format == gfx::Format::A1R5G5B5)
        texelBytes = 2;
    if (!texelBytes)
    {
        log->Print(1, "Unsupported image format of %s. (Current format is %i).", imagePath.c_str(),
                   static_cast<int>(desc.Format));
        m_pTexture = nullptr;
        return kFail;
    }
    gfx::LockedRect locked;
    if (texture->LockRect(0, &locked, nullptr, gfx::lock::ReadOnly) != kOk || !locked.pBits ||
        locked.Pitch < static_cast<std::int32_t>(desc.Width * texelBytes))
    {
        log->Print(1, "Couldn't lock image rect for reading: %s.", imagePath.c_str());
        m_pTexture = nullptr;
        return kFail;
    }
    m_pTexture = texture;
    m_dwTexWidth = desc.Width;
    m_dwTexHeight = desc.Height;
    // Rows are read by the pitch the lock gives, which may hold padding past the width.
    ScanImage(static_cast<const std::uint8_t*>(locked.pBits), locked.Pitch, desc.Width, desc.Height,
              texelBytes, codes, imagePath, fontFile);
    texture->UnlockRect(0);
    log->Print(3, "Load font: %s -- OK.", imagePath.c_str());
    m_pd3dDevice = device;
    return kOk;
}

void CD3DFont::ScanImage(const std::uint8_t* bits, std::int32_t pitch, std::uint32_t width,
                         std::uint32_t height, std::uint32_t texelBytes,
                         const std::vector<std::uint8_t>& codes, const std::string& imagePath,
                         const std::string& fontFile)
{
    CDebugLog* log = CDebugLog::Instance();
    std::fill(std::begin(m_Glyphs), std::end(m_Glyphs), tGlyph{});
    m_dwHeight = 0;
    if (!bits || width == 0 || height == 0)
        return;
    auto texel = [&](std::uint32_t x, std::uint32_t y) { return TexelAt(bits, pitch, texelBytes, x, y); };
    const std::uint32_t a = texel(0, 0);
    const std::uint32_t b = texel(width - 1, height - 1);
    const bool baselines = b != a;
    auto marker = [&](std::uint32_t t) { return t == a || (baselines && t == b); };
    const float w = static_cast<float>(width), h = static_cast<float>(height);

    // The first marker row at or below `top` in column x. Lines only move down, so each
    // column's answer is kept and walked further only when the scan has passed it: the whole
    // scan reads each texel a bounded number of times, whatever the image holds.
    std::vector<std::uint32_t> markerBelow(width, 0);
    auto firstMarker = [&](std::uint32_t x, std::uint32_t top)
    {
        std::uint32_t& known = markerBelow[x];
        if (known < top)
        {
            known = top;
            while (known < height && !marker(texel(x, known)))
                ++known;
        }
        return known;
    };
    // Cells without height, each said once: a line of them moves the scan down a single row,
    // and the rows below meet the same cells again.
    std::set<std::pair<std::uint32_t, std::uint32_t>> flat;

    std::size_t next = 0; // the next code to hand out
    std::uint32_t r = 0;  // the separator row above the current line of cells
    while (r + 1 < height)
    {
        const std::uint32_t top = r + 1;
        std::uint32_t previous = 0; // the left border column of the next cell
        std::uint32_t lineHeight = 0;
        for (std::uint32_t j = 1; j < width; ++j)
        {
            if (!marker(texel(j, top)))
                continue;
            const std::uint32_t left = previous + 1;
            const std::uint32_t border = previous;
            previous = j;
            // The cell's height: texels down its last column before the first marker; none
            // found below makes it no cell at all.
            const std::uint32_t y = firstMarker(j - 1, top);
            const std::uint32_t cell = y < height ? y - top : 0;
            lineHeight = std::max(lineHeight, cell);
            if (cell == 0)
            {
                // Two marker columns side by side are only a border; a cell with room but no
                // height is worth saying.
                if (left < j && flat.emplace(left, j).second)
                    log->Print(2, "Warning. Found char with zero height: image %s, char %c.",
                               imagePath.c_str(), next < codes.size() ? static_cast<char>(codes[next]) : '?');
                continue;
            }
            if (m_dwHeight == 0)
                m_dwHeight = cell;
            if (next >= codes.size())
            {
                log->Print(2,
                           "Warning. Number of characters in the image %s larger than number of chars in %s.",
                           imagePath.c_str(), fontFile.c_str());
                continue;
            }
            // The baseline: a texel of colour B in the border column, within the cell's rows.
            std::uint32_t descent = 0;
            if (baselines)
                for (std::uint32_t n = 0; n < cell; ++n)
                    if (texel(border, top + n) == b)
                    {
                        descent = cell - n - 1;
                        break;
                    }
            const std::uint8_t code = codes[next++];
            tGlyph& g = m_Glyphs[code];
            g.fLeft = (static_cast<float>(left) + 0.5f) / w;
            g.fTop = (static_cast<float>(top) + 0.5f) / h;
            g.fRight = (static_cast<float>(j) + 0.5f) / w;
            g.fBottom = (static_cast<float>(top + cell) + 0.5f) / h;
            g.fDescent = static_cast<float>(descent) / h;
            log->Print(4, "Created char %c.", static_cast<char>(code));
        }
        r += lineHeight + 1;
    }
    if (next < codes.size())
        log->Print(2, "Warning. Number of characters in the image %s smaller than number of chars in %s.",
                   imagePath.c_str(), fontFile.c_str());
}

gfx::Result CD3DFont::RestoreDeviceObjects()
{
    if (m_pVB)
        return kOk;
    if (!m_pd3dDevice && InitDeviceObjects(AppDevice()) != kOk)
        return kFail;
    gfx::Device* device = m_pd3dDevice;
    if (device->CreateVertexBuffer(kVertexBufferBytes, gfx::usage::WriteOnly | gfx::usage::Dynamic, 0,
                                   gfx::Pool::Default, &m_pVB) != kOk)
    {
        m_pVB = nullptr;
        return kFail;
    }
    using RS = gfx::RenderState;
    using TS = gfx::TextureStageState;
    for (std::uint32_t* block : {&m_dwSavedStateBlock, &m_dwDrawTextStateBlock})
    {
        device->BeginStateBlock();
        device->SetTexture(0, m_pTexture);
        device->SetRenderState(RS::ZEnable, 0);
        device->SetRenderState(RS::AlphaBlendEnable, 1);
        device->SetRenderState(RS::SrcBlend, gfx::blend::SrcAlpha);
        device->SetRenderState(RS::DestBlend, gfx::blend::InvSrcAlpha);
        device->SetRenderState(RS::AlphaTestEnable, 1);
        device->SetRenderState(RS::AlphaRef, 0);
        device->SetRenderState(RS::AlphaFunc, gfx::cmp::Greater);
        device->SetRenderState(RS::FillMode, gfx::fill::Solid);
        device->SetRenderState(RS::CullMode, gfx::cull::Ccw);
        device->SetRenderState(RS::StencilEnable, 0);
        device->SetRenderState(RS::Clipping, 1);
        device->SetRenderState(RS::ClipPlaneEnable, 0);
        device->SetRenderState(RS::VertexBlend, 0);
        device->SetRenderState(RS::IndexedVertexBlendEnable, 0);
        device->SetRenderState(RS::FogEnable, 0);
        device->SetRenderState(RS::ColorWriteEnable, 0xF);
        device->SetTextureStageState(0, TS::ColorOp, gfx::top::Modulate);
        device->SetTextureStageState(0, TS::ColorArg1, gfx::ta::Texture);
        device->SetTextureStageState(0, TS::ColorArg2, gfx::ta::Diffuse);
        device->SetTextureStageState(0, TS::AlphaOp, gfx::top::Modulate);
        device->SetTextureStageState(0, TS::AlphaArg1, gfx::ta::Texture);
        device->SetTextureStageState(0, TS::AlphaArg2, gfx::ta::Diffuse);
        device->SetTextureStageState(0, TS::TexCoordIndex, 0);
        device->SetTextureStageState(0, TS::TextureTransformFlags, gfx::ttff::Disable);
        device->SetTextureStageState(0, TS::MinFilter, gfx::texf::Linear);
        device->SetTextureStageState(0, TS::MagFilter, gfx::texf::Linear);
        device->SetTextureStageState(0, TS::MipFilter, gfx::texf::Linear);
        device->SetTextureStageState(1, TS::ColorOp, gfx::top::Disable);
        device->SetTextureStageState(1, TS::AlphaOp, gfx::top::Disable);
        device->EndStateBlock(block);
    }
    return kOk;
}

gfx::Result CD3DFont::InvalidateDeviceObjects()
{
    if (m_pVB)
    {
        m_pVB->Release();
        m_pVB = nullptr;
    }
    if (m_pd3dDevice)
    {
        if (m_dwSavedStateBlock)
            m_pd3dDevice->DeleteStateBlock(m_dwSavedStateBlock);
        if (m_dwDrawTextStateBlock)
            m_pd3dDevice->DeleteStateBlock(m_dwDrawTextStateBlock);
    }
    m_dwSavedStateBlock = 0;
    m_dwDrawTextStateBlock = 0;
    return kOk;
}
