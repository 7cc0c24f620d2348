// The absolute mouse cursor over a detached window (its position mapped through the picture's
// rectangle, inside and outside the window, and kept while there is no picture area), and the
// tooltip's layout: the frame pieces fitted around a measured text, the mirroring at the screen's
// right and top edges, the text's alignment and the decorations mirrored from their authored
// placement.
#include "frontend/mouse_abs.h"
#include "frontend/tool_tip.h"
#include "platform/window.h"
#include "render/d3d_file.h"
#include "render/model.h"
#include "render/x_model_manager.h"
#include "tests/frontend/frontend_fixture.h"
#include "tests/render/font_fixture.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

namespace
{

class MouseAbsTest : public FrontendTest
{
  protected:
    MouseAbsTest() : window(plat::Window::CreateDetached(800, 600)) { CAIMouseAbs::s_pWindow = window.get(); }
    ~MouseAbsTest() override
    {
        ResetServices();
        CAIMouseAbs::s_pWindow = nullptr;
    }
    CEntity* Cursor(const std::string& name = "Mouse Cursor")
    {
        CEntity* cursor = Manager()->CreateEntityFromFile(
            EntityFile(name + ".xml", name, AIList(AI("CAIMouseAbs"), "CAINoPhysics")));
        return cursor;
    }
    static float Broker(const char* key)
    {
        float value = -999;
        CBroker::Instance()->GetFloatSubParameter(key, value);
        return value;
    }

    std::unique_ptr<plat::Window> window;
};

TEST_F(MouseAbsTest, ThePointerIsMappedFromThePictureRectangleTo640By480Unclamped)
{
    CEntity* cursor = Cursor();
    const struct
    {
        plat::Rect bounds; // the window on the desktop
        int backBufferWidth, backBufferHeight;
        int pointerX, pointerY; // on the desktop
        float x, y;
    } cases[] = {
        {{0, 0, 800, 600}, 800, 600, 400, 300, 320, 240},     // the centre of 800 by 600
        {{100, 50, 900, 650}, 800, 600, 500, 350, 320, 240},  // the window moved
        {{0, 0, 1000, 600}, 800, 600, 500, 300, 320, 240},    // letterboxed: bars of 100
        {{0, 0, 1000, 600}, 800, 600, 100, 0, 0, 0},          // the picture's corner
        {{0, 0, 1000, 600}, 800, 600, 50, 300, -40, 240},     // on the left bar
        {{100, 50, 900, 650}, 800, 600, 1000, 700, 720, 520}, // right of and below the window
        {{100, 50, 900, 650}, 800, 600, 0, 0, -80, -40},      // left of and above it
        {{0, 0, 1600, 1200}, 800, 600, 1600, 1200, 640, 480}, // scaled up
    };
    for (const auto& c : cases)
    {
        window->SetWindowRect(c.bounds);
        window->SetBackBufferSize(c.backBufferWidth, c.backBufferHeight);
        window->SetDetachedCursorPosition(c.pointerX, c.pointerY);
        Step();
        EXPECT_FLOAT_EQ(Broker("Mouse\\fXPosition"), c.x) << c.pointerX << "," << c.pointerY;
        EXPECT_FLOAT_EQ(Broker("Mouse\\fYPosition"), c.y) << c.pointerX << "," << c.pointerY;
        EXPECT_FLOAT_EQ(cursor->m_mLocal.m[3][0], c.x);
        EXPECT_FLOAT_EQ(cursor->m_mLocal.m[3][1], c.y);
    }
    bool visible = false;
    EXPECT_TRUE(CBroker::Instance()->GetBoolSubParameter("Mouse\\bVisible", visible));
    EXPECT_TRUE(visible);

    // No picture area (a minimised window has a client area of 0): the last position stays.
    window->SetWindowRect(plat::Rect{0, 0, 0, 0});
    window->SetDetachedCursorPosition(10, 10);
    Step();
    EXPECT_FLOAT_EQ(Broker("Mouse\\fXPosition"), 640);
    EXPECT_FLOAT_EQ(Broker("Mouse\\fYPosition"), 480);
}

TEST_F(MouseAbsTest, TheCursorsVisibilityIsPublishedAndClearedWhenItDies)
{
    CEntity* cursor = Cursor();
    Step();
    bool visible = false;
    CBroker::Instance()->GetBoolSubParameter("Mouse\\bVisible", visible);
    EXPECT_TRUE(visible);
    cursor->m_bVisible = false;
    cursor->UpdateVisibility();
    Step();
    CBroker::Instance()->GetBoolSubParameter("Mouse\\bVisible", visible);
    EXPECT_FALSE(visible);
    cursor->m_bVisible = true;
    cursor->UpdateVisibility();
    Step();
    delete cursor;
    visible = true;
    CBroker::Instance()->GetBoolSubParameter("Mouse\\bVisible", visible);
    EXPECT_FALSE(visible);
    EXPECT_EQ(CAIMouseAbs::s_pInstance, nullptr);
}

TEST_F(MouseAbsTest, ASecondCursorOnlyLogs)
{
    Cursor("First");
    Cursor("Second");
    EXPECT_EQ(log.Count("More that one instance of CAIMouseAbs created!"), 1);
    window->SetDetachedCursorPosition(400, 300);
    Step();
    EXPECT_FLOAT_EQ(Broker("Mouse\\fXPosition"), 320);
}

// A unit quad in the x-z plane as a frame piece.
std::string Piece(const std::string& name)
{
    return "Frame " + name +
           " {\n FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1;; }\n"
           " Mesh { 4; 0;0;0;, 1;0;0;, 1;0;1;, 0;0;1;; 2; 3;0,1,2;, 3;0,2,3;;\n"
           "  MeshMaterialList { 1; 2; 0,0;; Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; } } }\n}\n";
}

// "ab" repeated: 10 units wide and 8 high per repeat in the Solid font.
std::string Text(int repeats)
{
    std::string text;
    for (int i = 0; i < repeats; ++i)
        text += "ab";
    return text;
}

class ToolTipTest : public FrontendTest
{
  protected:
    ToolTipTest()
    {
        exe.WriteFile("Fonts/AllFonts.lbm",
                      LbmFromText(R"(<AllFonts><Font Name="Solid" FileName="Solid.xml"/></AllFonts>)"));
        exe.WriteFile("Fonts/Solid.tga", SheetTga(kSolidGlyphs));
        exe.WriteFile("Fonts/Solid.lbm",
                      LbmFromText("<F><Image FileName=\"Solid.tga\"/>" + LettersXml("ab") + "</F>"));
        std::string x = "xof 0302txt 0032\n";
        for (const char* name : {"LT", "T", "RT", "L", "M", "R", "B", "RB", "Other"})
            x += Piece(name);
        exe.WriteFile("Models/Balloon.x", x);
        Document("Models/Balloon.xml", "<Model Name=\"Balloon\">" + Key("FileName", "Balloon.x") +
                                           Key("bCachable", "false") + Key("b2D", "true") + "</Model>");
    }

    // A tooltip at (x, y) with corner (10, -20), the margins and a text of `repeats` "ab"s in
    // the given flags, and a decoration at (30, -10).
    CEntity* Tip(float x, float y, int repeats, const std::string& flags = "D3DFONT_ALIGN_LEFT",
                 const std::string& margins = "")
    {
        EntityFile("Text.xml", "Text",
                   Key("bTextLabel", "true") + Key("sFontName", "Solid") + "<sDefaultText Value=\"" +
                       Text(repeats) + "\"/>" + Key("sTextFlags", flags) + AIList("", "CAINoPhysics"));
        EntityFile("Deco.xml", "Deco",
                   Key("bTextLabel", "true") + Key("p3Position", "30,-10,0") + AIList("", "CAINoPhysics"));
        const std::string keys = Key("sID", "Tip") + Key("p3TextCornerPosition", "10,-20,0") +
                                 (margins.empty() ? Key("fMarginLeft", "8") + Key("fMarginRight", "8") +
                                                        Key("fMarginTop", "8") + Key("fMarginBottom", "8")
                                                  : margins);
        const std::string file =
            EntityFile("Tip.xml", "Tip",
                       "<Model FileName=\"Balloon.xml\"/>" +
                           Key("p3Position", std::to_string(x) + "," + std::to_string(y) + ",0") +
                           "<SubEntityList><SubEntity FileName=\"Text.xml\"/><SubEntity "
                           "FileName=\"Deco.xml\"/></SubEntityList>" +
                           AIList(AI("CAIToolTip", keys), "CAINoPhysics"));
        tip = Manager()->CreateEntityFromFile(file);
        Step();
        return tip;
    }
    static CAIToolTip* TipAI() { return dynamic_cast<CAIToolTip*>(Frontend()->FindControl("Tip")); }
    CD3DFrame* Frame(const char* name) const
    {
        for (CD3DFrame* f = tip->m_pModel->m_pMesh->m_pChild; f; f = f->m_pNext)
            if (!std::strcmp(f->m_strName, name))
                return f;
        return nullptr;
    }
    static float Length(const gfx::Matrix& m, int row)
    {
        return std::sqrt(m.m[row][0] * m.m[row][0] + m.m[row][1] * m.m[row][1] + m.m[row][2] * m.m[row][2]);
    }
    CEntity* Child(const std::string& name) const { return tip->FindChild(name); }

    CEntity* tip = nullptr;
};

TEST_F(ToolTipTest, TheBalloonFlipsToStayOnTheScreenAndKeepsItsTextAligned)
{
    const std::string centred = "D3DFONT_CENTERED_X";
    const std::string narrow = Key("fMarginLeft", "5") + Key("fMarginRight", "5") + Key("fMarginTop", "8") +
                               Key("fMarginBottom", "8");
    const struct
    {
        float x, y;
        int repeats;
        std::string flags, margins;
        bool flipX, flipY;
        float textX, textY;
    } cases[] = {
        // 150 wide: W = 166; 10 + 500 + 166 > 640 flips in x; at 300 it does not.
        {500, 300, 15, "D3DFONT_ALIGN_LEFT", "", true, false, 10 + 166 + 8, -28},
        {300, 300, 15, "D3DFONT_ALIGN_LEFT", "", false, false, 10 + 8, -28},
        // Near the top: 30 - 20 - 24 < 0 flips in y; the text takes the top margin.
        {300, 30, 15, "D3DFONT_ALIGN_LEFT", "", false, true, 10 + 8, -28},
        {500, 30, 15, "D3DFONT_ALIGN_RIGHT", "", true, true, 10 + 8, -28},
        {300, 300, 15, "D3DFONT_ALIGN_RIGHT", "", false, false, 10 + 166 + 8, -28},
        // A centred text in a balloon 100 wide with a left margin of 5 sits at corner x + 55.
        {300, 300, 9, centred, narrow, false, false, 10 + 55, -28},
        {580, 300, 9, centred, narrow, true, false, 10 + 55, -28},
    };
    for (const auto& c : cases)
    {
        ResetServices();
        Tip(c.x, c.y, c.repeats, c.flags, c.margins);
        CAIToolTip* ai = TipAI();
        ASSERT_NE(ai, nullptr);
        const std::string label = std::to_string(c.x) + "," + std::to_string(c.y) + " " + c.flags;
        EXPECT_EQ(ai->m_bFlipX, c.flipX) << label;
        EXPECT_EQ(ai->m_bFlipY, c.flipY) << label;
        EXPECT_FLOAT_EQ(tip->m_mLocal.m[0][0], c.flipX ? -1.0f : 1.0f) << label;
        EXPECT_FLOAT_EQ(tip->m_mLocal.m[1][1], c.flipY ? -1.0f : 1.0f) << label;
        EXPECT_FLOAT_EQ(tip->m_mLocal.m[3][0], c.x) << label;
        EXPECT_FLOAT_EQ(tip->m_mLocal.m[3][1], c.y) << label;
        CEntity* text = Child("Text");
        EXPECT_FLOAT_EQ(text->m_mLocal.m[3][0], c.textX) << label;
        EXPECT_FLOAT_EQ(text->m_mLocal.m[3][1], c.textY) << label;
        EXPECT_EQ((text->m_dwTextFlags & 12u), c.flipY ? 8u : 0u) << label;
    }
}

TEST_F(ToolTipTest, ABalloonThatAFlipCannotSaveIsMovedInUntilItIsWhole)
{
    const struct
    {
        float x, y;
        int repeats;
        bool flipX;
        float ownerX, ownerY;
    } cases[] = {
        // 500 wide: W = 516. At 400 it flips and would reach 400 - 10 - 516 = -126: moved 126 right.
        {400, 300, 50, true, 526, 300},
        // W = 166, H = 24, anchored at 520: its bottom edge 500 is moved up to 480.
        {300, 520, 15, false, 300, 500},
        // Wider than the screen (W = 716): its left edge stays at the screen's.
        {300, 300, 70, true, 10 + 716, 300},
    };
    for (const auto& c : cases)
    {
        ResetServices();
        Tip(c.x, c.y, c.repeats);
        const std::string label = std::to_string(c.x) + "," + std::to_string(c.y);
        EXPECT_EQ(TipAI()->m_bFlipX, c.flipX) << label;
        EXPECT_FLOAT_EQ(tip->m_mLocal.m[3][0], c.ownerX) << label;
        EXPECT_FLOAT_EQ(tip->m_mLocal.m[3][1], c.ownerY) << label;
    }
}

TEST_F(ToolTipTest, TheFramePiecesAreFittedAroundTheText)
{
    Tip(300, 300, 15); // W = 166, H = 24
    const struct
    {
        const char* name;
        float xLength, zLength, tx, tz;
    } cases[] = {
        {"LT", 1, 1, 0, 24}, {"T", 166, 1, 0, 24}, {"RT", 1, 1, 166, 24},
        {"L", 1, 24, 0, 0},  {"M", 166, 24, 0, 0}, {"R", 1, 24, 166, 0},
        {"B", 166, 1, 0, 0}, {"RB", 1, 1, 166, 0}, {"Other", 1, 1, 0, 0},
    };
    for (const auto& c : cases)
    {
        CD3DFrame* frame = Frame(c.name);
        ASSERT_NE(frame, nullptr) << c.name;
        EXPECT_FLOAT_EQ(Length(frame->m_mat, 0), c.xLength) << c.name;
        EXPECT_FLOAT_EQ(Length(frame->m_mat, 2), c.zLength) << c.name;
        EXPECT_FLOAT_EQ(frame->m_mat.m[3][0], c.tx) << c.name;
        EXPECT_FLOAT_EQ(frame->m_mat.m[3][2], c.tz) << c.name;
    }
}

TEST_F(ToolTipTest, ACachedModelIsFittedOnTheTooltipsOwnCopy)
{
    // Another balloon of the same cached model must not be resized by this one.
    Document("Models/Balloon.xml", "<Model Name=\"Balloon\">" + Key("FileName", "Balloon.x") +
                                       Key("bCachable", "true") + Key("b2D", "true") + "</Model>");
    Tip(300, 300, 15); // W = 166, H = 24
    CD3DFile* shared = CXModelManager::Instance()->GetModelByFileName("Models\\Balloon.x", true);
    ASSERT_NE(shared, nullptr);
    ASSERT_NE(tip->m_pModel->m_pMesh, shared);
    EXPECT_FLOAT_EQ(Length(Frame("M")->m_mat, 0), 166.0f);
    for (CD3DFrame* f = shared->m_pChild; f; f = f->m_pNext)
    {
        if (!std::strcmp(f->m_strName, "M"))
        {
            EXPECT_FLOAT_EQ(Length(f->m_mat, 0), 1.0f);
        }
    }
}

TEST_F(ToolTipTest, DecorationsAreMirroredFromTheirAuthoredPlacementAtEveryLayout)
{
    Tip(500, 300, 15); // flips in x: W = 166
    CEntity* deco = Child("Deco");
    // x + W - 2 (x - corner x) = 30 + 166 - 40, the x axis negated.
    EXPECT_FLOAT_EQ(deco->m_mLocal.m[3][0], 156);
    EXPECT_FLOAT_EQ(deco->m_mLocal.m[0][0], -1);
    EXPECT_FLOAT_EQ(deco->m_mLocal.m[3][1], -10);
    const gfx::Matrix first = deco->m_mLocal;

    // The same flips again give the same picture.
    EXPECT_TRUE(SetControlText("Tip", Text(15)));
    Step();
    EXPECT_EQ(std::memcmp(&deco->m_mLocal, &first, sizeof first), 0);

    // A short text no longer flips: the decoration is back where it was authored.
    EXPECT_TRUE(SetControlText("Tip", Text(2)));
    EXPECT_FALSE(TipAI()->m_bFlipX);
    EXPECT_FLOAT_EQ(deco->m_mLocal.m[3][0], 30);
    EXPECT_FLOAT_EQ(deco->m_mLocal.m[0][0], 1);
    EXPECT_EQ(Child("Text")->m_sText, Text(2));
}

TEST_F(ToolTipTest, AMissingFontShrinksTheBalloonToItsMargins)
{
    Tip(300, 300, 15);
    Child("Text")->m_pFont = nullptr;
    TipAI()->Layout(300, 300);
    EXPECT_FLOAT_EQ(Length(Frame("M")->m_mat, 0), 17); // 8 + 8 + 1
    EXPECT_FLOAT_EQ(Length(Frame("M")->m_mat, 2), 17);
}

} // namespace
