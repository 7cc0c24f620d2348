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
#include "tests/support/damaged_media.h"
#include "tests/support/pack_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <utility>

namespace
{

struct DamagedSoundCase
{
    const char* name;
    const char* path; // Sound/windowhide.wav (an effect) or Music/menu.ogg (music)
    Damage damage;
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
    const std::string whole = StagedGameFile(c.path);
    Pack(c.path, whole);
    PutDamaged(exe, c.path, whole, c.damage);
    testing::internal::CaptureStderr();
    const bool first = Play(c.path), again = Play(c.path);
    const std::string text = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(first);
    EXPECT_TRUE(again);
    EXPECT_EQ(log.Count(std::string(c.path).starts_with("Sound/") ? "Created Sound Sample from grouped file"
                                                                  : "Created Music Stream from grouped file"),
              2)
        << log.Text();
    const std::string said = (exe.Path() / c.path).string() + " " + c.refused;
    EXPECT_TRUE(SaidOnce(text, said, "; the copy in the data file " + PackHost() + " is used instead."));
    EXPECT_EQ(log.Count(said), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedLooseSounds,
    testing::Values(
        DamagedSoundCase{"EffectCut", "Sound/windowhide.wav", Damage::Cut, "is damaged (it is cut short: "},
        DamagedSoundCase{"EffectEmpty", "Sound/windowhide.wav", Damage::Empty,
                         "is damaged (the file is empty)"},
        DamagedSoundCase{"EffectGarbage", "Sound/windowhide.wav", Damage::Garbage, "is damaged ("},
        DamagedSoundCase{"EffectAFolder", "Sound/windowhide.wav", Damage::Folder,
                         "cannot be read (it is not a regular file)"},
        DamagedSoundCase{"MusicCut", "Music/menu.ogg", Damage::Cut,
                         "is damaged (it is cut short: its stream does not end)"},
        DamagedSoundCase{"MusicEmpty", "Music/menu.ogg", Damage::Empty, "is damaged (the file is empty)"},
        DamagedSoundCase{"MusicGarbage", "Music/menu.ogg", Damage::Garbage, "is damaged ("}),
    [](const testing::TestParamInfo<DamagedSoundCase>& info) { return std::string(info.param.name); });

// A pack whose entry was made from a damaged file: the effect or the music is not played, said
// once however often it is asked for.
TEST_F(DamagedSoundTest, AnEntryThatDoesNotDecodeIsSaidOnceAndNotPlayed)
{
    for (const auto& [path, without] : {std::pair{"Sound/windowhide.wav", "; the sound is not played."},
                                        std::pair{"Music/menu.ogg", "; the music is not played."}})
    {
        SCOPED_TRACE(path);
        CGroupFile::DestroyInstance();
        const std::string whole = StagedGameFile(path);
        Pack(path, whole.substr(0, whole.size() / 2));
        testing::internal::CaptureStderr();
        EXPECT_FALSE(Play(path));
        EXPECT_FALSE(Play(path));
        std::string entry = path; // as the pack lists it
        std::replace(entry.begin(), entry.end(), '/', '\\');
        EXPECT_TRUE(SaidOnce(testing::internal::GetCapturedStderr(),
                             "the copy of " + entry + " in the data file " + PackHost() +
                                 " is damaged (it is cut short: ",
                             without));
    }
}

} // namespace
