// Damaged sounds and music of the game's own data, decoded by the system's sound library (over
// SDL's silent driver): a loose file that is cut, empty, garbage or no file at all gives way to the
// pack's copy, and a pack entry that does not decode is not played; each said once a run on
// standard error (and in the log) with the file and why.
#include "app/game_global_options.h"
#include "core/group_file.h"
#include "core/messages_broker.h"
#include "core/xml_cache.h"
#include "media/music_manager.h"
#include "platform/audio.h"
#include "tests/support/pack_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>

namespace
{

enum class SoundDamage
{
    Cut,
    Empty,
    Garbage,
    Folder,
};

struct DamagedSoundCase
{
    const char* name;
    const char* path; // Sound/windowhide.wav (an effect) or Music/menu.ogg (music)
    SoundDamage damage;
    const char* refused;
};

void PrintTo(const DamagedSoundCase& c, std::ostream* out)
{
    *out << c.name;
}

class DamagedSoundTest : public testing::Test
{
  protected:
    DamagedSoundTest() : log(exe, 3)
    {
        gaGlobalOptions::Register();
        enGlobalOptions::Instance()->iDebugInfoLevel = 3; // the log reads its level from the options
        plat::SetAudio(nullptr);                          // the system's own, decoding with its library
        exe.WriteFile(
            "Sound/AllSounds.lbm",
            LbmFromText(R"(<AllSounds><Sound Name="Hide" FileName="windowhide.wav"/></AllSounds>)"));
    }
    ~DamagedSoundTest() override
    {
        Stop();
        plat::SetAudio(nullptr);
        CMessagesBroker::DestroyInstance();
        CXmlCache::DestroyInstance();
        CGroupFile::DestroyInstance();
        enGlobalOptions::Instance()->DestroyInstance();
    }

    static std::string GameFile(const std::string& path)
    {
        std::ifstream in(std::filesystem::path(ZEPHON_BUILD_DIR) / "data-stage/pack" / path,
                         std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_FALSE(bytes.empty()) << path;
        return bytes;
    }

    void Pack(const std::string& path, const std::string& bytes)
    {
        WritePack((exe.Path() / "ZephonPuzzle.grp").string(), {{path, bytes}});
        ASSERT_TRUE(CGroupFile::Instance()->Open("ZephonPuzzle.grp"));
    }

    // A fresh manager, started, loads the effect or starts the music; true when it did.
    static bool Play(const std::string& path)
    {
        Stop();
        CMusicManager* manager = GetMusicManager();
        manager->Init(nullptr);
        if (path.starts_with("Sound/"))
            return manager->GetSoundByName("Hide") != nullptr;
        return manager->StartMusic(path.substr(6), CMusicManager::SM_Instant);
    }
    static void Stop()
    {
        delete g_pMusicManager;
        g_pMusicManager = nullptr;
    }

    std::string PackHost() const { return (exe.Path() / "ZephonPuzzle.grp").string(); }

    TempExeFolder exe;
    LogCapture log;
};

class DamagedLooseSounds : public DamagedSoundTest, public testing::WithParamInterface<DamagedSoundCase>
{
};

TEST_P(DamagedLooseSounds, GiveWayToThePacksCopyAndAreSaidOnce)
{
    const DamagedSoundCase& c = GetParam();
    const std::string whole = GameFile(c.path);
    Pack(c.path, whole);
    switch (c.damage)
    {
    case SoundDamage::Cut:
        exe.WriteFile(c.path, whole.substr(0, whole.size() / 2));
        break;
    case SoundDamage::Empty:
        exe.WriteFile(c.path, "");
        break;
    case SoundDamage::Garbage:
        exe.WriteFile(c.path, "<html><body>Not Found</body></html>\n");
        break;
    case SoundDamage::Folder:
        std::filesystem::create_directories(exe.Path() / c.path);
        break;
    }
    testing::internal::CaptureStderr();
    const bool first = Play(c.path), again = Play(c.path);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(first);
    EXPECT_TRUE(again);
    EXPECT_EQ(log.Count(std::string(c.path).starts_with("Sound/") ? "Created Sound Sample from grouped file"
                                                                  : "Created Music Stream from grouped file"),
              2)
        << log.Text();
    const std::string line = "zephon: " + (exe.Path() / c.path).string() + " " + c.refused;
    const std::string instead = "; the copy in the data file " + PackHost() + " is used instead.\n";
    ASSERT_EQ(said.rfind(line, 0), 0u) << said;
    EXPECT_EQ(said.find('\n'), said.size() - 1) << "one line, once:\n" << said;
    EXPECT_EQ(said.substr(said.size() - instead.size()), instead) << said;
    EXPECT_EQ(log.Count(line.substr(8)), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedLooseSounds,
    testing::Values(DamagedSoundCase{"EffectCut", "Sound/windowhide.wav", SoundDamage::Cut,
                                     "is damaged (it is cut short: "},
                    DamagedSoundCase{"EffectEmpty", "Sound/windowhide.wav", SoundDamage::Empty,
                                     "is damaged (the file is empty)"},
                    DamagedSoundCase{"EffectGarbage", "Sound/windowhide.wav", SoundDamage::Garbage,
                                     "is damaged ("},
                    DamagedSoundCase{"EffectAFolder", "Sound/windowhide.wav", SoundDamage::Folder,
                                     "cannot be read (it is not a regular file)"},
                    DamagedSoundCase{"MusicCut", "Music/menu.ogg", SoundDamage::Cut,
                                     "is damaged (it is cut short: its stream does not end)"},
                    DamagedSoundCase{"MusicEmpty", "Music/menu.ogg", SoundDamage::Empty,
                                     "is damaged (the file is empty)"},
                    DamagedSoundCase{"MusicGarbage", "Music/menu.ogg", SoundDamage::Garbage, "is damaged ("}),
    [](const testing::TestParamInfo<DamagedSoundCase>& info) { return std::string(info.param.name); });

// A pack whose entry was made from a damaged file: the effect or the music is not played, said
// once however often it is asked for.
TEST_F(DamagedSoundTest, AnEntryThatDoesNotDecodeIsSaidOnceAndNotPlayed)
{
    for (const auto& [path, without] : {std::pair{"Sound/windowhide.wav", "; the sound is not played.\n"},
                                        std::pair{"Music/menu.ogg", "; the music is not played.\n"}})
    {
        SCOPED_TRACE(path);
        CGroupFile::DestroyInstance();
        const std::string whole = GameFile(path);
        Pack(path, whole.substr(0, whole.size() / 2));
        testing::internal::CaptureStderr();
        EXPECT_FALSE(Play(path));
        EXPECT_FALSE(Play(path));
        const std::string said = testing::internal::GetCapturedStderr();
        const std::string line = "zephon: the copy of " + std::string(path) + " in the data file " +
                                 PackHost() + " is damaged (it is cut short: ";
        ASSERT_EQ(said.rfind(line, 0), 0u) << said;
        EXPECT_EQ(said.find('\n'), said.size() - 1) << "one line, once:\n" << said;
        EXPECT_EQ(said.substr(said.size() - std::string(without).size()), without) << said;
    }
}

} // namespace
