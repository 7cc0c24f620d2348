#include "tools/art_lua.h"

#include "tools/art_canvas.h"
#include "tools/art_font.h"
#include "tools/art_noise.h"
#include "tools/art_paint.h"

#include <lua5.2/lauxlib.h>
#include <lua5.2/lua.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

// Lua errors unwind with longjmp, past C++ destructors. So every C++ object that lives across a
// call that can raise is owned by a Lua userdata (freed by its __gc), and C++ temporaries live in
// scopes that end before the raising call.

namespace
{

const char* const kCanvasType = "art.canvas";
const char* const kPaintType = "art.paint";
const char* const kFontType = "art.font";
char g_ContextKey;

ArtLuaContext& Context(lua_State* L)
{
    lua_rawgetp(L, LUA_REGISTRYINDEX, &g_ContextKey);
    auto* context = static_cast<ArtLuaContext*>(lua_touserdata(L, -1));
    lua_pop(L, 1);
    return *context;
}

// Raises the message on top of the stack with the position of the calling Lua line.
int RaiseTop(lua_State* L)
{
    luaL_where(L, 1);
    lua_insert(L, -2);
    lua_concat(L, 2);
    return lua_error(L);
}

// ---- values -------------------------------------------------------------------------------

double NumberField(lua_State* L, int table, const char* name, double fallback)
{
    lua_getfield(L, table, name);
    double value = fallback;
    if (!lua_isnil(L, -1))
    {
        if (!lua_isnumber(L, -1))
            luaL_error(L, "'%s' must be a number", name);
        value = lua_tonumber(L, -1);
    }
    lua_pop(L, 1);
    return value;
}

// A colour from "#rrggbb" / "#rrggbbaa" / "#rgb" or {r, g, b[, a]} in 0..1; false otherwise.
bool ReadColour(lua_State* L, int index, ArtColour& out)
{
    index = lua_absindex(L, index);
    if (lua_type(L, index) == LUA_TSTRING)
        return ParseArtColour(lua_tostring(L, index), out);
    if (!lua_istable(L, index))
        return false;
    double v[4] = {0, 0, 0, 1};
    const int count = static_cast<int>(lua_rawlen(L, index));
    if (count < 3 || count > 4)
        return false;
    for (int i = 0; i < count; ++i)
    {
        lua_rawgeti(L, index, i + 1);
        const bool ok = lua_type(L, -1) == LUA_TNUMBER;
        v[i] = lua_tonumber(L, -1);
        lua_pop(L, 1);
        if (!ok)
            return false;
    }
    out = {v[0], v[1], v[2], v[3]};
    return true;
}

ArtColour ColourField(lua_State* L, int table, const char* name, const ArtColour& fallback)
{
    lua_getfield(L, table, name);
    ArtColour c = fallback;
    if (!lua_isnil(L, -1) && !ReadColour(L, -1, c))
        luaL_error(L, "'%s' must be a colour", name);
    lua_pop(L, 1);
    return c;
}

// ---- paints -------------------------------------------------------------------------------

ArtPaint* NewPaint(lua_State* L, const ArtPaint& paint)
{
    void* memory = lua_newuserdata(L, sizeof(ArtPaint));
    ArtPaint* p = new (memory) ArtPaint(paint);
    luaL_setmetatable(L, kPaintType);
    return p;
}

int PaintGc(lua_State* L)
{
    static_cast<ArtPaint*>(luaL_checkudata(L, 1, kPaintType))->~ArtPaint();
    return 0;
}

// A paint argument: a gradient, or a colour (made into a solid paint kept on the stack).
const ArtPaint& CheckPaint(lua_State* L, int index)
{
    if (void* p = luaL_testudata(L, index, kPaintType))
        return *static_cast<ArtPaint*>(p);
    ArtColour c;
    if (!ReadColour(L, index, c))
        luaL_argerror(L, index, "paint expected (a colour or a gradient)");
    return *NewPaint(L, ArtPaint::Solid(c));
}

// Stops from {{offset, colour}, ...}, or from {colour, colour, ...} spread evenly.
void ReadStops(lua_State* L, int index, ArtPaint& paint)
{
    luaL_checktype(L, index, LUA_TTABLE);
    const int count = static_cast<int>(lua_rawlen(L, index));
    if (count < 1)
        luaL_argerror(L, index, "at least one colour stop expected");
    for (int i = 1; i <= count; ++i)
    {
        lua_rawgeti(L, index, i);
        double offset = count > 1 ? (i - 1) / static_cast<double>(count - 1) : 0;
        ArtColour c;
        bool ok = ReadColour(L, -1, c);
        if (!ok && lua_istable(L, -1))
        {
            lua_rawgeti(L, -1, 1);
            lua_rawgeti(L, -2, 2);
            ok = lua_type(L, -2) == LUA_TNUMBER && ReadColour(L, -1, c);
            offset = lua_tonumber(L, -2);
            lua_pop(L, 2);
        }
        lua_pop(L, 1);
        if (!ok)
            luaL_error(L, "colour stop %d: expected a colour or {offset, colour}", i);
        paint.AddStop(std::clamp(offset, 0.0, 1.0), c);
    }
}

int Linear(lua_State* L)
{
    const double x0 = luaL_checknumber(L, 1), y0 = luaL_checknumber(L, 2);
    const double x1 = luaL_checknumber(L, 3), y1 = luaL_checknumber(L, 4);
    ArtPaint* p = NewPaint(L, ArtPaint::Linear(x0, y0, x1, y1));
    ReadStops(L, 5, *p);
    return 1;
}

// radial(cx, cy, r, stops) from the centre outwards, or radial(x0, y0, r0, x1, y1, r1, stops).
int Radial(lua_State* L)
{
    ArtPaint* p;
    int stops;
    if (lua_gettop(L) <= 4)
    {
        const double x = luaL_checknumber(L, 1), y = luaL_checknumber(L, 2), r = luaL_checknumber(L, 3);
        p = NewPaint(L, ArtPaint::Radial(x, y, 0, x, y, r));
        stops = 4;
    }
    else
    {
        double g[6];
        for (int i = 0; i < 6; ++i)
            g[i] = luaL_checknumber(L, i + 1);
        p = NewPaint(L, ArtPaint::Radial(g[0], g[1], g[2], g[3], g[4], g[5]));
        stops = 7;
    }
    ReadStops(L, stops, *p);
    return 1;
}

// ---- fonts --------------------------------------------------------------------------------

ArtFont& CheckFont(lua_State* L, int index)
{
    auto** f = static_cast<ArtFont**>(luaL_checkudata(L, index, kFontType));
    return **f;
}

int FontGc(lua_State* L)
{
    auto** f = static_cast<ArtFont**>(luaL_checkudata(L, 1, kFontType));
    delete *f;
    *f = nullptr;
    return 0;
}

// font(name): a font file, by absolute path or below the font folder
// ("dejavu/DejaVuSans-Bold.ttf").
int Font(lua_State* L)
{
    const char* name = luaL_checkstring(L, 1);
    auto** slot = static_cast<ArtFont**>(lua_newuserdata(L, sizeof(ArtFont*)));
    *slot = nullptr;
    luaL_setmetatable(L, kFontType);
    bool failed = false;
    {
        ArtLuaContext& context = Context(L);
        const std::string path = name[0] == '/' ? std::string(name) : context.fontFolder + "/" + name;
        std::string error;
        *slot = ArtFont::Load(path, error).release();
        if (*slot)
        {
            if (std::find(context.fontsRead.begin(), context.fontsRead.end(), path) ==
                context.fontsRead.end())
                context.fontsRead.push_back(path);
        }
        else
        {
            lua_pushstring(L, error.c_str());
            failed = true;
        }
    }
    if (failed)
        return RaiseTop(L);
    return 1;
}

// font:measure(size, text) -> width, ascent, descent
int FontMeasure(lua_State* L)
{
    const ArtFont& font = CheckFont(L, 1);
    const double size = luaL_checknumber(L, 2);
    size_t length = 0;
    const char* text = luaL_checklstring(L, 3, &length);
    ArtFont::Extents e{};
    {
        e = font.Measure(std::string(text, length), size);
    }
    lua_pushnumber(L, e.width);
    lua_pushnumber(L, e.ascent);
    lua_pushnumber(L, e.descent);
    return 3;
}

// ---- noise --------------------------------------------------------------------------------

bool ReadNoiseKind(lua_State* L, int index, ArtNoise::Kind& kind)
{
    if (lua_isnoneornil(L, index))
        return true;
    const char* name = lua_tostring(L, index);
    if (name && std::strcmp(name, "perlin") == 0)
        kind = ArtNoise::Kind::Perlin;
    else if (name && std::strcmp(name, "value") == 0)
        kind = ArtNoise::Kind::Value;
    else
        return false;
    return true;
}

// noise(x, y, seed [, octaves [, "perlin" | "value"]]) -> 0..1
int Noise(lua_State* L)
{
    const double x = luaL_checknumber(L, 1), y = luaL_checknumber(L, 2);
    const auto seed = static_cast<std::uint32_t>(static_cast<std::int64_t>(luaL_checknumber(L, 3)));
    const int octaves = static_cast<int>(std::clamp<lua_Number>(luaL_optnumber(L, 4, 1), 1, 16));
    ArtNoise::Kind kind = ArtNoise::Kind::Perlin;
    if (!ReadNoiseKind(L, 5, kind))
        luaL_argerror(L, 5, "\"perlin\" or \"value\" expected");
    lua_pushnumber(L, ArtNoise(seed).Fractal(kind, x, y, octaves));
    return 1;
}

// ---- canvases -----------------------------------------------------------------------------

ArtCanvas& CheckCanvas(lua_State* L, int index)
{
    auto** c = static_cast<ArtCanvas**>(luaL_checkudata(L, index, kCanvasType));
    if (!*c)
        luaL_argerror(L, index, "canvas already freed");
    return **c;
}

// Ends every canvas method: a drawing that put cairo into an error state stops the recipe.
int Done(lua_State* L, const ArtCanvas& canvas, int results)
{
    bool failed = false;
    {
        const std::string error = canvas.Error();
        if (!error.empty())
        {
            lua_pushfstring(L, "drawing failed: %s", error.c_str());
            failed = true;
        }
    }
    if (failed)
        return RaiseTop(L);
    return results;
}

int NewCanvas(lua_State* L, int width, int height)
{
    if (width < 1 || height < 1 || width > 8192 || height > 8192)
        return luaL_error(L, "canvas size %d x %d is outside 1..8192", width, height);
    auto** slot = static_cast<ArtCanvas**>(lua_newuserdata(L, sizeof(ArtCanvas*)));
    *slot = nullptr;
    luaL_setmetatable(L, kCanvasType);
    *slot = new ArtCanvas(width, height);
    return 1;
}

int CanvasGc(lua_State* L)
{
    auto** c = static_cast<ArtCanvas**>(luaL_checkudata(L, 1, kCanvasType));
    delete *c;
    *c = nullptr;
    return 0;
}

int Canvas(lua_State* L)
{
    return NewCanvas(L, luaL_checkint(L, 1), luaL_checkint(L, 2));
}

// atlas(columns, rows, cell width, cell height)
int Atlas(lua_State* L)
{
    const int columns = luaL_checkint(L, 1), rows = luaL_checkint(L, 2);
    const int w = luaL_checkint(L, 3), h = luaL_checkint(L, 4);
    luaL_argcheck(L, columns >= 1 && columns <= 64, 1, "1..64 columns expected");
    luaL_argcheck(L, rows >= 1 && rows <= 64, 2, "1..64 rows expected");
    luaL_argcheck(L, w >= 1 && w <= 8192 / columns, 3, "cell width out of range");
    luaL_argcheck(L, h >= 1 && h <= 8192 / rows, 4, "cell height out of range");
    NewCanvas(L, columns * w, rows * h);
    ToArtCanvas(L, -1)->SetGrid(columns, rows);
    return 1;
}

int Size(lua_State* L)
{
    const ArtCanvas& c = CheckCanvas(L, 1);
    lua_pushinteger(L, c.Width());
    lua_pushinteger(L, c.Height());
    return 2;
}

// A canvas method that takes N numbers after the canvas.
template <auto Method, std::size_t... I>
void CallWith(ArtCanvas& c, const double* v, std::index_sequence<I...>)
{
    (c.*Method)(v[I]...);
}

template <auto Method, std::size_t N> int NumbersMethod(lua_State* L)
{
    ArtCanvas& c = CheckCanvas(L, 1);
    double v[N + 1] = {};
    for (std::size_t i = 0; i < N; ++i)
        v[i] = luaL_checknumber(L, static_cast<int>(i) + 2);
    CallWith<Method>(c, v, std::make_index_sequence<N>{});
    return Done(L, c, 0);
}

// c:polygon{x1, y1, x2, y2, ...}
int PolygonM(lua_State* L)
{
    ArtCanvas& c = CheckCanvas(L, 1);
    luaL_checktype(L, 2, LUA_TTABLE);
    const int count = static_cast<int>(lua_rawlen(L, 2));
    luaL_argcheck(L, count >= 6 && count % 2 == 0, 2, "at least three x, y pairs expected");
    for (int i = 1; i <= count; ++i)
    {
        lua_rawgeti(L, 2, i);
        const bool ok = lua_type(L, -1) == LUA_TNUMBER;
        lua_pop(L, 1);
        if (!ok)
            luaL_argerror(L, 2, "numbers expected");
    }
    {
        std::vector<double> xy(static_cast<std::size_t>(count));
        for (int i = 1; i <= count; ++i)
        {
            lua_rawgeti(L, 2, i);
            xy[i - 1] = lua_tonumber(L, -1);
            lua_pop(L, 1);
        }
        c.Polygon(xy);
    }
    return Done(L, c, 0);
}

// c:star(cx, cy, points, outer, inner [, rotation])
int StarM(lua_State* L)
{
    ArtCanvas& c = CheckCanvas(L, 1);
    const double cx = luaL_checknumber(L, 2), cy = luaL_checknumber(L, 3);
    const int points = luaL_checkint(L, 4);
    luaL_argcheck(L, points >= 2 && points <= 1000, 4, "2..1000 points expected");
    const double outer = luaL_checknumber(L, 5), inner = luaL_checknumber(L, 6);
    c.Star(cx, cy, points, outer, inner, luaL_optnumber(L, 7, 0));
    return Done(L, c, 0);
}

// c:text(font, size, text, x, y [, "left" | "centre" | "center" | "right" | number]) -> advance
int TextM(lua_State* L)
{
    ArtCanvas& c = CheckCanvas(L, 1);
    const ArtFont& font = CheckFont(L, 2);
    const double size = luaL_checknumber(L, 3);
    size_t length = 0;
    const char* text = luaL_checklstring(L, 4, &length);
    const double x = luaL_checknumber(L, 5), y = luaL_checknumber(L, 6);
    double align = 0;
    if (lua_type(L, 7) == LUA_TNUMBER)
        align = lua_tonumber(L, 7);
    else if (!lua_isnoneornil(L, 7))
    {
        const char* name = luaL_checkstring(L, 7);
        if (std::strcmp(name, "centre") == 0 || std::strcmp(name, "center") == 0)
            align = 0.5;
        else if (std::strcmp(name, "right") == 0)
            align = 1;
        else if (std::strcmp(name, "left") != 0)
            luaL_argerror(L, 7, "\"left\", \"centre\" or \"right\" expected");
    }
    double advance = 0;
    {
        advance = c.Text(font, size, std::string(text, length), x, y, align);
    }
    lua_pushnumber(L, advance);
    return Done(L, c, 1);
}

// c:fill(paint [, keep])
int FillM(lua_State* L)
{
    ArtCanvas& c = CheckCanvas(L, 1);
    const bool keep = lua_toboolean(L, 3);
    c.Fill(CheckPaint(L, 2), keep);
    return Done(L, c, 0);
}

// c:stroke(paint, width [, keep])
int StrokeM(lua_State* L)
{
    ArtCanvas& c = CheckCanvas(L, 1);
    const double width = luaL_checknumber(L, 3);
    const bool keep = lua_toboolean(L, 4);
    c.Stroke(CheckPaint(L, 2), width, keep);
    return Done(L, c, 0);
}

int PaintM(lua_State* L)
{
    ArtCanvas& c = CheckCanvas(L, 1);
    c.Paint(CheckPaint(L, 2));
    return Done(L, c, 0);
}

// c:noise{seed, kind, scale | scale_x, scale_y, octaves, low, high, from, to, opacity}
int NoiseM(lua_State* L)
{
    ArtCanvas& c = CheckCanvas(L, 1);
    luaL_checktype(L, 2, LUA_TTABLE);
    ArtNoiseFill f;
    f.seed = static_cast<std::uint32_t>(static_cast<std::int64_t>(NumberField(L, 2, "seed", 1)));
    lua_getfield(L, 2, "kind");
    const bool kindOk = ReadNoiseKind(L, -1, f.kind);
    lua_pop(L, 1);
    if (!kindOk)
        return luaL_error(L, "'kind' must be \"perlin\" or \"value\"");
    const double scale = NumberField(L, 2, "scale", 32);
    f.scaleX = NumberField(L, 2, "scale_x", scale);
    f.scaleY = NumberField(L, 2, "scale_y", scale);
    f.octaves = static_cast<int>(std::clamp(NumberField(L, 2, "octaves", 4), 1.0, 16.0));
    f.low = NumberField(L, 2, "low", 0);
    f.high = NumberField(L, 2, "high", 1);
    f.from = ColourField(L, 2, "from", ArtColour{0, 0, 0, 1});
    f.to = ColourField(L, 2, "to", ArtColour{1, 1, 1, 1});
    f.opacity = NumberField(L, 2, "opacity", 1);
    c.PaintNoise(f);
    return Done(L, c, 0);
}

// c:draw(other, x, y [, opacity])
int DrawM(lua_State* L)
{
    ArtCanvas& c = CheckCanvas(L, 1);
    const ArtCanvas& source = CheckCanvas(L, 2);
    const double x = luaL_optnumber(L, 3, 0), y = luaL_optnumber(L, 4, 0);
    const double opacity = luaL_optnumber(L, 5, 1);
    luaL_argcheck(L, source.OpenLayers() == 0, 2, "canvas has an open layer");
    c.DrawCanvas(source, x, y, opacity);
    return Done(L, c, 0);
}

// c:save() ... c:restore(), or c:save(function) which restores after the function.
int SaveM(lua_State* L)
{
    ArtCanvas& c = CheckCanvas(L, 1);
    c.Save();
    if (lua_isfunction(L, 2))
    {
        lua_pushvalue(L, 2);
        lua_pushvalue(L, 1);
        lua_call(L, 1, 0);
        c.Restore();
    }
    return Done(L, c, 0);
}

int ScaleM(lua_State* L)
{
    ArtCanvas& c = CheckCanvas(L, 1);
    const double sx = luaL_checknumber(L, 2);
    c.Scale(sx, luaL_optnumber(L, 3, sx));
    return Done(L, c, 0);
}

ArtEffect EffectField(lua_State* L, int table, const char* name, const ArtColour& colour)
{
    ArtEffect e;
    lua_getfield(L, table, name);
    if (!lua_isnil(L, -1))
    {
        if (!lua_istable(L, -1))
            luaL_error(L, "'%s' must be a table", name);
        const int t = lua_gettop(L);
        e.on = true;
        e.dx = NumberField(L, t, "dx", 0);
        e.dy = NumberField(L, t, "dy", 0);
        e.blur = NumberField(L, t, "blur", 4);
        e.strength = NumberField(L, t, "strength", 1);
        e.colour = ColourField(L, t, "colour", colour);
    }
    lua_pop(L, 1);
    return e;
}

// c:layer([style,] function): the function draws into a fresh layer, composited when it returns.
// style: opacity, blend, blur, shadow = {dx, dy, blur, colour, strength}, glow = {...}.
int LayerM(lua_State* L)
{
    ArtCanvas& c = CheckCanvas(L, 1);
    const int function = lua_istable(L, 2) ? 3 : 2;
    luaL_checktype(L, function, LUA_TFUNCTION);
    ArtLayerStyle style;
    if (function == 3)
    {
        style.opacity = NumberField(L, 2, "opacity", 1);
        style.blur = NumberField(L, 2, "blur", 0);
        lua_getfield(L, 2, "blend");
        bool blendOk = true;
        if (!lua_isnil(L, -1))
        {
            const char* name = lua_tostring(L, -1);
            blendOk = name && ParseArtBlend(name, style.blend);
        }
        lua_pop(L, 1);
        if (!blendOk)
            return luaL_error(L, "unknown blend mode");
        style.shadow = EffectField(L, 2, "shadow", ArtColour{0, 0, 0, 0.5});
        style.glow = EffectField(L, 2, "glow", ArtColour{1, 1, 1, 1});
    }
    const int depth = c.OpenLayers();
    c.BeginLayer(style);
    lua_pushvalue(L, function);
    lua_pushvalue(L, 1);
    lua_call(L, 1, 0);
    if (c.OpenLayers() != depth + 1)
        return luaL_error(L, "layers out of order");
    c.EndLayer();
    return Done(L, c, 0);
}

// c:cell(column, row, function): the function draws in the atlas cell, called with the canvas
// and the cell's width and height; (0, 0) is the cell's top left and drawing is clipped to it.
int CellM(lua_State* L)
{
    ArtCanvas& c = CheckCanvas(L, 1);
    const int column = luaL_checkint(L, 2), row = luaL_checkint(L, 3);
    luaL_checktype(L, 4, LUA_TFUNCTION);
    if (!c.BeginCell(column, row))
        return luaL_error(L, "no cell (%d, %d) in a %d x %d atlas", column, row, c.Columns(), c.Rows());
    lua_pushvalue(L, 4);
    lua_pushvalue(L, 1);
    lua_pushinteger(L, c.Width() / c.Columns());
    lua_pushinteger(L, c.Height() / c.Rows());
    lua_call(L, 3, 0);
    c.EndCell();
    return Done(L, c, 0);
}

// c:pixel(x, y) -> r, g, b, a in 0..255 (straight alpha), for recipes that check themselves.
int PixelM(lua_State* L)
{
    ArtCanvas& c = CheckCanvas(L, 1);
    luaL_argcheck(L, c.OpenLayers() == 0, 1, "canvas has an open layer");
    const ArtPixel p = c.Pixel(luaL_checkint(L, 2), luaL_checkint(L, 3));
    lua_pushinteger(L, p.r);
    lua_pushinteger(L, p.g);
    lua_pushinteger(L, p.b);
    lua_pushinteger(L, p.a);
    return 4;
}

const luaL_Reg kCanvasMethods[] = {
    {"size", Size},
    {"new_path", NumbersMethod<&ArtCanvas::NewPath, 0>},
    {"move_to", NumbersMethod<&ArtCanvas::MoveTo, 2>},
    {"line_to", NumbersMethod<&ArtCanvas::LineTo, 2>},
    {"curve_to", NumbersMethod<&ArtCanvas::CurveTo, 6>},
    {"close_path", NumbersMethod<&ArtCanvas::ClosePath, 0>},
    {"rect", NumbersMethod<&ArtCanvas::Rect, 4>},
    {"rounded_rect", NumbersMethod<&ArtCanvas::RoundedRect, 5>},
    {"circle", NumbersMethod<&ArtCanvas::Circle, 3>},
    {"ellipse", NumbersMethod<&ArtCanvas::Ellipse, 4>},
    {"arc", NumbersMethod<&ArtCanvas::Arc, 5>},
    {"polygon", PolygonM},
    {"star", StarM},
    {"text", TextM},
    {"fill", FillM},
    {"stroke", StrokeM},
    {"paint", PaintM},
    {"noise", NoiseM},
    {"draw", DrawM},
    {"clip", NumbersMethod<&ArtCanvas::Clip, 0>},
    {"reset_clip", NumbersMethod<&ArtCanvas::ResetClip, 0>},
    {"save", SaveM},
    {"restore", NumbersMethod<&ArtCanvas::Restore, 0>},
    {"translate", NumbersMethod<&ArtCanvas::Translate, 2>},
    {"scale", ScaleM},
    {"rotate", NumbersMethod<&ArtCanvas::Rotate, 1>},
    {"reset_transform", NumbersMethod<&ArtCanvas::ResetTransform, 0>},
    {"layer", LayerM},
    {"cell", CellM},
    {"pixel", PixelM},
    {nullptr, nullptr},
};

void NewType(lua_State* L, const char* name, lua_CFunction gc, const luaL_Reg* methods)
{
    luaL_newmetatable(L, name);
    lua_pushcfunction(L, gc);
    lua_setfield(L, -2, "__gc");
    lua_newtable(L);
    if (methods)
        luaL_setfuncs(L, methods, 0);
    lua_setfield(L, -2, "__index");
    lua_pop(L, 1);
}

} // namespace

ArtCanvas* ToArtCanvas(lua_State* L, int index)
{
    auto** c = static_cast<ArtCanvas**>(luaL_testudata(L, index, kCanvasType));
    return c ? *c : nullptr;
}

void RegisterArtLibrary(lua_State* L, ArtLuaContext& context)
{
    lua_pushlightuserdata(L, &context);
    lua_rawsetp(L, LUA_REGISTRYINDEX, &g_ContextKey);
    NewType(L, kCanvasType, CanvasGc, kCanvasMethods);
    NewType(L, kPaintType, PaintGc, nullptr);
    const luaL_Reg fontMethods[] = {{"measure", FontMeasure}, {nullptr, nullptr}};
    NewType(L, kFontType, FontGc, fontMethods);
    const luaL_Reg globals[] = {{"canvas", Canvas}, {"atlas", Atlas}, {"linear", Linear}, {"radial", Radial},
                                {"font", Font},     {"noise", Noise}, {nullptr, nullptr}};
    for (const luaL_Reg* g = globals; g->name; ++g)
    {
        lua_pushcfunction(L, g->func);
        lua_setglobal(L, g->name);
    }
}
