// The movie player and its behaviour: without a movie control (the program's case) the entity
// ends at once; with a fake control, the player's states, pause count and dirty rectangle, the
// copy into the target texture, the size properties and the forwarding of the movie's commands.
#include "media/ai_play_swf_file.h"

#include "tests/media/video_texture_fixture.h"

#include <map>
#include <memory>
#include <vector>

namespace
{

// A control whose movie plays until the test says it stopped, and draws row y of the movie in
// a value of y (so the copy's rows and orientation show), in the format it is asked for.
struct FakeMovie
{
    bool playing = false;
    int plays = 0, stops = 0, draws = 0;
    std::string movie;
    std::map<int, std::string> properties{{8, "48"}, {9, "20"}};
    gfx::Format drawnFormat = gfx::Format::Unknown;
    plat::FlashControlHost* host = nullptr;
};

class FakeControl : public plat::FlashControl
{
  public:
    explicit FakeControl(FakeMovie* movie) : m(movie) {}
    bool SetClientSite(plat::FlashControlHost* host) override
    {
        m->host = host;
        return true;
    }
    bool Advise(plat::FlashControlHost*) override { return true; }
    bool SetWindowMode(const std::string&) override { return true; }
    bool InPlaceActivate() override { return true; }
    bool SetMovie(const std::string& path) override
    {
        m->movie = path;
        return true;
    }
    bool Play() override
    {
        ++m->plays;
        m->playing = true;
        return true;
    }
    bool StopPlay() override
    {
        ++m->stops;
        m->playing = false;
        return true;
    }
    bool IsPlaying() override { return m->playing; }
    int CurrentFrame() override { return 3; }
    int TotalFrames() override { return 9; }
    std::string GetProperty(const std::string& target, int index) override
    {
        return target == "/" && m->properties.count(index) ? m->properties[index] : "";
    }
    bool SetObjectRects(const gfx::Rect&, const gfx::Rect&) override { return true; }
    bool Draw(std::uint8_t* bits, int width, int height, int stride, gfx::Format format) override
    {
        ++m->draws;
        m->drawnFormat = format;
        const int bytes = format == gfx::Format::A8R8G8B8 || format == gfx::Format::X8R8G8B8 ? 4 : 2;
        for (int y = 0; y < height; ++y) // bottom-up: movie row y is bitmap row height - 1 - y
            for (int x = 0; x < width; ++x)
            {
                const std::uint32_t value =
                    bytes == 4 ? 0xFF000000u | (100 + m->draws) << 8 | y : 0x8000u | y;
                std::memcpy(bits + (height - 1 - y) * stride + x * bytes, &value, bytes);
            }
        return true;
    }

  private:
    FakeMovie* m;
};

class PlaySWFFileTest : public VideoTextureTest
{
  protected:
    PlaySWFFileTest() { frame.m_bActive = true; }
    ~PlaySWFFileTest() override { plat::SetFlashControlFactory(nullptr); }

    void UseFakeControl()
    {
        plat::SetFlashControlFactory([this] { return std::make_unique<FakeControl>(&movie); });
    }
    CEntity* Player(const std::string& keys, const std::string& name = "Movie")
    {
        return VideoEntity("CAIPlaySWFFile", Key("sFileName", "..\\Intro.swf") + keys, name);
    }
    static CAIPlaySWFFile* Behaviour(CEntity* entity)
    {
        return static_cast<CAIPlaySWFFile*>(entity->m_PrefixAIs.at(0));
    }
    static bool Gone(const std::string& name = "Movie")
    {
        return Manager()->FindEntityByName(name) == nullptr;
    }

    FakeMovie movie;
};

TEST_F(PlaySWFFileTest, WithoutAMovieControlTheOwnerEndsAtItsFirstTick)
{
    TgaTexture("Screen.tga", 64, 32, 0xFF123456);
    Player(Key("sTargetTextureFileName", "..\\Screen.tga"));
    Tick();
    EXPECT_TRUE(Gone());
    EXPECT_EQ(log.Count("CFlashPlayer::Initialize(): Failed to initialize flash player: can't create "
                        "CLSID_ShockwaveFlash."),
              1);
    EXPECT_EQ(log.Count("CAIPlaySWFFile::Failed to initialize Flash Player."), 1);
}

TEST_F(PlaySWFFileTest, TheFinishIsReportedOnTheTickAfterTheMovieStops)
{
    UseFakeControl();
    TgaTexture("Screen.tga", 64, 32, 0xFF123456);
    CEntity* entity = Player(Key("sTargetTextureFileName", "..\\Screen.tga"));
    Tick();
    ASSERT_FALSE(Gone());
    EXPECT_EQ(movie.movie, MakeFullPath("z:\\Intro.swf"));
    EXPECT_EQ(Behaviour(entity)->m_Player.m_iState, enFlashPlayer::kPlaying);
    // The size comes from the movie's properties 8 and 9.
    EXPECT_EQ(Behaviour(entity)->m_Player.m_rcMovie.right, 48);
    EXPECT_EQ(Behaviour(entity)->m_Player.m_rcMovie.bottom, 20);
    EXPECT_EQ(log.Count("CAIPlaySWFFile::Determined SWF animation size: (z:\\Intro.swf) = 48x20."), 1);
    Tick();
    movie.playing = false;
    Tick();
    EXPECT_TRUE(Gone());
}

TEST_F(PlaySWFFileTest, NoFinishWhileInactiveAndThePlayResumesOnActivation)
{
    UseFakeControl();
    TgaTexture("Screen.tga", 64, 32, 0xFF123456);
    CEntity* entity = Player(Key("sTargetTextureFileName", "..\\Screen.tga"));
    Tick();
    frame.m_bActive = false;
    Tick();
    EXPECT_EQ(movie.stops, 1);
    EXPECT_EQ(Behaviour(entity)->m_Player.m_iState, enFlashPlayer::kIdle);
    for (int i = 0; i < 5; ++i)
        Tick();
    EXPECT_FALSE(Gone()); // stopped, but not finished
    EXPECT_EQ(movie.stops, 1);
    frame.m_bActive = true;
    Tick();
    EXPECT_EQ(movie.plays, 2);
    EXPECT_EQ(Behaviour(entity)->m_Player.m_iPauseCount, 0);
    movie.playing = false;
    Tick();
    EXPECT_TRUE(Gone());
}

TEST_F(PlaySWFFileTest, MadeWhileInactiveThePlayerWaitsPausedAndPlaysOnActivation)
{
    UseFakeControl();
    frame.m_bActive = false;
    TgaTexture("Screen.tga", 64, 32, 0xFF123456);
    CEntity* entity = Player(Key("sTargetTextureFileName", "..\\Screen.tga"));
    Tick();
    const enFlashPlayer& player = Behaviour(entity)->m_Player;
    EXPECT_EQ(player.m_iPauseCount, 1);
    EXPECT_TRUE(player.m_bPaused);
    EXPECT_EQ(player.m_iState, enFlashPlayer::kIdle); // not "playing" while it is not
    EXPECT_EQ(movie.plays, 0);
    Tick();
    Tick();
    EXPECT_FALSE(Gone());
    frame.m_bActive = true;
    Tick();
    EXPECT_EQ(movie.plays, 1);
    EXPECT_EQ(player.m_iPauseCount, 0);
    EXPECT_EQ(player.m_iState, enFlashPlayer::kPlaying);
    // Paused again, the count holds one, and the end is reported after the next activation.
    frame.m_bActive = false;
    Tick();
    EXPECT_EQ(player.m_iPauseCount, 1);
    EXPECT_EQ(movie.stops, 1);
    frame.m_bActive = true;
    Tick();
    movie.playing = false;
    Tick();
    EXPECT_TRUE(Gone());
}

TEST_F(PlaySWFFileTest, OnlyInvalidatedAreasAreCopiedAsTheyAreIntoTheTexture)
{
    UseFakeControl();
    gfx::Texture* screen = CachedTexture("Screen.tga", 64, 32, gfx::Format::R5G6B5, 0x1111);
    CEntity* entity = Player(Key("sTargetTextureFileName", "..\\Screen.tga"));
    Tick();
    ASSERT_FALSE(Gone());
    // The control draws in the texture's own format: the byte copy cannot change a colour.
    EXPECT_EQ(movie.drawnFormat, gfx::Format::R5G6B5);
    const std::uint32_t untouched = screen->Revision();
    Tick();
    Tick();
    EXPECT_EQ(screen->Revision(), untouched); // nothing invalidated: the texture is not locked

    const gfx::Rect a{2, 3, 6, 5}, b{10, 1, 12, 2};
    movie.host->InvalidateRect(&a);
    movie.host->InvalidateRect(&b); // united with the first: (2, 1) to (12, 5)
    Tick();
    EXPECT_NE(screen->Revision(), untouched);
    EXPECT_EQ(Texel(screen, 2, 1), 0x8001u); // movie row 1
    EXPECT_EQ(Texel(screen, 11, 4), 0x8004u);
    EXPECT_EQ(Texel(screen, 12, 4), 0x1111u); // outside the dirty rectangle
    EXPECT_EQ(Texel(screen, 2, 5), 0x1111u);
    EXPECT_EQ(Texel(screen, 1, 3), 0x1111u);

    movie.host->InvalidateRect(nullptr); // the whole movie, clipped to the texture
    Tick();
    EXPECT_EQ(Texel(screen, 47, 19), 0x8013u);
    EXPECT_EQ(Texel(screen, 48, 19), 0x1111u); // beyond the movie's 48 x 20
    EXPECT_EQ(log.Count("SWF. Rendering frame 3 of 9."), 3); // the first tick, then one per report
    (void)entity;
}

TEST_F(PlaySWFFileTest, AForcedSizeNeedsBothSidesAndATextureOfAnotherFormatEndsTheEntity)
{
    UseFakeControl();
    TgaTexture("Screen.tga", 64, 32, 0xFF123456);
    CEntity* forced = Player(Key("sTargetTextureFileName", "..\\Screen.tga") +
                                 Key("iForceAnimationWidth", "30") + Key("iForceAnimationHeight", "16"),
                             "Forced");
    CEntity* half = Player(Key("sTargetTextureFileName", "..\\Screen.tga") +
                               Key("iForceAnimationWidth", "0") + Key("iForceAnimationHeight", "16"),
                           "Half");
    auto* dxt = new gfx::Texture(64, 32, 1, 0, gfx::Format::DXT1, gfx::Pool::Managed);
    std::string key = MakeFullPath("Compressed.dds");
    NormalisePath(key);
    CTextureCache::Instance()->push_back(CTextureCacheItem{key, dxt, HashString(key)});
    Player(Key("sTargetTextureFileName", "..\\Compressed.dds"), "Compressed");
    Tick();
    EXPECT_EQ(Behaviour(forced)->m_Player.m_rcMovie.right, 30);
    EXPECT_EQ(Behaviour(forced)->m_Player.m_rcMovie.bottom, 16);
    EXPECT_EQ(Behaviour(half)->m_Player.m_rcMovie.right, 48); // below 1: the movie's own size
    EXPECT_EQ(Behaviour(half)->m_Player.m_rcMovie.bottom, 20);
    EXPECT_TRUE(Gone("Compressed"));
    EXPECT_EQ(
        log.Count("CFlashPlayer::CreateBitmapBuffer(): Target texture has unsupported format(827611204)."),
        1);
    EXPECT_EQ(log.Count("CAIPlaySWFFile::Failed to set player target texture (z:\\Intro.swf)."), 1);
}

TEST_F(PlaySWFFileTest, AnAutoCreatedTextureFollowsTheScreenDepthAndGoesOnTheModel)
{
    UseFakeControl();
    frame.m_d3dsdBackBuffer.Format = gfx::Format::R5G6B5; // a 16-bit desktop
    CEntity* shallow = Player(Key("bAutoCreateTargetTexture", "true"), "Shallow");
    Tick();
    ASSERT_FALSE(Gone("Shallow"));
    EXPECT_EQ(Behaviour(shallow)->m_pTargetTexture->GetFormat(), gfx::Format::A1R5G5B5);
    EXPECT_EQ(Behaviour(shallow)->m_pTargetTexture->Width(), 1024u);
    frame.m_d3dsdBackBuffer.Format = gfx::Format::X8R8G8B8;
    CEntity* entity = Player(Key("bAutoCreateTargetTexture", "true") + Key("iTargetTextureWidth", "64") +
                             Key("iTargetTextureHeight", "32"));
    Tick();
    ASSERT_FALSE(Gone());
    gfx::Texture* texture = Behaviour(entity)->m_pTargetTexture;
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->GetFormat(), gfx::Format::A8R8G8B8); // a 32-bit screen
    EXPECT_EQ(ModelTexture(entity), texture);
    movie.host->InvalidateRect(nullptr);
    Tick();
    EXPECT_EQ(Texel(texture, 0, 7), 0xFF000000u | (100 + movie.draws) << 8 | 7);
}

// A listener that records the commands it hears.
struct RecordingListener : enFlashListener
{
    void OnMovieFinished(void*) override { ++finished; }
    void OnFSCommand(void* owner, std::string command, std::string arguments) override
    {
        heard.push_back(command + "|" + arguments + (owner == this ? "" : "?"));
    }
    int finished = 0;
    std::vector<std::string> heard;
};

TEST_F(PlaySWFFileTest, CommandsWithTwoTextsReachTheListenerAndOtherEventsAreAnswered)
{
    UseFakeControl();
    RecordingListener listener;
    enFlashPlayer player(&listener, &listener);
    ASSERT_TRUE(player.Initialize());
    using Arg = plat::FlashEventArg;
    EXPECT_EQ(movie.host->Invoke(150, {Arg{true, "Quit"}, Arg{true, "now"}}), 0);
    EXPECT_EQ(movie.host->Invoke(150, {Arg{true, "One"}}), 0);                 // not two: dropped
    EXPECT_EQ(movie.host->Invoke(150, {Arg{true, "Odd"}, Arg{false, ""}}), 0); // not texts: dropped
    EXPECT_EQ(movie.host->Invoke(1958, {}), 0);
    EXPECT_EQ(movie.host->Invoke(-609, {}), 0);
    EXPECT_EQ(movie.host->Invoke(7, {}), CFlashSink::kMemberNotFound);
    EXPECT_EQ(listener.heard, std::vector<std::string>{"Quit|now"});
}

} // namespace
