// The music manager inside the game's application: started with the window, ticked every step,
// given its volume again on every activation, and freed with the sound library at the close;
// the sound behaviour registered with the behaviour factory at start-up.
#include "entities/ai_boot.h"
#include "media/ai_play_sound.h"
#include "media/music_manager.h"
#include "tests/zephon/game_fixture.h"
#include "tests/media/recording_audio.h"
#include "tests/support/xml_text.h"

#include <memory>

TEST_F(GameFixture, MusicFollowsTheGameFromStartUpToTheClose)
{
    auto fake = std::make_unique<RecordingAudio>();
    RecordingAudio* audio = fake.get();
    plat::SetAudio(std::move(fake));
    exe.WriteFile("Music/a.ogg", "A");
    Start();
    ASSERT_NE(g_pMusicManager, nullptr);
    EXPECT_EQ(audio->calls, (std::vector<std::string>{"Init default", "Start"}));
    auto element = XmlFromText(R"(<AI Name="CAIPlaySound"/>)");
    std::unique_ptr<C_AI> behaviour(g_AIBoot.CreateAI(element.get(), nullptr));
    EXPECT_NE(dynamic_cast<CAIPlaySound*>(behaviour.get()), nullptr);

    // A MusicStart message is handled in the step that makes it current; the volume follows.
    auto step = [this]
    {
        Advance(2);
        ASSERT_EQ(game->Render3DEnvironment(), 0);
    };
    CMessagesBroker::Instance()->Post("MusicStart(a.ogg,Instant)");
    step();
    const plat::AudioHandle stream = g_pMusicManager->m_Slots[0].m_hStream;
    ASSERT_NE(stream, 0u);
    step();
    EXPECT_EQ(audio->Volume(stream), 100);

    // Activation sets the music's volume from the options at once: silent while inactive.
    enGlobalOptions::Instance()->iMusicVolume = 40;
    game->m_pWindow->SendMessage(plat::wm::Activate, plat::wm::ActivateInactive);
    EXPECT_EQ(audio->Volume(stream), 0);
    game->m_pWindow->SendMessage(plat::wm::Activate, plat::wm::ActivateActive);
    EXPECT_EQ(audio->Volume(stream), 40);

    game->m_pWindow->SendMessage(plat::wm::Close);
    EXPECT_EQ(g_pMusicManager, nullptr);
    EXPECT_EQ(audio->calls.back(), "Free");
    EXPECT_EQ(audio->Find(stream), nullptr);
    plat::SetAudio(nullptr);
}
