// mksound RECIPE.lua OUT.wav|OUT.ogg: runs a sound recipe and writes the sound it returns.
// mksound --measure FILE...: prints the length, peak level, DC offset and loop joint of sounds.
#include "tools/sound_file.h"
#include "tools/sound_measure.h"
#include "tools/sound_recipe.h"

#include <cstdio>
#include <cstring>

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

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 3 && std::strcmp(argv[1], "--measure") == 0)
        return Measure(argc - 2, argv + 2);
    if (argc != 3 || argv[1][0] == '-')
    {
        std::fprintf(stderr, "usage: mksound RECIPE.lua OUT.wav|OUT.ogg\n       mksound --measure FILE...\n");
        return 2;
    }
    std::string error;
    std::optional<CSoundBuffer> sound = CSoundRecipe::Run(argv[1], error);
    if (!sound)
    {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    const tSoundMeasure m = MeasureSound(*sound);
    // Samples beyond full scale would be clipped flat by the file: a fault of the recipe.
    if (m.m_Peak > 1.0)
    {
        std::fprintf(stderr, "%s: the sound clips (peak %+.2f dBFS): normalise it or lower its gain\n",
                     argv[1], m.m_PeakDb);
        return 1;
    }
    if (!CSoundFile::Write(*sound, argv[2], error))
    {
        std::fprintf(stderr, "mksound: error: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
