// The frame-by-frame video behaviour: which frame each tick shows at several rates, looping,
// back and forth and once, the copy into each texture format, and its failures.
#include "media/ai_video2_texture.h"

#include "tests/media/video_texture_fixture.h"

#include <filesystem>
#include <vector>

namespace
{

class Video2TextureTest : public VideoTextureTest
{
  protected:
    CAIVideo2Texture* Behaviour(CEntity* entity)
    {
        return static_cast<CAIVideo2Texture*>(entity->m_PrefixAIs.at(0));
    }
    CEntity* Player(const std::string& keys, const std::string& name = "Video")
    {
        return VideoEntity("CAIVideo2Texture",
                           Key("sSourceFile", "Video\\Clip.avi") + Key("sTargetTexture", "Screen.tga") + keys,
                           name);
    }
    // The copied frame after each of `ticks` ticks, repeats folded.
    std::vector<int> CopiedFrames(CAIVideo2Texture* video, int ticks)
    {
        std::vector<int> frames;
        for (int i = 0; i < ticks; ++i)
        {
            Tick();
            if (frames.empty() || frames.back() != video->m_iLastFrame)
                frames.push_back(video->m_iLastFrame);
        }
        return frames;
    }
};

struct RateCase
{
    const char* name;
    int framesPerSecond;
};

void PrintTo(const RateCase& c, std::ostream* out) { *out << c.name; }

class Video2TextureRateTest : public Video2TextureTest, public testing::WithParamInterface<RateCase>
{
};

TEST_P(Video2TextureRateTest, TheTickTimesTheFramesAndTheTextureShowsTheCopiedOne)
{
    const int rate = GetParam().framesPerSecond;
    WriteTestVideo(exe.Path() / "Video/Clip.avi", rate * 2, rate);
    TgaTexture("Screen.tga", 32, 32, 0xFF123456);
    CEntity* entity = Player("");
    CAIVideo2Texture* video = Behaviour(entity);
    ASSERT_TRUE(video->m_bReady);
    EXPECT_EQ(video->m_iStreamLength, rate * 2);
    gfx::Texture* screen = Cached("Screen.tga");
    EXPECT_EQ(Texel(screen, 0, 0), 0xFF123456u); // the texture's own image until frame 1

    int previous = 0;
    for (int tick = 1; tick <= 60; ++tick)
    {
        Tick();
        const int frame = video->m_iLastFrame;
        // About rate / 60 frames a tick: a 30 a second video every other tick, 120 skips one.
        const int expected = tick * rate / 60;
        EXPECT_NEAR(frame, expected, 1) << "tick " << tick;
        EXPECT_GE(frame, previous);
        EXPECT_LE(frame - previous, rate / 60 + 1);
        if (frame > 0)
        {
            EXPECT_EQ(Texel(screen, 5, 3), TestVideoColours()[frame % 8]) << "tick " << tick;
        }
        EXPECT_EQ(Texel(screen, 5, 30), frame > 0 ? 0xFF000000u : 0xFF123456u);
        previous = frame;
    }
}

INSTANTIATE_TEST_SUITE_P(Rates, Video2TextureRateTest,
                         testing::Values(RateCase{"Thirty", 30}, RateCase{"Sixty", 60},
                                         RateCase{"HundredTwenty", 120}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Video2TextureTest, LoopingJumpsBackToTheStartAndPingPongTurnsAtBothEnds)
{
    WriteTestVideo(exe.Path() / "Video/Clip.avi", 6, 30);
    TgaTexture("Screen.tga", 32, 32, 0xFF123456);
    EXPECT_EQ(CopiedFrames(Behaviour(Player("")), 26),
              (std::vector<int>{0, 1, 2, 3, 4, 5, 0, 1, 2, 3, 4, 5, 0, 1}));

    // Up to the last frame, down from the second-to-last to the first, up again from the second.
    CAIVideo2Texture* pingPong = Behaviour(Player(Key("bPingPong", "true"), "PingPong"));
    EXPECT_EQ(CopiedFrames(pingPong, 36),
              (std::vector<int>{0, 1, 2, 3, 4, 5, 4, 3, 2, 1, 0, 1, 2, 3, 4, 5, 4, 3, 2}));
}

TEST_F(Video2TextureTest, PlayedOnceTheLastFrameStaysAndTheOwnerIsKilledPastTheEnd)
{
    WriteTestVideo(exe.Path() / "Video/Clip.avi", 6, 60);
    TgaTexture("Screen.tga", 32, 32, 0xFF123456);
    CEntity* stays = Player(Key("bLooped", "false"));
    CEntity* dies = Player(Key("bLooped", "false") + Key("bDieOnFinish", "true"), "Dying");
    for (int tick = 1; tick <= 5; ++tick)
        Tick();
    EXPECT_EQ(Behaviour(dies)->m_iLastFrame, 5);
    Tick(); // past the end: killed, and deleted in the same update
    EXPECT_EQ(Manager()->FindEntityByName("Dying"), nullptr);
    for (int tick = 0; tick < 10; ++tick)
        Tick();
    EXPECT_FALSE(stays->m_bKilled);
    EXPECT_EQ(Behaviour(stays)->m_iLastFrame, 5);
    EXPECT_EQ(Texel(Cached("Screen.tga"), 0, 0), TestVideoColours()[5]);
}

struct FormatCase
{
    const char* name;
    gfx::Format format;
    std::uint32_t green, black; // frame 1's colour and the black half in the format
};

void PrintTo(const FormatCase& c, std::ostream* out) { *out << c.name; }

const FormatCase kFormats[] = {
    {"A8R8G8B8", gfx::Format::A8R8G8B8, 0xFF00FF00, 0xFF000000},
    {"X8R8G8B8", gfx::Format::X8R8G8B8, 0xFF00FF00, 0xFF000000},
    {"R5G6B5", gfx::Format::R5G6B5, 0x07E0, 0x0000},
    {"A1R5G5B5", gfx::Format::A1R5G5B5, 0x83E0, 0x8000},
};

class Video2TextureFormatTest : public Video2TextureTest, public testing::WithParamInterface<FormatCase>
{
};

TEST_P(Video2TextureFormatTest, FramesAreConvertedIntoTheTexturesFormatAndTheRestIsKept)
{
    WriteTestVideo(exe.Path() / "Video/Clip.avi", 4, 30);
    gfx::Texture* screen = CachedTexture("Screen.tga", 40, 36, GetParam().format, 0x1234);
    ASSERT_TRUE(Behaviour(Player(""))->m_bReady);
    Tick();
    Tick(); // frame 1
    EXPECT_EQ(Texel(screen, 0, 0), GetParam().green);
    EXPECT_EQ(Texel(screen, 31, 15), GetParam().green);
    EXPECT_EQ(Texel(screen, 31, 31), GetParam().black);
    EXPECT_EQ(Texel(screen, 32, 0), 0x1234u); // outside the frame
    EXPECT_EQ(Texel(screen, 0, 32), 0x1234u);
}

INSTANTIATE_TEST_SUITE_P(Formats, Video2TextureFormatTest, testing::ValuesIn(kFormats),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Video2TextureTest, FailuresLeaveTheBehaviourInertWithTheirLogLines)
{
    WriteTestVideo(exe.Path() / "Video/Clip.avi", 4, 30);
    exe.WriteFile("Video/Text.avi", "no video in here");
    WriteTestVideo(exe.Path() / "Video/Cut.avi", 4, 30);
    const std::string counted = std::to_string(std::filesystem::file_size(exe.Path() / "Video/Cut.avi"));
    std::filesystem::resize_file(exe.Path() / "Video/Cut.avi", 2000); // a copy broken off
    TgaTexture("Screen.tga", 32, 32, 0xFF123456);
    const std::string clip = MakeFullPath("Video\\Clip.avi");

    struct
    {
        std::string keys, line;
    } cases[] = {
        {Key("sSourceFile", "Video\\Missing.avi") + Key("sTargetTexture", "Screen.tga"),
         "CAIVideo2Texture Error: Failed to initialize video file renderer for " +
             MakeFullPath("Video\\Missing.avi")},
        {Key("sSourceFile", "Video\\Text.avi") + Key("sTargetTexture", "Screen.tga"),
         "CAIVideo2Texture Error: Failed to initialize video file renderer for " +
             MakeFullPath("Video\\Text.avi")},
        {Key("sSourceFile", "Video\\Cut.avi") + Key("sTargetTexture", "Screen.tga"),
         "CAIVideo2Texture Error: Failed to initialize video file renderer for " +
             MakeFullPath("Video\\Cut.avi")},
        {Key("sSourceFile", "Video\\Clip.avi") + Key("sTargetTexture", "Nowhere.tga"),
         "CAIVideo2Texture: Could not obtain the D3DX texture by filename " + MakeFullPath("Nowhere.tga") +
             "!"},
        {Key("sSourceFile", "Video\\Clip.avi") + Key("sTargetTexture", "Nibbles.tga"),
         "CAIVideo2Texture: Texture is format we can't handle! Format = 0x1a"},
    };
    CachedTexture("Nibbles.tga", 32, 32, gfx::Format::A4R4G4B4, 0x1111);
    testing::internal::CaptureStderr();
    int n = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.keys);
        CEntity* entity = VideoEntity("CAIVideo2Texture", c.keys, "Failing" + std::to_string(n++));
        EXPECT_FALSE(Behaviour(entity)->m_bReady);
        EXPECT_EQ(log.Count(c.line), 1);
        Tick();
        Tick();
        EXPECT_EQ(Behaviour(entity)->m_iLastFrame, 0);
        entity->Kill();
        Tick();
    }
    EXPECT_EQ(Texel(Cached("Nibbles.tga"), 0, 0), 0x1111u);
    // A film that is there but cannot be played is said on standard error, once; a missing one is
    // not.
    const std::string video = (exe.Path() / "Video").string();
    EXPECT_EQ(
        testing::internal::GetCapturedStderr(),
        "zephon: " + video +
            "/Text.avi cannot be played (Invalid data found when processing input); the film is not shown.\n"
            "zephon: " +
            video + "/Cut.avi cannot be played (it is cut short: its header counts " + counted +
            " bytes, it holds 2000); the film is not shown.\n");

    float fps = 0;
    EXPECT_TRUE(CAIVideo2Texture::FramesPerSecondOf(30000, 1001, fps));
    EXPECT_NEAR(fps, 29.97f, 0.01f);
    EXPECT_FALSE(CAIVideo2Texture::FramesPerSecondOf(0, 1, fps));
    EXPECT_FALSE(CAIVideo2Texture::FramesPerSecondOf(25, 0, fps));
    EXPECT_FALSE(CAIVideo2Texture::FramesPerSecondOf(0, 0, fps));
}

TEST_F(Video2TextureTest, AVideoLargerThanItsTextureIsRefusedOnEveryNewFrame)
{
    WriteTestVideo(exe.Path() / "Video/Clip.avi", 4, 60);
    TgaTexture("Screen.tga", 16, 16, 0xFF123456);
    CEntity* entity = Player("");
    ASSERT_TRUE(Behaviour(entity)->m_bReady);
    Tick();
    Tick();
    Tick();
    EXPECT_EQ(log.Count("CAIVideo2Texture: Target texture (" + MakeFullPath("Screen.tga") +
                        ") is smaller than source video file (" + MakeFullPath("Video\\Clip.avi") + ")."),
              3);
    EXPECT_EQ(Texel(Cached("Screen.tga"), 0, 0), 0xFF123456u);
}

} // namespace
