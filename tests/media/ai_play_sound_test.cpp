// The sound behaviour in the entity harness over the recording sound library: which effect
// starts at which tick for each way of playing a list, when the entity is killed, and that the
// effects outlive it.
#include "media/ai_play_sound.h"

#include "app/game_global_options.h"
#include "media/media_behaviours.h"
#include "media/music_manager.h"
#include "platform/random.h"
#include "tests/entities/entity_fixture.h"
#include "tests/entities/test_behaviours.h"
#include "tests/media/recording_audio.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{

class PlaySoundTest : public EntityTest
{
  protected:
    PlaySoundTest()
    {
        RegisterMediaBehaviours();
        gaGlobalOptions::Register();                      // the sound volume
        enGlobalOptions::Instance()->iDebugInfoLevel = 5; // the log reads its level from the options
        auto fake = std::make_unique<RecordingAudio>();
        audio = fake.get();
        plat::SetAudio(std::move(fake));
        NewSounds();
    }
    ~PlaySoundTest() override
    {
        delete g_pMusicManager;
        g_pMusicManager = nullptr;
        plat::SetAudio(nullptr);
        enGlobalOptions::Instance()->DestroyInstance();
    }

    // A fresh sound registry and library: A lasts 3 ticks, B 5 and C 2.
    void NewSounds()
    {
        delete g_pMusicManager;
        g_pMusicManager = nullptr;
        audio->channels.clear();
        audio->samples.clear();
        audio->inited = false;
        started.clear();
        for (const char* name : {"a", "b", "c"})
            exe.WriteFile(std::string("Sound/") + name + ".wav", name);
        Document("Sound/AllSounds.xml", "<AllSounds><Sound Name=\"A\" FileName=\"a.wav\"/>"
                                        "<Sound Name=\"B\" FileName=\"b.wav\"/>"
                                        "<Sound Name=\"C\" FileName=\"c.wav\"/></AllSounds>");
        GetMusicManager()->Init(nullptr);
    }

    // Creates the entity "Player" carrying one sound behaviour with these keys.
    void Player(const std::string& keys)
    {
        Manager()->CreateEntityFromFile(EntityFile("player.xml", "Player", AIList(AI("CAIPlaySound", keys))));
    }

    // Runs `ticks` ticks and lists what happened: "<tick> <effect>" for every effect started and
    // "<tick> killed" when the player is killed. Effects end after their length.
    std::vector<std::string> Run(int ticks)
    {
        static const std::map<std::string, int> kLength = {{"a", 3}, {"b", 5}, {"c", 2}};
        std::vector<std::string> events;
        bool wasPresent = Manager()->FindEntityByName("Player") != nullptr;
        for (int tick = 1; tick <= ticks; ++tick)
        {
            Tick();
            for (auto& [handle, channel] : audio->channels)
            {
                if (channel.stream || started.count(handle))
                    continue;
                const std::string source = audio->samples.at(channel.sample).source; // "file:...\x.wav"
                const std::string name = source.substr(source.size() - 5, 1);
                started[handle] = {name, tick};
                events.push_back(std::to_string(tick) + " " + char(name[0] - 'a' + 'A'));
            }
            // An effect started in tick s plays through tick s + length - 1.
            for (auto& [handle, start] : started)
                if (tick >= start.second + kLength.at(start.first) - 1)
                    audio->channels.at(handle).playing = false;
            // A killed entity is deleted in the kill step of the same update.
            const bool present = Manager()->FindEntityByName("Player") != nullptr;
            if (wasPresent && !present)
                events.push_back(std::to_string(tick) + " killed");
            wasPresent = present;
        }
        return events;
    }

    RecordingAudio* audio = nullptr;
    std::map<plat::AudioHandle, std::pair<std::string, int>> started; // effect, tick
};

using Events = std::vector<std::string>;

} // namespace

TEST_F(PlaySoundTest, PlaySchedules)
{
    struct Case
    {
        const char* what;
        std::string keys;
        int ticks;
        Events expected;
    };
    const std::string names = Key("sSoundsNames", "A,B;C");
    const std::string die = Key("bDieOnFinish", "true");
    const std::string loop = Key("bLoop", "true");
    const std::string wait = Key("bWaitForPrevFinish", "true");
    const Case cases[] = {
        {"no delay: the whole list at once, killed the next tick",
         names + die,
         4,
         {"1 A", "1 B", "1 C", "2 killed"}},
        {"no delay, looping: the whole list every tick",
         Key("sSoundsNames", "A,B") + loop,
         3,
         {"1 A", "1 B", "2 A", "2 B", "3 A", "3 B"}},
        {"no delay, the list done, not told to die: the entity stays", Key("sSoundsNames", "C"), 3, {"1 C"}},
        {"delay: the first at once, then every 3 ticks; killed while the last plays",
         names + Key("iDelay", "3") + die,
         9,
         {"1 A", "4 B", "7 C", "8 killed"}},
        {"delay, looping: the list repeats in order",
         Key("sSoundsNames", "A,B") + Key("iDelay", "2") + loop,
         8,
         {"1 A", "3 B", "5 A", "7 B"}},
        {"waiting without delay: each at the tick the previous is seen ended",
         names + wait + die,
         12,
         {"1 A", "4 B", "9 C", "10 killed"}},
        {"waiting with a delay of 2, looping: 2 ticks after each end",
         Key("sSoundsNames", "A,C") + wait + Key("iDelay", "2") + loop,
         16,
         {"1 A", "6 C", "10 A", "15 C"}},
        {"unknown names count as played",
         Key("sSoundsNames", "Nope,A") + Key("iDelay", "1") + die,
         4,
         {"2 A", "3 killed"}},
        {"waiting past an unknown name goes straight on",
         Key("sSoundsNames", "Nope,B") + wait + die,
         4,
         {"2 B", "3 killed"}},
        {"an empty list is done at once", die, 2, {"1 killed"}},
        {"an empty list looping with a delay plays nothing", loop + Key("iDelay", "1") + wait, 3, {}},
    };
    for (const Case& c : cases)
    {
        ResetServices();
        NewSounds();
        Player(c.keys);
        EXPECT_EQ(Run(c.ticks), c.expected) << c.what;
    }
    EXPECT_GE(log.Count("CMusicManager::GetSoundByName: Failed to find sound by name: \"Nope\""), 2);
}

TEST_F(PlaySoundTest, RandomChoiceDrawsFromTheSeededGenerator)
{
    // From seed 1 the generator gives 41, 18467, 6334, 26500, 19169, 15724: indices 0 1 0 2 1 1.
    plat::SeedRandom(1);
    Player(Key("sSoundsNames", "A,B,C") + Key("iDelay", "1") + Key("bRandomChoice", "true") +
           Key("bLoop", "true"));
    EXPECT_EQ(Run(6), (Events{"1 A", "2 B", "3 A", "4 C", "5 B", "6 B"}));

    // The generator's highest value, 32767, would index past the list: it picks the first name.
    ResetServices();
    NewSounds();
    plat::SeedRandom(4028364353u); // its next value is 32767
    Player(Key("sSoundsNames", "B,C") + Key("iDelay", "1") + Key("bRandomChoice", "true"));
    EXPECT_EQ(Run(1), (Events{"1 B"}));
}

TEST_F(PlaySoundTest, EffectsPlayOnAfterTheEntityIsGone)
{
    Player(Key("sSoundsNames", "B") + Key("bDieOnFinish", "true"));
    EXPECT_EQ(Run(2), (Events{"1 B", "2 killed"}));
    EXPECT_EQ(Manager()->FindEntityByName("Player"), nullptr);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_TRUE(CSoundChannel(started.begin()->first).IsPlaying());
}
