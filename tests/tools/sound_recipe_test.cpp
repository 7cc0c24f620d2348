// Sound recipes: what they make, the errors they stop with (file and line), mksound's files
// (the same recipe always gives the same bytes), and the figures of the sounds the build made.
#include "core/file_functions.h"
#include "core/group_file.h"
#include "tests/support/temp_folder.h"
#include "tests/support/tool_run.h"
#include "tools/lua_recipe.h"
#include "tools/sound_file.h"
#include "tools/sound_measure.h"
#include "tools/sound_recipe.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

std::uint32_t Le32(const std::string& bytes, std::size_t at)
{
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
    return v;
}

} // namespace

TEST(SoundRecipe, MakesTheSoundItReturns)
{
    TempFolder dir;
    dir.WriteFile("ok.lua", "local s = sound(0.5, 2)\n"
                            "s:play{wave = 'square', freq = note('A4'), length = 0.2, gain = 0.5, pan = -1}\n"
                            "local t = tone{wave = 'sine', freq = 1000, length = 0.1}\n"
                            "s:mix(t, 0.3, 1, 1)\n"
                            "assert(s:seconds() == 0.5 and s:channels() == 2 and t:channels() == 1)\n"
                            "return s:normalize(-6)\n");
    std::string error;
    std::optional<CSoundBuffer> s = CSoundRecipe::Run((dir.Path() / "ok.lua").string(), error);
    ASSERT_TRUE(s) << error;
    ASSERT_EQ(s->Channels(), 2);
    ASSERT_EQ(s->Frames(), static_cast<std::size_t>(CSoundBuffer::kDefaultRate / 2));
    EXPECT_NEAR(MeasureSound(*s).m_PeakDb, -6.0, 1e-4);
    const float* x = s->Samples().data();
    const std::size_t rate = CSoundBuffer::kDefaultRate;
    // The square on the left only during its first 0.2 s, the sine on the right from 0.3 s.
    EXPECT_NEAR(ZeroCrossingFrequency(x, rate / 5, 2, static_cast<int>(rate)), 440.0, 5.0);
    EXPECT_EQ(PeakOf(x + 1, rate / 5, 2), 0.0);
    EXPECT_NEAR(ZeroCrossingFrequency(x + rate * 3 / 10 * 2 + 1, rate / 10, 2, static_cast<int>(rate)),
                1000.0, 10.0);
    EXPECT_EQ(PeakOf(x + rate * 3 / 10 * 2, rate / 10, 2), 0.0);
}

TEST(SoundRecipe, ErrorsNameTheFileAndLine)
{
    struct
    {
        const char* recipe;
        const char* where; // after the file name: the line and the error mark
        const char* what;
    } cases[] = {
        {"local s = sound(1)\nlocal x = = 2\n", ":2: error:", "unexpected symbol"},
        {"local s = sound(1)\n\ns:play{wave = 'sine', frq = 3}\nreturn s\n",
         ":3: error:", "unknown field \"frq\""},
        {"return tone{wave = 'sine', freq = -5}\n",
         ":1: error:", "\"freq\" must be from 1 to 22050 (got -5)"},
        {"return tone{wave = 'hum'}\n", ":1: error:", "\"wave\" must be \"sine\""},
        {"local s = sound(1)\ns:lowpass('high')\n",
         ":2: error:", "lowpass: the cut-off must be a number, not a string"},
        {"sound(1):mix(3)\n", ":1: error:", "mix: what to mix in must be a sound, not a number"},
        {"local function f()\n  error('no such drum')\nend\nf()\n", ":2: error:", "no such drum"},
        {"return loop{bpm = 120, tracks = {{wave = 'sine', pattern = 'C4 . Z9'}}}\n",
         ":1: error:", "loop: track 1: step 3 \"Z9\" is not a note"},
        {"return loop{bpm = 120, tracks = {{wave = 'sine', length = 1, pattern = 'C4'}}}\n",
         ":1: error:", "loop track 1 has an unknown field \"length\""},
        {"return sound(601)\n", ":1: error:", "sound: the length must be from 0.001 to 600"},
        {"dofile('other.lua')\n", ":1: error:", "dofile"},
        {"return os.time()\n", ":1: error:", "attempt to index global 'os'"},
        {"local n = 0\nwhile true do n = n + 1 end\n", ":2: error:", "ran too long"},
        {"local s = sound(1)\n", ": error:", "the recipe must end by returning the sound it made"},
    };
    TempFolder dir;
    // A deep folder: Lua shortens long names in its messages; the error still names the file.
    const std::string path =
        (dir.Path() / "a-long-folder-name-for-recipes" / "and-one-more-level" / "bad.wav.lua").string();
    for (const auto& c : cases)
    {
        dir.WriteFile("a-long-folder-name-for-recipes/and-one-more-level/bad.wav.lua", c.recipe);
        std::string error;
        EXPECT_FALSE(CSoundRecipe::Run(path, error)) << c.recipe;
        EXPECT_EQ(error.rfind(path + c.where, 0), 0u) << c.recipe << "\n" << error;
        EXPECT_NE(error.find(c.what), std::string::npos) << c.recipe << "\n" << error;
    }
    std::string error;
    EXPECT_FALSE(CSoundRecipe::Run((dir.Path() / "missing.lua").string(), error));
    EXPECT_EQ(error.rfind((dir.Path() / "missing.lua").string() + ": error: cannot open", 0), 0u) << error;
}

TEST(SoundRecipe, MksoundWritesFilesAndStopsOnErrors)
{
    TempFolder dir;
    // Shared recipe code beside the recipe, included relative to it; the depfile names both.
    dir.WriteFile("lib/voices.lua",
                  "return {beep = {wave = 'sine', freq = 880, length = 0.2, gain = 0.5}}\n");
    dir.WriteFile("beep.wav.lua", "local voices = include 'lib/voices.lua'\n"
                                  "local s = sound(0.2)\n"
                                  "s:play(voices.beep)\n"
                                  "return s\n");
    dir.WriteFile("bad.wav.lua", "local s = sound(0.2)\ns:echo(0.1)\nreturn s\n");
    dir.WriteFile("loud.wav.lua", "local s = sound(0.2)\ns:play{wave = 'square', gain = 2}\nreturn s\n");
    const std::string tool = MKSOUND_PATH;

    ToolRun r = Tool(tool + " --depfile " + Q(dir.Path() / "beep.d") + " " + Q(dir.Path() / "beep.wav.lua") +
                     " " + Q(dir.Path() / "beep.wav"));
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output, "");
    EXPECT_EQ(dir.ReadFile("beep.d"), (dir.Path() / "beep.wav").string() + ": \\\n  " +
                                          (dir.Path() / "beep.wav.lua").string() + " \\\n  " +
                                          (dir.Path() / "lib/voices.lua").string() + "\n");
    std::string error;
    std::optional<CSoundBuffer> beep = CSoundFile::Read((dir.Path() / "beep.wav").string(), error);
    ASSERT_TRUE(beep) << error;
    EXPECT_EQ(beep->Frames(), static_cast<std::size_t>(CSoundBuffer::kDefaultRate / 5));
    EXPECT_NEAR(MeasureSound(*beep).m_PeakDb, 20.0 * std::log10(0.5), 0.01);

    r = Tool(tool + " " + Q(dir.Path() / "bad.wav.lua") + " " + Q(dir.Path() / "bad.wav"));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("bad.wav.lua:2: error: echo: the feedback is missing"), std::string::npos)
        << r.output;
    EXPECT_FALSE(dir.Exists("bad.wav"));

    r = Tool(tool + " " + Q(dir.Path() / "loud.wav.lua") + " " + Q(dir.Path() / "loud.wav"));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("the sound clips (peak +6.02 dBFS)"), std::string::npos) << r.output;
    EXPECT_FALSE(dir.Exists("loud.wav"));

    r = Tool(tool + " " + Q(dir.Path() / "beep.wav.lua") + " " + Q(dir.Path() / "beep.mp3"));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("must end in .wav or .ogg"), std::string::npos) << r.output;

    r = Tool(tool + " --measure " + Q(dir.Path() / "beep.wav"));
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.output.find("beep.wav: 0.200 s, peak -6.02 dBFS, DC offset"), std::string::npos) << r.output;
}

TEST(SoundRecipe, SameRecipeSameBytes)
{
    // math.random is the recipes' own seeded generator: it draws the same in every run.
    TempFolder dir;
    dir.WriteFile("r.lua",
                  "local s = loop{bpm = 140, bars = 1, channels = 2, tracks = {\n"
                  "  {wave = 'noise', seed = 4, decay = 0.05, sustain = 0, gain = 0.3, pattern = 'x X'},\n"
                  "  {wave = 'saw', gain = 0.1 + 0.1 * math.random(), lowpass = 2000, pan = 0.5,\n"
                  "   pattern = 'C3 - E3 G3'}}}\n"
                  "s:echo(0.2, 0.4, 0.3)\n"
                  "return s:normalize(-3)\n");
    const std::string recipe = (dir.Path() / "r.lua").string();
    for (const char* ext : {"wav", "ogg"})
    {
        std::string first, second;
        for (std::string* bytes : {&first, &second})
        {
            const std::string out = (dir.Path() / (std::string("r.") + ext)).string();
            std::string error;
            std::optional<CSoundBuffer> s = CSoundRecipe::Run(recipe, error);
            ASSERT_TRUE(s) << error;
            ASSERT_TRUE(CSoundFile::Write(*s, out, error)) << error;
            *bytes = dir.ReadFile(std::string("r.") + ext);
        }
        EXPECT_GT(first.size(), 1000u) << ext;
        EXPECT_TRUE(first == second) << ext << " files differ";
    }
    // Every Ogg page carries the fixed serial number under a checksum that matches it: the
    // file decodes to the loop's full length.
    const std::string ogg = dir.ReadFile("r.ogg");
    std::size_t pages = 0;
    for (std::size_t at = ogg.find("OggS"); at != std::string::npos; at = ogg.find("OggS", at + 4))
        if (Le32(ogg, at + 14) == CSoundFile::kOggSerial)
            ++pages;
    EXPECT_GE(pages, 3u);
    std::string error;
    std::optional<CSoundBuffer> decoded = CSoundFile::Read((dir.Path() / "r.ogg").string(), error);
    ASSERT_TRUE(decoded) << error;
    EXPECT_EQ(decoded->Frames(),
              static_cast<std::size_t>(std::llround(4 * 60.0 / 140 * CSoundBuffer::kDefaultRate)));

    std::string notOgg = "OggS and then nothing like a page";
    EXPECT_FALSE(CSoundFile::SetOggSerial(notOgg, 1));
}

TEST(SoundRecipe, TheBuildPackedTheGamesSounds)
{
    // What the data step made, read from the pack as the game will read it, then measured.
    TempExeFolder exe;
    std::filesystem::copy_file(std::string(ZEPHON_BUILD_DIR) + "/ZephonPuzzle.grp",
                               exe.Path() / "ZephonPuzzle.grp");
    CGroupFile::DestroyInstance();
    ASSERT_TRUE(CGroupFile::Instance()->Open("ZephonPuzzle.grp"));
    struct
    {
        const char* file;
        double minSeconds, maxSeconds;
        bool loop;
    } sounds[] = {
        {"Sound\\swap.wav", 0.1, 0.5, false},   {"Sound\\match.wav", 0.3, 1.5, false},
        {"Sound\\fall.wav", 0.1, 0.5, false},   {"Sound\\bonus.wav", 0.5, 2.0, false},
        {"Sound\\click.wav", 0.02, 0.2, false}, {"Music\\action_world1.ogg", 28.0, 32.0, true},
    };
    for (const auto& s : sounds)
    {
        std::vector<std::uint8_t> bytes;
        ASSERT_TRUE(CGroupFile::Instance()->ReadFile(GetExeFolder() + "\\" + s.file, bytes)) << s.file;
        exe.WriteFile("sound", std::string(bytes.begin(), bytes.end()));
        std::string error;
        std::optional<CSoundBuffer> sound = CSoundFile::Read((exe.Path() / "sound").string(), error);
        ASSERT_TRUE(sound) << s.file << ": " << error;
        const tSoundMeasure m = MeasureSound(*sound);
        EXPECT_GE(m.m_Seconds, s.minSeconds) << s.file;
        EXPECT_LE(m.m_Seconds, s.maxSeconds) << s.file;
        EXPECT_LE(m.m_PeakDb, -1.0) << s.file;  // headroom below full scale
        EXPECT_GE(m.m_PeakDb, -12.0) << s.file; // but not faint
        EXPECT_LT(std::fabs(m.m_DcOffset), 1e-3) << s.file;
        if (s.loop)
            EXPECT_LE(m.m_JointStep, m.m_StepNearJoint) << s.file;
        else
        {
            // An effect starts and ends in silence, so it starts and stops without a click.
            EXPECT_LT(std::fabs(sound->Samples().front()), 1e-3) << s.file;
            EXPECT_LT(std::fabs(sound->Samples().back()), 1e-3) << s.file;
        }
    }
    CGroupFile::DestroyInstance();
}
