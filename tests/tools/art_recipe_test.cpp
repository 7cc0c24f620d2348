// Image recipes: the Lua library over the canvas, errors that name their file and line, the
// sandbox, determinism, and the images the data step draws.
#include "tests/support/temp_folder.h"
#include "tests/support/tool_run.h"
#include "tools/art_canvas.h"
#include "tools/art_lua.h"
#include "tools/lua_recipe.h"
#include "tools/xml_text_reader.h"
#include "core/xml.h"

#include <cairo.h>
#include <gtest/gtest.h>
#include <lua5.2/lua.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace
{

// A recipe state with the drawing library, as mkart makes it.
struct RecipeRun
{
    ArtLuaContext context;
    CLuaRecipe recipe;
    RecipeRun() { RegisterArtLibrary(recipe.State(), context); }
    bool Text(const std::string& text) { return recipe.RunText(text, "/recipes/Test.lua"); }
    ArtCanvas* Result() { return ToArtCanvas(recipe.State(), -1); }
};

} // namespace

TEST(ArtRecipe, DrawsThroughTheLuaLibrary)
{
    RecipeRun run;
    ASSERT_TRUE(run.Text(R"(
        local c = atlas(4, 4, 8, 8)
        c:cell(1, 2, function(c, w, h)
          c:rect(0, 0, w, h)
          c:fill(linear(0, 0, w, 0, {{0, "#ff0000"}, {1, {0, 0, 1}}}))
        end)
        c:save(function()
          c:translate(24, 0)
          c:rect(0, 0, 8, 8)
          c:clip()
          c:paint(radial(4, 4, 6, {"#ffffffff", "#ffffff00"}))
        end)
        c:layer({opacity = 0.5}, function() c:rect(0, 24, 8, 8); c:fill("#00ff00") end)
        c:polygon{0, 0, 8, 0, 0, 8}
        c:fill({1, 1, 0, 1})
        local f = font("dejavu/DejaVuSans-Bold.ttf")
        local width = f:measure(10, "A")
        assert(width > 4 and width < 10, width)
        local r, g, b, a = c:pixel(9, 17)
        assert(r > 200 and b < 50 and a == 255)
        return c
    )")) << run.recipe.Error();
    ArtCanvas* c = run.Result();
    ASSERT_TRUE(c);
    EXPECT_EQ(c->Width(), 32);
    EXPECT_GT(c->Pixel(8, 20).r, 200);  // the cell's gradient starts red ...
    EXPECT_GT(c->Pixel(15, 20).b, 200); // ... and ends blue
    EXPECT_EQ(c->Pixel(7, 20).a, 0);
    EXPECT_GT(c->Pixel(28, 4).a, 200); // the clipped radial, near its centre
    EXPECT_EQ(c->Pixel(20, 4).a, 0);   // outside its clip
    EXPECT_NEAR(c->Pixel(4, 28).a, 128, 2);
    EXPECT_EQ(c->Pixel(1, 1).g, 255); // the yellow triangle
    EXPECT_EQ(c->Pixel(7, 7).a, 0);
    ASSERT_EQ(run.context.fontsRead.size(), 1u);
    EXPECT_EQ(run.context.fontsRead[0], "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
}

TEST(ArtRecipe, ErrorsNameTheFileAndLine)
{
    struct Case
    {
        const char* recipe;
        const char* expected; // after the folder
    };
    const Case cases[] = {
        {"local c = canvas(4, 4)\nlocal x = = 1\nreturn c", "Recipe.lua:2: error: unexpected symbol"},
        {"local c = canvas(4, 4)\n\nc:sparkle()\n", "Recipe.lua:3: error: attempt to call method 'sparkle'"},
        {"local c = canvas(4, 4)\nc:fill(42)\n",
         "Recipe.lua:2: error: bad argument #1 to 'fill' (paint expected"},
        {"local c = canvas(4, 4)\nc:fill('#12')\n", "Recipe.lua:2: error: bad argument #1 to 'fill'"},
        {"local c = canvas(0, 4)", "Recipe.lua:1: error: canvas size 0 x 4 is outside 1..8192"},
        {"local c = canvas(4, 4)\nc:layer({blend = 'glitter'}, function() end)",
         "Recipe.lua:2: error: unknown blend mode"},
        {"local c = canvas(4, 4)\nc:restore()", "Recipe.lua:2: error: drawing failed: "},
        {"local c = atlas(4, 4, 2, 2)\nc:cell(4, 0, function() end)",
         "Recipe.lua:2: error: no cell (4, 0) in a 4 x 4 atlas"},
        {"local c = canvas(4, 4)\nc:layer(function()\n  c:circle(1, 1, nil)\nend)",
         "Recipe.lua:3: error: bad argument #3 to 'circle' (number expected, got nil)"},
        {"local c = canvas(4, 4)\nc:paint(linear(0, 0, 1, 1, {'#fff', 5}))",
         "Recipe.lua:2: error: colour stop 2: expected a colour or {offset, colour}"},
        {"local f = font('no-such-font.ttf')", "Recipe.lua:1: error: cannot read the font file"},
        {"local shapes = include 'lib/Shapes.lua'\nshapes.boom()", "lib/Shapes.lua:3: error: boom"},
        {"include 'lib/Broken.lua'", "lib/Broken.lua:3: error: <name> or '...' expected near 'return'"},
        {"\ninclude 'lib/Missing.lua'", "Recipe.lua:2: error: cannot include 'lib/Missing.lua'"},
        {"error('plain', 0)", "Recipe.lua:1: error: plain"},
        {"local function check()\n  error('blame the caller', 2)\nend\ncheck()",
         "Recipe.lua:4: error: blame the caller"},
        {"local function spin()\n  while true do end\nend\nspin()",
         "Recipe.lua:2: error: the recipe ran too long"},
    };
    TempFolder dir;
    dir.WriteFile("lib/Shapes.lua", "local m = {}\nfunction m.boom()\n  error('boom')\nend\nreturn m\n");
    dir.WriteFile("lib/Broken.lua", "local m = {}\nfunction m.x(\nreturn m\n");
    for (const Case& c : cases)
    {
        dir.WriteFile("Recipe.lua", c.recipe);
        ArtLuaContext context;
        CLuaRecipe recipe;
        RegisterArtLibrary(recipe.State(), context);
        EXPECT_FALSE(recipe.RunFile((dir.Path() / "Recipe.lua").string())) << c.recipe;
        const std::string expected = (dir.Path() / c.expected).string();
        EXPECT_EQ(recipe.Error().compare(0, expected.size(), expected), 0)
            << c.recipe << "\n got: " << recipe.Error() << "\n expected: " << expected;
    }
}

TEST(ArtRecipe, MkartStopsOnAnErrorAndWritesImageAndDependencies)
{
    TempFolder dir;
    dir.WriteFile("Bad.lua", "local c = canvas(8, 8)\nc:circle(4, 4)\nreturn c\n");
    ToolRun r =
        Tool(std::string(MKART_PATH) + " " + Q(dir.Path() / "Bad.lua") + " " + Q(dir.Path() / "Bad.png"));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find((dir.Path() / "Bad.lua").string() + ":2: error: bad argument #3 to 'circle'"),
              std::string::npos)
        << r.output;
    EXPECT_FALSE(dir.Exists("Bad.png"));

    dir.WriteFile("Nothing.lua", "local c = canvas(8, 8)\n");
    r = Tool(std::string(MKART_PATH) + " " + Q(dir.Path() / "Nothing.lua") + " " + Q(dir.Path() / "N.png"));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("Nothing.lua: error: the recipe must return a canvas"), std::string::npos)
        << r.output;

    dir.WriteFile("lib/Dot.lua", "return function(c) c:circle(4, 4, 3) c:fill('#ff0000') end\n");
    dir.WriteFile("sub/Good.lua", "local dot = include '../lib/Dot.lua'\nlocal c = canvas(8, 8)\ndot(c)\n"
                                  "font('dejavu/DejaVuSans.ttf')\nreturn c\n");
    r = Tool(std::string(MKART_PATH) + " --depfile " + Q(dir.Path() / "Good.d") + " " +
             Q(dir.Path() / "sub/Good.lua") + " " + Q(dir.Path() / "Good.png"));
    ASSERT_EQ(r.status, 0) << r.output;
    const std::string png = dir.ReadFile("Good.png");
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(png.compare(0, 8, "\x89PNG\r\n\x1a\n"), 0);
    EXPECT_EQ(png.find("tIME"), std::string::npos); // no time stamp: same recipe, same bytes
    EXPECT_EQ(png.substr(16, 8), std::string("\0\0\0\x08\0\0\0\x08", 8));
    EXPECT_EQ(dir.ReadFile("Good.d"), (dir.Path() / "Good.png").string() + ": \\\n  " +
                                          (dir.Path() / "sub/Good.lua").string() + " \\\n  " +
                                          (dir.Path() / "lib/Dot.lua").string() + " \\\n  " +
                                          "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf\n");
}

TEST(ArtRecipe, SandboxHasNoFilesClockOrSystemRandom)
{
    std::srand(12345);
    RecipeRun first;
    ASSERT_TRUE(first.Text(
        "assert(io == nil and os == nil and require == nil and dofile == nil and loadfile == nil)\n"
        "return math.random(), math.random(1, 6), math.random(10)"))
        << first.recipe.Error();
    std::srand(999);
    RecipeRun second;
    ASSERT_TRUE(second.Text("return math.random(), math.random(1, 6), math.random(10)"));
    lua_State* a = first.recipe.State();
    lua_State* b = second.recipe.State();
    // RunText keeps one result: the first value is the same in both states whatever srand says.
    EXPECT_EQ(lua_tonumber(a, -1), lua_tonumber(b, -1));
    ASSERT_TRUE(first.Text("math.randomseed(5) local x = math.random() math.randomseed(5) "
                           "return x == math.random() and x >= 0 and x < 1"));
    EXPECT_TRUE(lua_toboolean(a, -1));
}

TEST(ArtRecipe, IncludedFilesRunOnceRelativeToTheirIncluder)
{
    TempFolder dir;
    dir.WriteFile("lib/Count.lua", "counter = (counter or 0) + 1\nreturn {n = counter}\n");
    dir.WriteFile("lib/Uses.lua", "return include 'Count.lua'\n");
    dir.WriteFile("Recipe.lua", "local a = include 'lib/Count.lua'\nlocal b = include 'lib/Uses.lua'\n"
                                "assert(a == b and counter == 1)\nreturn canvas(1, 1)\n");
    RecipeRun run;
    ASSERT_TRUE(run.recipe.RunFile((dir.Path() / "Recipe.lua").string())) << run.recipe.Error();
    const std::vector<std::string> files = run.recipe.FilesRead();
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(files[1], (dir.Path() / "lib/Count.lua").string());
    EXPECT_EQ(files[2], (dir.Path() / "lib/Uses.lua").string());
}

TEST(ArtRecipe, TheSameRecipeGivesTheSameBytes)
{
    // The recipes with noise, random scatter, blur and text paths, drawn again by mkart and
    // compared with the copy the data step drew in its own run.
    TempFolder dir;
    for (const char* name : {"Textures/Tiles", "Textures/Background", "Sprites/Star"})
    {
        const std::string recipe = std::string(ZEPHON_SOURCE_DIR) + "/data/art/" + name + ".lua";
        const ToolRun r = Tool(std::string(MKART_PATH) + " " + Q(recipe) + " " + Q(dir.Path() / "again.png"));
        ASSERT_EQ(r.status, 0) << r.output;
        const std::string again = dir.ReadFile("again.png");
        EXPECT_GT(again.size(), 1000u) << name;
        std::FILE* staged =
            std::fopen((std::string(ZEPHON_BUILD_DIR) + "/data-stage/art/" + name + ".png").c_str(), "rb");
        ASSERT_TRUE(staged) << name;
        std::string bytes;
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, staged)) > 0;)
            bytes.append(buffer, n);
        std::fclose(staged);
        EXPECT_TRUE(again == bytes) << name;
    }
}

TEST(ArtRecipe, TheBallAtlasHasEachColourInItsQuarterCell)
{
    // Colour k at texture offset (0.25 (k mod 4), 0.25 (k div 4)); colour 8, the field-bonus
    // ball, at (0, 0.5); the other cells empty; a clear margin round every cell.
    const std::string path = std::string(ZEPHON_BUILD_DIR) + "/data-stage/art/Textures/Balls.png";
    cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
    ASSERT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS) << path;
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    ASSERT_EQ(w, 512);
    ASSERT_EQ(h, 512);
    const auto* data = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(s));
    const int stride = cairo_image_surface_get_stride(s) / 4;
    auto at = [&](int x, int y) { return data[y * stride + x]; };
    struct Tone
    {
        int r, g, b;
    };
    // Which channel leads in each colour's body (a point left of the middle, below the gloss).
    const Tone tones[7] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}, {1, 0, 1}, {1, 0, 0}, {0, 1, 1}};
    for (int k = 0; k < 16; ++k)
    {
        const int x0 = (k % 4) * 128, y0 = (k / 4) * 128;
        const bool ball = k <= 6 || k == 8;
        EXPECT_EQ(at(x0 + 64, y0 + 64) >> 24, ball ? 255u : 0u) << k;
        for (const auto& [dx, dy] : {std::pair{0, 0}, {127, 0}, {0, 127}, {127, 127}, {64, 1}, {1, 64}})
            EXPECT_EQ(at(x0 + dx, y0 + dy) >> 24, 0u) << k << " at " << dx << ", " << dy;
        if (k <= 6)
        {
            const std::uint32_t p = at(x0 + 40, y0 + 75);
            const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            const Tone t = tones[k];
            const int lead = std::max({t.r ? r : 0, t.g ? g : 0, t.b ? b : 0});
            const int rest = std::max({t.r ? 0 : r, t.g ? 0 : g, t.b ? 0 : b});
            EXPECT_GT(lead, rest + 40) << "colour " << k << ": " << r << ", " << g << ", " << b;
        }
    }
    cairo_surface_destroy(s);
}

TEST(ArtRecipe, CursorsAndPanelsKeepTheirEdgesClear)
{
    // A sprite's outermost texels blend into the opposite edge where it is drawn (the arrow's
    // outline showed as a thin line at its right edge, the panels' shadows stopped in a hard
    // edge): the cursors' and the big panels' pictures end, shadow and all, inside a clear rim.
    for (const char* name : {"Models/Menu/Arrow.png", "Models/Menu/Hand.png", "Models/Game/Cursor/Arrow.png",
                             "Models/Game/Cursor/Disable.png", "Models/Menu/Panel.png", "Models/Game/DialogPanel.png",
                             "Models/Game/HUD/Panel.png"})
    {
        const std::string path = std::string(ZEPHON_BUILD_DIR) + "/data-stage/art/" + name;
        cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
        ASSERT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS) << path;
        const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
        const auto* data = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(s));
        const int stride = cairo_image_surface_get_stride(s) / 4;
        std::uint32_t most = 0;
        for (int x = 0; x < w; ++x)
            most = std::max({most, data[x] >> 24, data[(h - 1) * stride + x] >> 24});
        for (int y = 0; y < h; ++y)
            most = std::max({most, data[y * stride] >> 24, data[y * stride + w - 1] >> 24});
        EXPECT_EQ(most, 0u) << name;
        cairo_surface_destroy(s);
    }
}

TEST(ArtRecipe, TheHowToPlayFilmsHandLeavesWhole)
{
    // Once the swap is done the hand moves off the picture: from then on to the film's end (and
    // its loop back to the start) no part of it, fingertip included, stays at an edge. Each
    // picture is the same as the one drawn without the hand.
    const std::string recipe = std::string(ZEPHON_SOURCE_DIR) + "/data/art/Models/Menu/FilmFrame.lua";
    auto frame = [&recipe](int t, bool withHand, RecipeRun& run) -> const ArtCanvas*
    {
        const std::string text = std::string("local film = include \"../../lib/howtoplay.lua\"\n") +
                                 (withHand ? "" : "film.hand_shown = false\n") + "return film.frame(" +
                                 std::to_string(t) + ")";
        EXPECT_TRUE(run.recipe.RunText(text, recipe)) << run.recipe.Error();
        return run.Result();
    };
    for (int t : {0, 27, 30, 35, 40, 47})
    {
        SCOPED_TRACE(t);
        RecipeRun with, without;
        const ArtCanvas* a = frame(t, true, with);
        const ArtCanvas* b = frame(t, false, without);
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        int differing = 0;
        for (int y = 0; y < a->Height(); ++y)
            for (int x = 0; x < a->Width(); ++x)
            {
                const ArtPixel p = a->Pixel(x, y), q = b->Pixel(x, y);
                differing += p.r != q.r || p.g != q.g || p.b != q.b || p.a != q.a;
            }
        EXPECT_EQ(differing, 0);
    }
    // While it swaps, the hand is in the picture (the comparison above can see it).
    RecipeRun with, without;
    const ArtCanvas* a = frame(12, true, with);
    const ArtCanvas* b = frame(12, false, without);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    bool seen = false;
    for (int y = 0; y < a->Height() && !seen; ++y)
        for (int x = 0; x < a->Width() && !seen; ++x)
            seen = a->Pixel(x, y).r != b->Pixel(x, y).r || a->Pixel(x, y).g != b->Pixel(x, y).g;
    EXPECT_TRUE(seen);
}

namespace
{

// The puzzle's behaviour element in a puzzle entity's document, found at any depth.
const enXml* PuzzleBehaviour(const enXml* element)
{
    for (const enXml* child = element->GetFirstChild(); child; child = child->GetNextSibling())
    {
        std::string name;
        if (child->m_Name.GetText() == "AI" && child->GetStringAttribute(CNameAtom("Name"), name) &&
            name == "CAIPuzzleGameLogic")
            return child;
        if (const enXml* found = PuzzleBehaviour(child))
            return found;
    }
    return nullptr;
}

} // namespace

TEST(ArtRecipe, EachPuzzlePictureShowsTheBuildingItsPuzzleRaises)
{
    // A puzzle entity names its picture and the world-map building that solving it raises
    // (iUnlockBuilding): the picture the data step drew holds that building, drawn by the map's
    // own code where the pictures' library stands it (its opaque pixels show there, under the
    // picture's painted grain), so that what the puzzle shows is what it raises.
    namespace fs = std::filesystem;
    const fs::path data = fs::path(ZEPHON_SOURCE_DIR) / "data";
    int puzzles = 0;
    for (const auto& entry : fs::directory_iterator(data / "Entities" / "Puzzle"))
    {
        const std::string file = entry.path().filename().string();
        if (file.rfind("Puzzle", 0) != 0 || entry.path().extension() != ".xml")
            continue;
        SCOPED_TRACE(file);
        CXmlTextReader::tError error;
        const std::unique_ptr<enXml> root = CXmlTextReader::ParseFile(entry.path().string(), error);
        ASSERT_TRUE(root) << error.m_Message;
        const enXml* puzzle = PuzzleBehaviour(root.get());
        ASSERT_TRUE(puzzle);
        int building = 0;
        std::string texture;
        ASSERT_TRUE(puzzle->GetIntValue(CNameAtom("iUnlockBuilding"), building));
        ASSERT_TRUE(puzzle->GetStringValue(CNameAtom("sTextureFile"), texture));
        // "..\..\Textures\Puzzle\PictureNN.png", from the puzzle's folder: the staged picture.
        std::replace(texture.begin(), texture.end(), '\\', '/');
        const fs::path picturePath =
            (fs::path(ZEPHON_BUILD_DIR) / "data-stage" / "art" / "Entities" / "Puzzle" / texture)
                .lexically_normal();
        cairo_surface_t* picture = cairo_image_surface_create_from_png(picturePath.c_str());
        ASSERT_EQ(cairo_surface_status(picture), CAIRO_STATUS_SUCCESS) << picturePath;
        const auto* pixels = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(picture));
        const int stride = cairo_image_surface_get_stride(picture) / 4;

        RecipeRun run;
        const std::string recipe =
            "return include('../../lib/paintings.lua').building(" + std::to_string(building) + ")";
        ASSERT_TRUE(run.recipe.RunText(recipe, (data / "art" / "Textures" / "Puzzle" / "Check.lua").string()))
            << run.recipe.Error();
        const ArtCanvas* alone = run.Result();
        ASSERT_TRUE(alone);
        ASSERT_EQ(alone->Width(), cairo_image_surface_get_width(picture));
        ASSERT_EQ(alone->Height(), cairo_image_surface_get_height(picture));
        int opaque = 0, alike = 0;
        for (int y = 0; y < alone->Height(); ++y)
            for (int x = 0; x < alone->Width(); ++x)
            {
                const ArtPixel b = alone->Pixel(x, y);
                if (b.a != 255)
                    continue;
                ++opaque;
                const std::uint32_t p = pixels[y * stride + x];
                const int dr = std::abs(int((p >> 16) & 0xFF) - b.r),
                          dg = std::abs(int((p >> 8) & 0xFF) - b.g), db = std::abs(int(p & 0xFF) - b.b);
                alike += std::max({dr, dg, db}) <= 48;
            }
        cairo_surface_destroy(picture);
        EXPECT_GT(opaque, 5000) << "building " << building << " is drawn large";
        EXPECT_GT(alike, opaque * 9 / 10) << "building " << building << ": " << alike << " of " << opaque;
        ++puzzles;
    }
    EXPECT_EQ(puzzles, 20);
}
