// mkart: runs an image recipe (Lua) against the drawing library and writes the canvas it
// returns as a PNG with alpha.
//   mkart [--fonts DIR] [--depfile FILE] RECIPE.lua OUT.png
// Errors name the recipe file and line ("file:line: error: message"); the exit code is then 1
// and OUT.png is left as it was. The depfile lists every file the image depends on (recipe,
// included files, fonts) for the build.
#include "platform/atomic_file.h"
#include "tools/art_canvas.h"
#include "tools/art_lua.h"
#include "tools/lua_recipe.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace
{

int Usage()
{
    std::fprintf(stderr, "usage: mkart [--fonts DIR] [--depfile FILE] RECIPE.lua OUT.png\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    ArtLuaContext context;
    std::string depfile;
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--fonts") == 0 && i + 1 < argc)
            context.fontFolder = argv[++i];
        else if (std::strcmp(argv[i], "--depfile") == 0 && i + 1 < argc)
            depfile = argv[++i];
        else if (argv[i][0] == '-' && argv[i][1] != '\0')
            return Usage();
        else
            positional.push_back(argv[i]);
    }
    if (positional.size() != 2)
        return Usage();
    const std::string& recipePath = positional[0];
    const std::string& outPath = positional[1];

    std::vector<std::uint8_t> png;
    std::vector<std::string> inputs;
    {
        CLuaRecipe recipe;
        RegisterArtLibrary(recipe.State(), context);
        if (!recipe.RunFile(recipePath))
        {
            std::fprintf(stderr, "%s\n", recipe.Error().c_str());
            return 1;
        }
        const ArtCanvas* canvas = ToArtCanvas(recipe.State(), -1);
        if (!canvas)
        {
            std::fprintf(stderr, "%s: error: the recipe must return a canvas\n",
                         recipe.FilesRead()[0].c_str());
            return 1;
        }
        if (canvas->OpenLayers() > 0)
        {
            // Only possible when a recipe caught an error inside a layer with pcall.
            std::fprintf(stderr, "%s: error: the returned canvas has a layer still open\n",
                         recipe.FilesRead()[0].c_str());
            return 1;
        }
        png = canvas->EncodePng();
        if (png.empty())
        {
            std::fprintf(stderr, "%s: error: the image could not be encoded\n", recipePath.c_str());
            return 1;
        }
        inputs = recipe.FilesRead();
    }
    inputs.insert(inputs.end(), context.fontsRead.begin(), context.fontsRead.end());

    if (!plat::WriteHostFileAtomically(outPath, png.data(), png.size()))
    {
        std::fprintf(stderr, "%s: error: cannot write the image\n", outPath.c_str());
        return 1;
    }
    if (!depfile.empty() && !CLuaRecipe::WriteDepfile(depfile, outPath, inputs))
    {
        std::fprintf(stderr, "%s: error: cannot write the dependency file\n", depfile.c_str());
        return 1;
    }
    return 0;
}
