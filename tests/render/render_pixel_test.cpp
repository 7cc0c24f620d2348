// On the GL device under the headless driver: a texture loaded through the cache and drawn by
// the 2D camera, with x negated in the world matrix as all drawing does, covers exactly the
// pixels of the 640 by 480 screen it was placed on, the right way up; and so does an X-file quad
// drawn through its tree, whose root supplies that negation; and a line of text covers the
// rectangle its extent gives.
#include "platform/gfx/math.h"
#include "render/camera_manager.h"
#include "render/d3d_file.h"
#include "render/texture_cache.h"
#include "tests/render/font_fixture.h"
#include "tests/render/render_fixture.h"
#include "core/file_functions.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

using namespace gfx;

struct TexturedVertex
{
    float x, y, z;
    float u, v;
};

TEST(RenderPixel, ACachedTextureDrawnByTheTwoDCameraLandsOnItsPixels)
{
    GlTestDevice gl;
    std::string error;
    ASSERT_TRUE(gl.Create("Render pixels", 640, 480, false, error)) << error;
    Device* device = gl.device;

    TempExeFolder exe;
    {
        RenderFrame frame(gl.Share(), 640, 480);
        CTextureCache::DestroyInstance();
        CCameraManager::DestroyInstance();
        // Four texels: red, green on top; blue, white below.
        exe.WriteFile("Textures/Quads.tga",
                      TgaImage(2, 2, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF}, false));
        Texture* texture = CTextureCache::Instance()->LoadTexture(
            "Textures\\Quads.tga", kDefault, kDefault, 0, 0, Format::Unknown, Pool::Managed,
            CTextureCache::kFilterLinearDither, kDefault, 0, nullptr, nullptr);
        ASSERT_NE(texture, nullptr);

        device->SetRenderState(RenderState::Lighting, 0);
        device->SetRenderState(RenderState::ZEnable, 0);
        device->SetRenderState(RenderState::CullMode, cull::None);
        device->SetTextureStageState(0, TextureStageState::ColorOp, top::SelectArg1);
        device->SetTextureStageState(0, TextureStageState::ColorArg1, ta::Texture);
        device->SetTextureStageState(0, TextureStageState::MagFilter, texf::Point);
        device->SetTextureStageState(0, TextureStageState::MinFilter, texf::Point);
        device->SetTexture(0, texture);
        const Matrix world = MatrixScaling(-1, 1, 1);
        device->SetTransform(TransformType::World, &world);
        CCameraManager::Instance()->SetTransforms2D(device);

        ASSERT_EQ(device->Clear(0, nullptr, clear::Target, 0xFF000000, 1.0f, 0), result::Ok);
        ASSERT_EQ(device->BeginScene(), result::Ok);
        // The square from (100, 50) to (164, 114) in screen pixels.
        const TexturedVertex quad[4] = {
            {100, 50, 0.5f, 0, 0}, {164, 50, 0.5f, 1, 0}, {100, 114, 0.5f, 0, 1}, {164, 114, 0.5f, 1, 1}};
        device->SetVertexShader(fvf::Xyz | fvf::Tex1);
        ASSERT_EQ(device->DrawPrimitiveUP(PrimitiveType::TriangleStrip, 2, quad, sizeof(TexturedVertex)),
                  result::Ok);
        device->EndScene();
        device->SetTexture(0, nullptr);

        auto pixel = [device](int x, int y)
        {
            std::uint32_t p = 0;
            EXPECT_EQ(device->ReadBackBuffer(x, y, 1, 1, &p), result::Ok);
            return p | 0xFF000000u;
        };
        struct Case
        {
            int x, y;
            std::uint32_t colour;
        } cases[] = {{101, 51, 0xFFFF0000}, {130, 80, 0xFFFF0000},  {134, 51, 0xFF00FF00},
                     {162, 80, 0xFF00FF00}, {101, 84, 0xFF0000FF},  {130, 112, 0xFF0000FF},
                     {134, 84, 0xFFFFFFFF}, {162, 112, 0xFFFFFFFF}, {98, 60, 0xFF000000},
                     {166, 60, 0xFF000000}, {120, 48, 0xFF000000},  {120, 116, 0xFF000000}};
        // Pixels whose centres lie on an edge are left out: which side takes them is a matter
        // of rounding.
        for (const Case& c : cases)
            EXPECT_EQ(pixel(c.x, c.y), c.colour) << c.x << ", " << c.y;

        CTextureCache::Instance()->ReleaseAll();
        CTextureCache::DestroyInstance();
        CCameraManager::DestroyInstance();
    }
}

TEST(RenderPixel, AnXFileQuadDrawnThroughItsTreeLandsOnItsPixels)
{
    GlTestDevice gl;
    std::string error;
    ASSERT_TRUE(gl.Create("X file pixels", 640, 480, false, error)) << error;
    Device* device = gl.device;

    TempExeFolder exe;
    {
        RenderFrame frame(gl.Share(), 640, 480);
        CTextureCache::DestroyInstance();
        CCameraManager::DestroyInstance();
        exe.WriteFile("Models/Quads.tga", TgaImage(2, 2, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF}, false));
        // The square from (100, 50) to (164, 114) in screen pixels, as one four-cornered face.
        const std::string x = R"(xof 0302txt 0032
Frame Quad {
 FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1;; }
 Mesh { 4; 100;50;0.5;, 164;50;0.5;, 164;114;0.5;, 100;114;0.5;; 1; 4;0,1,2,3;;
  MeshTextureCoords { 4; 0;0;, 1;0;, 1;1;, 0;1;; }
  MeshMaterialList { 1; 1; 0;; Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; TextureFilename { "Quads.tga"; } } } }
}
)";
        CD3DFile file;
        ASSERT_EQ(file.CreateFromMemory(device, x.data(), static_cast<std::uint32_t>(x.size()),
                                        GetExeFolder() + "Models\\Quad.x"),
                  result::Ok);

        device->SetRenderState(RenderState::Lighting, 0);
        device->SetRenderState(RenderState::ZEnable, 0);
        device->SetRenderState(RenderState::CullMode, cull::None);
        device->SetTextureStageState(0, TextureStageState::ColorOp, top::SelectArg1);
        device->SetTextureStageState(0, TextureStageState::ColorArg1, ta::Texture);
        device->SetTextureStageState(0, TextureStageState::MagFilter, texf::Point);
        device->SetTextureStageState(0, TextureStageState::MinFilter, texf::Point);
        CCameraManager::Instance()->SetTransforms2D(device);

        ASSERT_EQ(device->Clear(0, nullptr, clear::Target, 0xFF000000, 1.0f, 0), result::Ok);
        ASSERT_EQ(device->BeginScene(), result::Ok);
        ASSERT_EQ(file.RenderLod(device, MatrixIdentity(), 0), result::Ok);
        device->EndScene();
        device->SetTexture(0, nullptr);

        auto pixel = [device](int px, int py)
        {
            std::uint32_t p = 0;
            EXPECT_EQ(device->ReadBackBuffer(px, py, 1, 1, &p), result::Ok);
            return p | 0xFF000000u;
        };
        struct Case
        {
            int x, y;
            std::uint32_t colour;
        } cases[] = {{101, 51, 0xFFFF0000}, {134, 51, 0xFF00FF00}, {101, 84, 0xFF0000FF},
                     {162, 112, 0xFFFFFFFF}, {98, 60, 0xFF000000}, {120, 116, 0xFF000000}};
        for (const Case& c : cases)
            EXPECT_EQ(pixel(c.x, c.y), c.colour) << c.x << ", " << c.y;

        file.Destroy();
        CTextureCache::Instance()->ReleaseAll();
        CTextureCache::DestroyInstance();
        CCameraManager::DestroyInstance();
    }
}

TEST(RenderPixel, ALineOfTextCoversTheRectangleOfItsExtent)
{
    GlTestDevice gl;
    std::string error;
    ASSERT_TRUE(gl.Create("Text pixels", 640, 480, false, error)) << error;
    Device* device = gl.device;

    TempExeFolder exe;
    {
        RenderFrame frame(gl.Share(), 640, 480);
        CFontCache::DestroyInstance();
        CTextureCache::DestroyInstance();
        CCameraManager::DestroyInstance();
        exe.WriteFile("Fonts/AllFonts.lbm",
                      LbmFromText(R"(<AllFonts><Font Name="Solid" FileName="Solid.xml"/></AllFonts>)"));
        exe.WriteFile("Fonts/Solid.tga", SheetTga(kSolidGlyphs));
        exe.WriteFile("Fonts/Solid.lbm",
                      LbmFromText("<F><Image FileName=\"Solid.tga\"/>" + LettersXml("ab") + "</F>"));
        CD3DFont* font = CFontCache::Instance()->GetFont("Solid");
        ASSERT_TRUE(font->IsUsable());
        const std::string text = "abab";
        // Scaled by 1.5: glyphs 6 and 9 pixels wide, 12 high. (From a scale of 2 on, the last
        // pixel of a glyph samples at the sheet's border texels, which mkfont makes transparent.)
        const CD3DFont::tExtent extent = font->GetTextExtent(text, 1.5f, 1.5f);
        ASSERT_FLOAT_EQ(extent.fWidth, 30);
        ASSERT_FLOAT_EQ(extent.fHeight, 12);

        CCameraManager::Instance()->SetTransforms2D(device);
        ASSERT_EQ(device->Clear(0, nullptr, clear::Target, 0xFF000000, 1.0f, 0), result::Ok);
        ASSERT_EQ(device->BeginScene(), result::Ok);
        // Top-left at (100, 50); centred on (320, 240).
        ASSERT_EQ(font->DrawText(100, 50, 0.5f, 1.5f, 1.5f, text, 0xFFFFFFFF, D3DFONT_ALIGN_TOP), result::Ok);
        ASSERT_EQ(font->DrawText(320, 240, 0.5f, 1.5f, 1.5f, text, 0xFFFFFFFF,
                                 D3DFONT_CENTERED_X | D3DFONT_CENTERED_Y),
                  result::Ok);
        device->EndScene();

        auto pixel = [device](int x, int y)
        {
            std::uint32_t p = 0;
            EXPECT_EQ(device->ReadBackBuffer(x, y, 1, 1, &p), result::Ok);
            return p | 0xFF000000u;
        };
        const int w = static_cast<int>(extent.fWidth), h = static_cast<int>(extent.fHeight);
        for (const auto& [left, top] : {std::pair{100, 50}, std::pair{320 - w / 2, 240 - h / 2}})
        {
            SCOPED_TRACE(left);
            // Every pixel row and column of the text's rectangle to its edges (texel centres are
            // sampled, so no border texel of the sheet shows), and none beyond.
            for (int x : {left, left + 1, left + w / 2, left + w - 1})
                for (int y : {top, top + 1, top + h / 2, top + h - 1})
                    EXPECT_EQ(pixel(x, y), 0xFFFFFFFFu) << x << ", " << y;
            for (const auto& [x, y] : {std::pair{left - 1, top + h / 2}, std::pair{left + w, top + h / 2},
                                       std::pair{left + w / 2, top - 1}, std::pair{left + w / 2, top + h}})
                EXPECT_EQ(pixel(x, y), 0xFF000000u) << x << ", " << y;
        }

        CFontCache::DestroyInstance();
        CTextureCache::Instance()->ReleaseAll();
        CTextureCache::DestroyInstance();
        CCameraManager::DestroyInstance();
    }
}

} // namespace
