// mkvideo: runs a video recipe (Lua) against the art maker's drawing library and encodes the
// pictures it draws, with an optional sound track, into a video file.
//   mkvideo [--fonts DIR] [--depfile FILE] [--sound FILE] RECIPE.lua OUT
// The recipe returns a table: width, height, fps, frames, and frame(i), a function that returns
// the canvas of picture i (0 .. frames - 1; a canvas of another size is refused). The sound file
// (WAV or Ogg, as the sound maker writes them) is put under the pictures from their start, cut or
// padded with silence to their length. The container follows OUT's extension; pictures are
// MPEG-4 part 2, sound 16-bit PCM. Errors name the recipe file and line; the exit code is then 1.
#include "platform/video_writer.h"
#include "tools/art_canvas.h"
#include "tools/art_lua.h"
#include "tools/lua_recipe.h"
#include "tools/sound_file.h"

extern "C"
{
#include <lauxlib.h>
#include <lua.h>
}

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace
{

int Usage()
{
    std::fprintf(stderr, "usage: mkvideo [--fonts DIR] [--depfile FILE] [--sound FILE] RECIPE.lua OUT\n");
    return 2;
}

int Field(lua_State* L, const char* name)
{
    lua_getfield(L, -1, name);
    const int value = lua_isnumber(L, -1) ? static_cast<int>(lua_tointeger(L, -1)) : 0;
    lua_pop(L, 1);
    return value;
}

} // namespace

int main(int argc, char** argv)
{
    ArtLuaContext context;
    std::string depfile, soundPath;
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--fonts") == 0 && i + 1 < argc)
            context.fontFolder = argv[++i];
        else if (std::strcmp(argv[i], "--depfile") == 0 && i + 1 < argc)
            depfile = argv[++i];
        else if (std::strcmp(argv[i], "--sound") == 0 && i + 1 < argc)
            soundPath = argv[++i];
        else if (argv[i][0] == '-' && argv[i][1] != '\0')
            return Usage();
        else
            positional.push_back(argv[i]);
    }
    if (positional.size() != 2)
        return Usage();
    const std::string& recipePath = positional[0];
    const std::string& outPath = positional[1];

    std::optional<CSoundBuffer> sound;
    if (!soundPath.empty())
    {
        std::string error;
        sound = CSoundFile::Read(soundPath, error);
        if (!sound)
        {
            std::fprintf(stderr, "%s: error: %s\n", soundPath.c_str(), error.c_str());
            return 1;
        }
    }

    CLuaRecipe recipe;
    RegisterArtLibrary(recipe.State(), context);
    if (!recipe.RunFile(recipePath))
    {
        std::fprintf(stderr, "%s\n", recipe.Error().c_str());
        return 1;
    }
    lua_State* L = recipe.State();
    const std::string& name = recipe.FilesRead()[0];
    if (!lua_istable(L, -1))
    {
        std::fprintf(stderr, "%s: error: the recipe must return a table\n", name.c_str());
        return 1;
    }
    const int width = Field(L, "width"), height = Field(L, "height"), fps = Field(L, "fps"),
              frames = Field(L, "frames");
    if (width <= 0 || height <= 0 || width % 2 || height % 2 || fps <= 0 || frames <= 0)
    {
        std::fprintf(stderr, "%s: error: width and height (even), fps and frames must be above 0\n",
                     name.c_str());
        return 1;
    }

    const std::string temporary = outPath + ".tmp" + outPath.substr(outPath.find_last_of('.'));
    plat::VideoWriter writer;
    std::string error;
    if (!writer.Open(temporary, width, height, fps, plat::VideoWriter::Codec::Compressed, fps,
                     sound ? sound->SampleRate() : 0, 2, &error))
    {
        std::fprintf(stderr, "%s: error: %s\n", outPath.c_str(), error.c_str());
        return 1;
    }
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
    std::vector<std::int16_t> samples;
    std::size_t soundFrame = 0;
    for (int i = 0; i < frames; ++i)
    {
        lua_getfield(L, -1, "frame");
        lua_pushinteger(L, i);
        if (lua_pcall(L, 1, 1, 0) != LUA_OK)
        {
            std::fprintf(stderr, "%s: error: frame %i: %s\n", name.c_str(), i, lua_tostring(L, -1));
            return 1;
        }
        const ArtCanvas* canvas = ToArtCanvas(L, -1);
        if (!canvas || canvas->Width() != width || canvas->Height() != height || canvas->OpenLayers() > 0)
        {
            std::fprintf(stderr, "%s: error: frame %i is not a whole canvas of %ix%i\n", name.c_str(), i,
                         width, height);
            return 1;
        }
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                const ArtPixel p = canvas->Pixel(x, y);
                // Pictures are opaque: what a canvas leaves transparent is black.
                const std::uint32_t a = p.a;
                pixels[static_cast<std::size_t>(y) * width + x] =
                    0xFF000000u | (p.r * a / 255) << 16 | (p.g * a / 255) << 8 | (p.b * a / 255);
            }
        lua_pop(L, 1);
        if (!writer.WriteFrame(pixels.data()))
        {
            std::fprintf(stderr, "%s: error: picture %i could not be encoded\n", outPath.c_str(), i);
            return 1;
        }
        if (sound)
        {
            // The sound of this picture's time, silence past the sound's end.
            const std::size_t until = static_cast<std::size_t>(
                std::llround(static_cast<double>(i + 1) * sound->SampleRate() / fps));
            samples.clear();
            for (; soundFrame < until; ++soundFrame)
                for (int c = 0; c < 2; ++c)
                {
                    const int channel = std::min(c, sound->Channels() - 1);
                    const float v = soundFrame < sound->Frames()
                                        ? sound->Samples()[soundFrame * sound->Channels() + channel]
                                        : 0.0f;
                    samples.push_back(static_cast<std::int16_t>(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
                }
            if (!samples.empty() && !writer.WriteAudio(samples.data(), static_cast<int>(samples.size() / 2)))
            {
                std::fprintf(stderr, "%s: error: the sound could not be encoded\n", outPath.c_str());
                return 1;
            }
        }
    }
    if (!writer.Close() || std::rename(temporary.c_str(), outPath.c_str()) != 0)
    {
        std::fprintf(stderr, "%s: error: cannot write the video\n", outPath.c_str());
        std::remove(temporary.c_str());
        return 1;
    }

    std::vector<std::string> inputs = recipe.FilesRead();
    inputs.insert(inputs.end(), context.fontsRead.begin(), context.fontsRead.end());
    if (!soundPath.empty())
        inputs.push_back(soundPath);
    if (!depfile.empty() && !CLuaRecipe::WriteDepfile(depfile, outPath, inputs))
    {
        std::fprintf(stderr, "%s: error: cannot write the dependency file\n", depfile.c_str());
        return 1;
    }
    return 0;
}
