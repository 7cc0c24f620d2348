// mksound [--depfile FILE] RECIPE.lua OUT.wav|OUT.ogg: runs a sound recipe and writes the sound
// it returns. Errors name the recipe file and line ("file:line: error: message"); the exit code
// is then 1 and OUT is left as it was. The depfile lists the recipe and the files it included.
// mksound --measure FILE...: prints the length, peak level, DC offset and loop joint of sounds.
#include "tools/lua_recipe.h"
#include "tools/sound_file.h"
#include "tools/sound_measure.h"
#include "tools/sound_recipe.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace
{

void PrintMeasure(const std::string& name, const tSoundMeasure& m)
{
    std::printf("%s: %.3f s, peak %.2f dBFS, DC offset %.6f, joint step %.4f (steps near it up to %.4f)\n",
                name.c_str(), m.m_Seconds, m.m_PeakDb, m.m_DcOffset, m.m_JointStep, m.m_StepNearJoint);
}

int Measure(int count, char** files)
{
    int status = 0;
    for (int i = 0; i < count; ++i)
    {
        std::string error;
        std::optional<CSoundBuffer> sound = CSoundFile::Read(files[i], error);
        if (!sound)
        {
            std::fprintf(stderr, "mksound: error: %s\n", error.c_str());
            status = 1;
            continue;
        }
        PrintMeasure(files[i], MeasureSound(*sound));
    }
    return status;
}

int Usage()
{
    std::fprintf(stderr, "usage: mksound [--depfile FILE] RECIPE.lua OUT.wav|OUT.ogg\n"
                         "       mksound --measure FILE...\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 3 && std::strcmp(argv[1], "--measure") == 0)
        return Measure(argc - 2, argv + 2);
    std::string depfile;
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--depfile") == 0 && i + 1 < argc)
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
    std::string error;
    std::vector<std::string> inputs;
    std::optional<CSoundBuffer> sound = CSoundRecipe::Run(recipePath, error, &inputs);
    if (!sound)
    {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    const tSoundMeasure m = MeasureSound(*sound);
    // Samples beyond full scale would be clipped flat by the file: a fault of the recipe.
    if (m.m_Peak > 1.0)
    {
        std::fprintf(stderr, "%s: error: the sound clips (peak %+.2f dBFS): normalise it or lower its gain\n",
                     recipePath.c_str(), m.m_PeakDb);
        return 1;
    }
    if (!CSoundFile::Write(*sound, outPath, error))
    {
        std::fprintf(stderr, "mksound: error: %s\n", error.c_str());
        return 1;
    }
    if (!depfile.empty() && !CLuaRecipe::WriteDepfile(depfile, outPath, inputs))
    {
        std::fprintf(stderr, "%s: error: cannot write the dependency file\n", depfile.c_str());
        return 1;
    }
    return 0;
}
