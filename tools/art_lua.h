// The art maker's drawing library as Lua functions for recipes: canvas, atlas, linear, radial,
// font, noise, and the canvas methods (see tools/README.md for the whole list).
#pragma once

#include <string>
#include <vector>

class ArtCanvas;
struct lua_State;

struct ArtLuaContext
{
    // Where font names without a leading '/' are looked for.
    std::string fontFolder = "/usr/share/fonts/truetype";
    // The font files recipes have opened, once each (the data step's dependencies).
    std::vector<std::string> fontsRead;
};

// Registers the library's globals in `L`; `context` must outlive the state.
void RegisterArtLibrary(lua_State* L, ArtLuaContext& context);

// The canvas at `index` of the stack, or null when the value there is not one.
ArtCanvas* ToArtCanvas(lua_State* L, int index);
