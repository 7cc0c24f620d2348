#include "media/music_manager.h"

#include "app/game_global_options.h"
#include "core/group_file.h"
#include "core/messages_broker.h"
#include "core/xml_cache.h"
#include "tests/media/recording_audio.h"
#include "tests/support/pack_fixture.h"

#include <gtest/gtest.h>

namespace
{

using Slot = CMusicManager::tMusicSlot;

class MusicManagerTest : public testing::Test
{
  protected:
    MusicManagerTest() : log(exe, 3)
    {
        gaGlobalOptions::Register();
        options = enGlobalOptions::Instance();
        options->iDebugInfoLevel = 3; // the log reads its level from the options
        auto fake = std::make_unique<RecordingAudio>();
        audio = fake.get();
        plat::SetAudio(std::move(fake));
        exe.WriteFile("Music/a.ogg", "A");
        exe.WriteFile("Music/b.ogg", "B");
    }
    ~MusicManagerTest() override
    {
        delete g_pMusicManager;
        g_pMusicManager = nullptr;
        plat::SetAudio(nullptr);
        CMessagesBroker::DestroyInstance();
        CXmlCache::DestroyInstance();
        CGroupFile::DestroyInstance();
        options->DestroyInstance();
    }

    // The manager over a sound registry (none when empty), started.
    CMusicManager* Manager(const std::string& registry = "")
    {
        if (!registry.empty())
            exe.WriteFile("Sound/AllSounds.lbm", LbmFromText(registry));
        CMusicManager* manager = GetMusicManager();
        manager->Init(nullptr);
        return manager;
    }

    // Starts a piece and returns its stream handle (0 when none was made).
    plat::AudioHandle Start(CMusicManager* manager, const std::string& file, int mode)
    {
        const plat::AudioHandle before = audio->next;
        manager->StartMusic(file, mode);
        return audio->next != before ? audio->next - 1 : 0;
    }

    // Ticks until the condition holds (at most 500 ticks) and returns how many it took.
    template <class Condition> int TicksUntil(CMusicManager* manager, Condition done)
    {
        int ticks = 0;
        while (!done() && ticks < 500)
        {
            manager->Update();
            ++ticks;
        }
        return ticks;
    }

    TempExeFolder exe;
    LogCapture log;
    enGlobalOptions* options = nullptr;
    RecordingAudio* audio = nullptr;
};

constexpr const char* kRegistry = R"(<AllSounds>
  <Sound Name="Click" FileName="click.wav"/>
  <Noise Name="Stray" FileName="stray.wav"/>
  <Sound FileName="nameless.wav"/>
  <Sound Name="NoFile"/>
  <Sound Name="CLICK" FileName="other.wav"/>
  <Sound Name="Pop" FileName="sub\pop.wav"/>
  <Sound Name="Missing" FileName="missing.wav"/>
</AllSounds>)";

} // namespace

TEST_F(MusicManagerTest, RegistrySkipsFaultyEntriesWithWarningsAndKeepsTheFirstOfADuplicatedName)
{
    exe.WriteFile("Sound/click.wav", "click");
    exe.WriteFile("Sound/other.wav", "other");
    CMusicManager* manager = Manager(kRegistry);

    ASSERT_EQ(manager->m_Sounds.size(), 3u);
    EXPECT_EQ(manager->m_Sounds[0].Name, "Click");
    EXPECT_EQ(manager->m_Sounds[1].Name, "Pop");
    EXPECT_EQ(manager->m_Sounds[1].FileName, "sub\\pop.wav");
    EXPECT_EQ(manager->m_Sounds[2].Name, "Missing");
    EXPECT_EQ(log.Count("Warning: AllSounds.xml\\AllSounds contains wrong tag: \"Noise\"."), 1);
    EXPECT_EQ(log.Count("Warning: AllSounds.xml\\AllSounds\\Sound has no \"Name\" attribute."), 1);
    EXPECT_EQ(log.Count("Warning: AllSounds.xml\\AllSounds\\Sound has no \"FileName\" attribute."), 1);
    EXPECT_EQ(log.Count("Warning: AllSounds.xml\\AllSounds\\Sound has duplicated \"Name\" attribute -- "
                        "skipping (using first one)."),
              1);

    // Any case of the name finds the first entry, loaded once.
    CSoundSample* sample = manager->GetSoundByName("cLiCk");
    ASSERT_NE(sample, nullptr);
    EXPECT_EQ(manager->GetSoundByName("CLICK"), sample);
    EXPECT_EQ(audio->samples.at(sample->GetHandle()).source, "file:Z:\\Sound\\click.wav");
    EXPECT_EQ(audio->samples.at(sample->GetHandle()).maxPlaybacks, 10);
    EXPECT_EQ(audio->samples.size(), 1u);
}

TEST_F(MusicManagerTest, RegistryWithAnotherRootIsRefusedWhole)
{
    CMusicManager* manager = Manager("<Sounds><Sound Name=\"Click\" FileName=\"click.wav\"/></Sounds>");
    EXPECT_TRUE(manager->m_Sounds.empty());
    EXPECT_EQ(log.Count("Sound/AllSounds.lbm is damaged (it names no sound)"), 1);
}

TEST_F(MusicManagerTest, UnknownAndUnloadableSoundsGiveNoSampleAndAChannelThatAnswersFalse)
{
    CMusicManager* manager = Manager(kRegistry);

    EXPECT_EQ(manager->GetSoundByName(""), nullptr);
    EXPECT_EQ(log.Count("Failed to find sound by name"), 0);
    EXPECT_EQ(manager->GetSoundByName("Nope"), nullptr);
    EXPECT_EQ(log.Count("CMusicManager::GetSoundByName: Failed to find sound by name: \"Nope\""), 1);

    // Neither loose nor packed: the failure is logged at every request, nothing is kept.
    EXPECT_EQ(manager->GetSoundByName("Missing"), nullptr);
    CSoundChannel channel = CMusicManager::PlaySoundByName("missing");
    EXPECT_EQ(log.Count("Failed to load Sound Sample from file: Z:\\Sound\\missing.wav"), 2);
    EXPECT_EQ(channel.GetHandle(), 0u);
    EXPECT_FALSE(channel.IsValid());
    EXPECT_FALSE(channel.Play(true));
    EXPECT_FALSE(channel.Stop());
    EXPECT_FALSE(channel.IsPlaying());
    EXPECT_FALSE(channel.SetVolume(50));

    // Once the file appears, the next request loads it.
    exe.WriteFile("Sound/missing.wav", "now here");
    EXPECT_NE(manager->GetSoundByName("Missing"), nullptr);
}

TEST_F(MusicManagerTest, ALooseFileWinsOverThePackUnlessTheLibraryRefusesIt)
{
    WritePack((exe.Path() / "ZephonPuzzle.grp").string(), {{"Sound/loose.wav", "packed loose"},
                                                           {"Sound/refused.wav", "packed refused"},
                                                           {"Sound/packed.wav", "P"}});
    ASSERT_TRUE(CGroupFile::Instance()->Open("ZephonPuzzle.grp"));
    exe.WriteFile("Sound/loose.wav", "loose");
    exe.WriteFile("Sound/refused.wav", "bad");
    CMusicManager* manager = Manager(R"(<AllSounds>
  <Sound Name="Loose" FileName="loose.wav"/>
  <Sound Name="Refused" FileName="refused.wav"/>
  <Sound Name="Packed" FileName="packed.wav"/>
</AllSounds>)");

    const struct
    {
        const char* name;
        const char* source;
        const char* logged;
    } cases[] = {
        {"Loose", "file:Z:\\Sound\\loose.wav",
         "Created Sound Sample from generic file: Z:\\Sound\\loose.wav"},
        {"Refused", "memory:packed refused",
         "Created Sound Sample from grouped file: Z:\\Sound\\refused.wav"},
        {"Packed", "memory:P", "Created Sound Sample from grouped file: Z:\\Sound\\packed.wav"},
    };
    for (const auto& c : cases)
    {
        CSoundSample* sample = manager->GetSoundByName(c.name);
        ASSERT_NE(sample, nullptr) << c.name;
        EXPECT_EQ(audio->samples.at(sample->GetHandle()).source, c.source);
        EXPECT_EQ(log.Count(c.logged), 1) << c.name;
    }
}

TEST_F(MusicManagerTest, EffectsStartOnNewChannelsAtTheSoundVolumeOrSilentWhenMuted)
{
    exe.WriteFile("Sound/click.wav", "click");
    exe.WriteFile("Sound/sub/pop.wav", "pop");
    CMusicManager* manager = Manager(kRegistry);
    options->iSoundVolume = 70;
    options->iMusicVolume = 20; // not the effects' volume

    CSoundChannel first = CMusicManager::PlaySoundByName("Click");
    CSoundChannel second = CMusicManager::PlaySoundByName("Click");
    EXPECT_NE(first.GetHandle(), second.GetHandle());
    EXPECT_TRUE(first.IsValid());
    EXPECT_TRUE(first.IsPlaying());
    EXPECT_EQ(audio->Find(first.GetHandle())->volumes, std::vector<int>{70});

    options->bMute = true;
    EXPECT_EQ(audio->Volume(CMusicManager::PlaySoundByName("Click").GetHandle()), 0);
    options->bMute = false;
    options->bMuteWhileInactive = true;
    EXPECT_EQ(audio->Volume(CMusicManager::PlaySoundByName("Click").GetHandle()), 0);
    options->bMuteWhileInactive = false;
    EXPECT_EQ(audio->Volume(first.GetHandle()), 70); // a playing channel keeps its volume

    // A list plays every known name at once, in order; unknown names only log.
    const std::size_t before = audio->channels.size();
    manager->PlaySoundList({"Pop", "Nope", "Click"});
    EXPECT_EQ(audio->channels.size(), before + 2);
    EXPECT_EQ(audio->channels.rbegin()->second.sample, manager->GetSoundByName("Click")->GetHandle());

    first.Stop();
    EXPECT_FALSE(first.IsPlaying());
    EXPECT_TRUE(first.IsValid());
    manager->GetSoundByName("Click")->Stop();
    EXPECT_FALSE(second.IsPlaying());
}

TEST_F(MusicManagerTest, InstantSwitchReplacesTheMusicAtOnceAndTheVolumeFollowsAtTheNextTick)
{
    CMusicManager* manager = Manager();
    options->iMusicVolume = 80;
    const plat::AudioHandle a = Start(manager, "a.ogg", CMusicManager::SM_Instant);
    ASSERT_NE(a, 0u);
    EXPECT_TRUE(audio->Find(a)->loop);
    EXPECT_EQ(audio->Find(a)->path, "Z:\\Music\\a.ogg");
    EXPECT_EQ(audio->Find(a)->volumes, std::vector<int>{0}); // silent until the tick
    EXPECT_EQ(audio->Find(a)->plays, 1);
    manager->Update();
    EXPECT_EQ(audio->Volume(a), 80);
    EXPECT_EQ(log.Count("Created Music Stream from generic file: Z:\\Music\\a.ogg"), 1);

    const plat::AudioHandle b = Start(manager, "b.ogg", CMusicManager::SM_Instant);
    EXPECT_EQ(audio->Find(a), nullptr);
    manager->Update();
    EXPECT_EQ(audio->Volume(b), 80);
    EXPECT_EQ(manager->m_Slots[1].m_hStream, 0u);
}

TEST_F(MusicManagerTest, ThroughSilenceFadesTheOldOutFor67TicksThenTheNewInFor67)
{
    CMusicManager* manager = Manager();
    const plat::AudioHandle a = Start(manager, "a.ogg", CMusicManager::SM_Instant);
    manager->Update();
    const plat::AudioHandle b = Start(manager, "b.ogg", CMusicManager::SM_ThroughSilence);

    // The new piece waits unplayed and unfaded while the old one fades out.
    int ticks = TicksUntil(manager,
                           [&]
                           {
                               if (audio->Find(a) == nullptr)
                                   return true;
                               EXPECT_EQ(audio->Find(b)->plays, 0);
                               EXPECT_EQ(audio->Find(b)->volumes.size(), 1u);
                               return false;
                           });
    EXPECT_EQ(ticks, 67);
    EXPECT_EQ(audio->Find(b)->plays, 1); // started in the tick the old one went, with its first step
    EXPECT_EQ(manager->m_Slots[0].m_fVolume, 1.5f);
    EXPECT_EQ(audio->Volume(b), 1);

    ticks = TicksUntil(manager, [&] { return manager->m_Slots[0].m_fVolume >= 100.0f; });
    EXPECT_EQ(ticks, 66);
    EXPECT_EQ(audio->Volume(b), 100);
    EXPECT_EQ(manager->m_Slots[0].m_fStep, 0.0f);
}

TEST_F(MusicManagerTest, CrossFadePlaysBothWhileOneFadesOutAndTheOtherIn)
{
    CMusicManager* manager = Manager();
    const plat::AudioHandle a = Start(manager, "a.ogg", CMusicManager::SM_Instant);
    manager->Update();
    const plat::AudioHandle b = Start(manager, "b.ogg", CMusicManager::SM_CrossFade);
    EXPECT_EQ(audio->Find(b)->plays, 1);

    manager->Update();
    EXPECT_EQ(audio->Volume(a), 98); // 98.5
    EXPECT_EQ(audio->Volume(b), 1);  // 1.5
    const int ticks = 1 + TicksUntil(manager, [&] { return audio->Find(a) == nullptr; });
    EXPECT_EQ(ticks, 67);
    EXPECT_EQ(audio->Volume(b), 100);
    EXPECT_EQ(manager->m_Slots[0].m_hStream, b);
    EXPECT_EQ(manager->m_Slots[1].m_hStream, 0u);
}

TEST_F(MusicManagerTest, FadingModesWithoutMusicStartAtOnceFromSilence)
{
    for (int mode : {CMusicManager::SM_ThroughSilence, CMusicManager::SM_CrossFade})
    {
        CMusicManager* manager = Manager();
        const plat::AudioHandle a = Start(manager, "a.ogg", mode);
        EXPECT_EQ(audio->Find(a)->plays, 1) << mode;
        EXPECT_EQ(audio->Find(a)->volumes, std::vector<int>{0});
        EXPECT_EQ(TicksUntil(manager, [&] { return audio->Volume(a) == 100; }), 67) << mode;
        delete g_pMusicManager;
        g_pMusicManager = nullptr;
    }
}

TEST_F(MusicManagerTest, StopWithFadeOutDuringASwitchDropsTheQueuedPieceAndEndsInSilence)
{
    CMusicManager* manager = Manager();
    const plat::AudioHandle a = Start(manager, "a.ogg", CMusicManager::SM_Instant);
    manager->Update();
    const plat::AudioHandle b = Start(manager, "b.ogg", CMusicManager::SM_ThroughSilence);
    for (int i = 0; i < 10; ++i)
        manager->Update();
    manager->StopMusic(true);
    EXPECT_EQ(audio->Find(b), nullptr);
    EXPECT_EQ(TicksUntil(manager, [&] { return audio->Find(a) == nullptr; }), 57);
    EXPECT_EQ(manager->m_Slots[0].m_hStream, 0u);
    EXPECT_EQ(manager->m_Slots[1].m_hStream, 0u);

    // Without a fade both slots are cut at once.
    const plat::AudioHandle c = Start(manager, "a.ogg", CMusicManager::SM_Instant);
    const plat::AudioHandle d = Start(manager, "b.ogg", CMusicManager::SM_CrossFade);
    manager->StopMusic(false);
    EXPECT_EQ(audio->Find(c), nullptr);
    EXPECT_EQ(audio->Find(d), nullptr);
}

TEST_F(MusicManagerTest, SetMusicVolumeEndsARunningSwitchThenScalesTheMusic)
{
    CMusicManager* manager = Manager();
    options->iMusicVolume = 80;
    const plat::AudioHandle a = Start(manager, "a.ogg", CMusicManager::SM_Instant);
    manager->Update();
    const plat::AudioHandle b = Start(manager, "b.ogg", CMusicManager::SM_ThroughSilence);
    for (int i = 0; i < 10; ++i)
        manager->Update();

    manager->SetMusicVolume(0.5f);
    EXPECT_EQ(audio->Find(a), nullptr);
    EXPECT_EQ(audio->Find(b)->plays, 1);
    const std::vector<int>& volumes = audio->Find(b)->volumes;
    ASSERT_GE(volumes.size(), 2u);
    EXPECT_EQ(volumes[volumes.size() - 2], 80); // at its full target first
    EXPECT_EQ(volumes.back(), 40);
    manager->Update();
    EXPECT_EQ(audio->Volume(b), 40); // no fade left: the scaled volume stays

    // Muted by either flag the music is set to 0; the next call brings it back.
    options->bMuteWhileInactive = true;
    manager->SetMusicVolume(1.0f);
    EXPECT_EQ(audio->Volume(b), 0);
    options->bMuteWhileInactive = false;
    manager->SetMusicVolume(1.0f);
    EXPECT_EQ(audio->Volume(b), 80);
}

TEST_F(MusicManagerTest, WhileMutedFadesRunSilentlyAndTheVolumeReturnsAtTheNextStep)
{
    CMusicManager* manager = Manager();
    const plat::AudioHandle a = Start(manager, "a.ogg", CMusicManager::SM_CrossFade);
    manager->Update();
    options->bMute = true;
    manager->Update();
    manager->Update();
    EXPECT_EQ(audio->Volume(a), 0);
    options->bMute = false;
    manager->Update();
    EXPECT_EQ(audio->Volume(a), 6); // four steps of 1.5
}

TEST_F(MusicManagerTest, MusicComesFromTheLooseFileElseStraightFromThePack)
{
    WritePack((exe.Path() / "ZephonPuzzle.grp").string(),
              {{"Sound/x.wav", "xx"}, {"Music/packed.ogg", "PACKED"}});
    ASSERT_TRUE(CGroupFile::Instance()->Open("ZephonPuzzle.grp"));
    CMusicManager* manager = Manager();

    const plat::AudioHandle packed = Start(manager, "Packed.ogg", CMusicManager::SM_Instant);
    ASSERT_NE(packed, 0u);
    std::uint32_t offset = 0, size = 0;
    ASSERT_TRUE(CGroupFile::Instance()->GetFileLocation("Z:\\Music\\packed.ogg", offset, size));
    EXPECT_EQ(audio->Find(packed)->path, CGroupFile::Instance()->GetFileName());
    EXPECT_EQ(audio->Find(packed)->offset, offset);
    EXPECT_EQ(audio->Find(packed)->length, 6u);
    EXPECT_TRUE(audio->Find(packed)->loop);
    EXPECT_EQ(log.Count("Created Music Stream from grouped file: Z:\\Music\\Packed.ogg"), 1);

    // Nothing to open: logged, and the music that plays goes on.
    EXPECT_FALSE(manager->StartMusic("none.ogg", CMusicManager::SM_CrossFade));
    EXPECT_EQ(log.Count("Failed to create music stream by file Z:\\Music\\none.ogg"), 1);
    EXPECT_FALSE(manager->StartMusic("", CMusicManager::SM_Instant));
    EXPECT_EQ(log.Count("Warning! Tried to creat Music Stream using empty filename. Skipping."), 1);
    EXPECT_EQ(manager->m_Slots[0].m_hStream, packed);
    EXPECT_EQ(manager->m_Slots[1].m_hStream, 0u);
    EXPECT_EQ(manager->m_Slots[0].m_fStep, 0.0f);
}

TEST_F(MusicManagerTest, MusicMessagesStartAndStopTheMusicAndMalformedOnesOnlyLog)
{
    CMusicManager* manager = Manager();
    const struct
    {
        const char* argument;
        const char* logged; // empty: a valid switch
    } cases[] = {
        {"a.ogg", "MusicStart message takes two arguments only: path and switch type. Got 1."},
        {"a.ogg,Instant,x", "MusicStart message takes two arguments only: path and switch type. Got 3."},
        {"a.ogg;Loud", "Unknown MusicStart message argument \"Loud\". You can use Instant, ThroughSilence or "
                       "CrossFade only."},
        {"a.ogg,,crossfade", ""},
    };
    for (const auto& c : cases)
    {
        const plat::AudioHandle before = audio->next;
        CMessagesBroker::Instance()->m_CurrentMessages = {
            CMessagesBroker::tMessage(MT_MusicStart, c.argument)};
        manager->Update();
        if (*c.logged)
        {
            EXPECT_EQ(log.Count(c.logged), 1) << c.argument;
            EXPECT_EQ(audio->next, before) << c.argument;
            continue;
        }
        ASSERT_NE(audio->next, before) << c.argument;
        EXPECT_EQ(manager->m_Slots[0].m_hStream, before);
        EXPECT_EQ(manager->m_Slots[0].m_fStep, CMusicManager::kFadeStep); // cross-fading in
    }

    CMessagesBroker::Instance()->m_CurrentMessages = {CMessagesBroker::tMessage(MT_MusicStop, "")};
    manager->Update();
    EXPECT_EQ(manager->m_Slots[0].m_hStream, 0u);
    EXPECT_TRUE(audio->channels.empty());
}

TEST_F(MusicManagerTest, StartsSilentlyWithoutADeviceAndFreesTheLibraryAtTheEnd)
{
    // One line says that sound is off and why, in the log and on stderr; what the sound library
    // said goes to the log only.
    audio->hasDevice = false;
    audio->silenceReason = "no sound device could be opened (ALSA: Couldn't open audio device)";
    audio->libraryMessages = {"ALSA lib pcm.c:2666:(snd_pcm_open_noupdate) Unknown PCM default"};
    testing::internal::CaptureStderr();
    CMusicManager* manager = Manager();
    EXPECT_EQ(
        testing::internal::GetCapturedStderr(),
        "zephon: sound is off: no sound device could be opened (ALSA: Couldn't open audio device). The game "
        "runs silent.\n");
    EXPECT_EQ(
        log.Count(
            "Sound is off: no sound device could be opened (ALSA: Couldn't open audio device). The game "
            "runs silent."),
        1);
    EXPECT_EQ(log.Count("Sound library: ALSA lib pcm.c:2666:(snd_pcm_open_noupdate) Unknown PCM default"), 1);
    EXPECT_EQ(audio->calls, (std::vector<std::string>{"Init default", "Init silent", "Start"}));
    const plat::AudioHandle a = Start(manager, "a.ogg", CMusicManager::SM_Instant);
    ASSERT_NE(a, 0u);

    audio->calls.clear();
    delete g_pMusicManager;
    g_pMusicManager = nullptr;
    EXPECT_EQ(audio->calls, (std::vector<std::string>{"StreamFree " + std::to_string(a), "Stop", "Free"}));
    EXPECT_FALSE(audio->inited);
}

TEST_F(MusicManagerTest, ASilenceAskedForIsOnlyNotedAndLaterLibraryMessagesAreErrors)
{
    audio->silenceReason = "SDL_AUDIODRIVER asks for SDL's silent \"dummy\" driver";
    testing::internal::CaptureStderr();
    CMusicManager* manager = Manager();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(log.Count("Sound is off: SDL_AUDIODRIVER asks for SDL's silent \"dummy\" driver. The game runs "
                        "silent."),
              1);

    // Trouble while it plays is written as the library tells it, once.
    options->iDebugInfoLevel = 1;
    audio->libraryMessages = {"ALSA lib pcm.c:8570:(snd_pcm_recover) underrun occurred"};
    manager->Update();
    manager->Update();
    EXPECT_EQ(log.Count("Sound library: ALSA lib pcm.c:8570:(snd_pcm_recover) underrun occurred"), 1);
}
