// The streaming video behaviour: pictures arrive on the media's worker thread at its own pace and
// reach the model's texture on the window thread's ticks; the end of the media loops or kills the
// owner; two textures take the pictures in turn; failures keep their codes; and the worker stops
// cleanly when the entity goes mid-stream.
#include "media/ai_video2_texture_ds.h"

#include "tests/media/video_texture_fixture.h"

#include <chrono>
#include <thread>
#include <utility>
#include <vector>

namespace
{

class Video2TextureDSTest : public VideoTextureTest
{
  protected:
    static CAIVideo2TextureDS* Behaviour(CEntity* entity)
    {
        return static_cast<CAIVideo2TextureDS*>(entity->m_PrefixAIs.at(0));
    }
    CEntity* Streamer(const std::string& keys, const std::string& name = "Stream")
    {
        return VideoEntity("CAIVideo2TextureDS", Key("sSourceFile", "Clip.avi") + keys, name);
    }
    // Whether the entity of that name was killed and deleted.
    static bool Gone(const std::string& name = "Stream")
    {
        return Manager()->FindEntityByName(name) == nullptr;
    }
    // Ticks every few milliseconds until `done`, the entity's end or ten seconds; after each tick,
    // the model's texture and its top-left texel are recorded whenever either changes.
    template <class Done>
    std::vector<std::pair<gfx::Texture*, std::uint32_t>> Watch(CEntity* entity, Done done,
                                                               const std::string& name = "Stream")
    {
        std::vector<std::pair<gfx::Texture*, std::uint32_t>> seen;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < until)
        {
            Tick();
            if (Gone(name))
                break;
            gfx::Texture* texture = ModelTexture(entity);
            const std::pair<gfx::Texture*, std::uint32_t> now{texture, texture ? Texel(texture, 1, 1) : 0};
            if (seen.empty() || seen.back() != now)
                seen.push_back(now);
            std::this_thread::sleep_for(std::chrono::milliseconds(4));
        }
        return seen;
    }
    // Which test colour a texel is (-1 for none).
    static int ColourIndex(std::uint32_t texel)
    {
        for (int i = 0; i < 8; ++i)
            if (TestVideoColours()[i] == texel)
                return i;
        return -1;
    }
};

TEST_F(Video2TextureDSTest, PicturesReachTheModelInOrderAndPlayedOnceTheOwnerIsKilledAtTheEnd)
{
    WriteTestVideo(exe.Path() / "Clip.avi", 6, 30);
    TgaTexture("Screen.tga", 32, 32, 0xFF123456);
    CEntity* entity =
        Streamer(Key("sTargetTexture", "Screen.tga") + Key("bLooped", "false") + Key("bDieOnFinish", "true"));
    ASSERT_TRUE(Behaviour(entity)->m_bRunning);
    // Without a second texture its name is empty: the message says so, and every picture goes to
    // the first one.
    EXPECT_EQ(log.Count("CAIVideo2TextureDS: Could not obtain the D3DX texture by filename !"), 1);
    gfx::Texture* screen = Cached("Screen.tga");
    Tick();
    EXPECT_EQ(ModelTexture(entity), screen);

    auto seen = Watch(entity, [] { return false; });
    EXPECT_TRUE(Gone()); // killed at the end, deleted in the same update
    // The update that ends the media may also bring its last picture, and the watch stops at the
    // owner's end: what the texture holds afterwards is the last word, whatever the ticks saw.
    const std::pair<gfx::Texture*, std::uint32_t> last{screen, Texel(screen, 1, 1)};
    if (seen.empty() || seen.back() != last)
        seen.push_back(last);
    int previous = -1;
    for (const auto& [texture, texel] : seen)
    {
        EXPECT_EQ(texture, screen);
        if (texel == 0xFF123456u)
            continue; // the file's own image before the first picture
        const int index = ColourIndex(texel);
        EXPECT_GT(index, previous) << std::hex << texel;
        previous = index;
    }
    EXPECT_EQ(previous, 5); // the last picture stays
    EXPECT_EQ(Texel(screen, 20, 30), 0xFF000000u);
}

TEST_F(Video2TextureDSTest, LoopedMediaStartsAgainAndTwoTexturesTakeThePicturesInTurn)
{
    WriteTestVideo(exe.Path() / "Clip.avi", 4, 30);
    TgaTexture("One.tga", 32, 32, 0xFF111111);
    TgaTexture("Two.tga", 32, 32, 0xFF222222);
    CEntity* entity = Streamer(Key("sTargetTexture", "One.tga") + Key("sTargetTexture2", "Two.tga"));
    ASSERT_TRUE(Behaviour(entity)->m_bRunning);
    gfx::Texture* one = Cached("One.tga");
    gfx::Texture* two = Cached("Two.tga");

    // Watched until the texture has shown the media start again twice (four pictures at 30 a
    // second: a run lasts about 133 ms), however long the machine takes to get there.
    int startsAgain = 0, latest = -1;
    const auto seen = Watch(entity,
                            [&]
                            {
                                gfx::Texture* texture = ModelTexture(entity);
                                const int index = texture ? ColourIndex(Texel(texture, 1, 1)) : -1;
                                if (index >= 0)
                                {
                                    startsAgain += index < latest;
                                    latest = index;
                                }
                                return startsAgain >= 2;
                            });
    int wraps = 0, previous = -1;
    for (const auto& [texture, texel] : seen)
    {
        if (texel == 0xFF111111u)
            continue;
        const int index = ColourIndex(texel);
        ASSERT_GE(index, 0) << std::hex << texel;
        // The first picture goes into texture 1, the second into texture 2, and so on.
        EXPECT_EQ(texture, index % 2 == 0 ? one : two) << index;
        if (index < previous)
            ++wraps;
        previous = index;
    }
    EXPECT_GE(wraps, 2);
    EXPECT_FALSE(Gone());
}

struct PictureFormatCase
{
    const char* name;
    gfx::Format format;
    std::uint32_t red, black; // the first picture's colour and the black half in the format
};

void PrintTo(const PictureFormatCase& c, std::ostream* out) { *out << c.name; }

const PictureFormatCase kPictureFormats[] = {
    {"A8R8G8B8", gfx::Format::A8R8G8B8, 0xFFFF0000, 0xFF000000},
    {"X8R8G8B8", gfx::Format::X8R8G8B8, 0xFFFF0000, 0xFF000000},
    {"R5G6B5", gfx::Format::R5G6B5, 0xF800, 0x0000},
    {"A1R5G5B5", gfx::Format::A1R5G5B5, 0xFC00, 0x8000},
};

class Video2TextureDSFormatTest : public Video2TextureDSTest, public testing::WithParamInterface<PictureFormatCase>
{
};

TEST_P(Video2TextureDSFormatTest, PicturesAreConvertedIntoTheTexturesFormat)
{
    WriteTestVideo(exe.Path() / "Clip.avi", 1, 30);
    gfx::Texture* screen = CachedTexture("Screen.tga", 40, 32, GetParam().format, 0x1234);
    CEntity* entity =
        Streamer(Key("sTargetTexture", "Screen.tga") + Key("bLooped", "false") + Key("bDieOnFinish", "true"));
    Watch(entity, [] { return false; });
    EXPECT_EQ(Texel(screen, 0, 0), GetParam().red);
    EXPECT_EQ(Texel(screen, 31, 31), GetParam().black);
    EXPECT_EQ(Texel(screen, 35, 0), 0x1234u);
}

INSTANTIATE_TEST_SUITE_P(Formats, Video2TextureDSFormatTest, testing::ValuesIn(kPictureFormats),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Video2TextureDSTest, AVideoLargerThanItsTextureShowsTheOverlapAndSaysSoOnce)
{
    WriteTestVideo(exe.Path() / "Clip.avi", 3, 30);
    TgaTexture("Small.tga", 16, 8, 0xFF123456);
    CEntity* entity =
        Streamer(Key("sTargetTexture", "Small.tga") + Key("bLooped", "false") + Key("bDieOnFinish", "true"));
    Watch(entity, [] { return false; });
    gfx::Texture* small = Cached("Small.tga");
    EXPECT_EQ(Texel(small, 15, 7), TestVideoColours()[2]);
    EXPECT_EQ(log.Count("is smaller than the video (32x32)"), 1);
}

TEST_F(Video2TextureDSTest, FailuresOfTheGraphLeaveTheBehaviourIdleWithTheirCodes)
{
    WriteTestVideo(exe.Path() / "Clip.avi", 3, 30);
    exe.WriteFile("Text.avi", "not media");
    WriteTestVideoOfUnknownCodec(exe.Path() / "Unknown.avi", 3, 30);
    TgaTexture("Screen.tga", 32, 32, 0xFF123456);
    CachedTexture("Nibbles.tga", 32, 32, gfx::Format::A4R4G4B4);
    struct
    {
        std::string keys;
        std::vector<std::string> lines;
    } cases[] = {
        // A file that cannot be opened is also named, with the cause in words.
        {Key("sSourceFile", "Missing.avi") + Key("sTargetTexture", "Screen.tga"),
         {"CAIVideo2TextureDS: Could not add source filter to graph!  (hr==VFW_E_NOT_FOUND)",
          "Error: the video \"" + exe.Path().string() +
              "/Missing.avi\" cannot be played: No such file or directory."}},
        {Key("sSourceFile", "Text.avi") + Key("sTargetTexture", "Screen.tga"),
         {"CAIVideo2TextureDS: Could not add source filter to graph!  hr=0x80040240",
          "Error: the video \"" + exe.Path().string() +
              "/Text.avi\" cannot be played: Invalid data found when processing input."}},
        // Pictures that nothing decodes: the stream cannot be rendered, for a cause in words.
        {Key("sSourceFile", "Unknown.avi") + Key("sTargetTexture", "Screen.tga"),
         {"CAIVideo2TextureDS: Could not render source output pin!  hr=0x80040218",
          "CAIVideo2TextureDS: Could not render source output pins!  hr=0x80040218",
          "Error: the video \"" + exe.Path().string() +
              "/Unknown.avi\" cannot be played: its pictures cannot be decoded (an unknown codec, tag "
              "ZZZ9)."}},
        {Key("sSourceFile", "Clip.avi") + Key("sTargetTexture", "Nibbles.tga"),
         {"CAIVideo2TextureDS: Texture is format we can't handle! Format = 0x1a",
          "CAIVideo2TextureDS: Could not render source output pin!  hr=0x8004022a",
          "CAIVideo2TextureDS: Could not render source output pins!  hr=0x8004022a"}},
        // Without its first texture the connection fails instead of every picture later.
        {Key("sSourceFile", "Clip.avi") + Key("sTargetTexture", "Nowhere.tga"),
         {"CAIVideo2TextureDS: Could not obtain the D3DX texture by filename " + MakeFullPath("Nowhere.tga") +
              "!",
          "CAIVideo2TextureDS: Could not render source output pin!  hr=0x80004005"}},
    };
    int n = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.keys);
        CEntity* entity = VideoEntity("CAIVideo2TextureDS", c.keys, "Failing" + std::to_string(n++));
        EXPECT_FALSE(Behaviour(entity)->m_bRunning);
        for (const std::string& line : c.lines)
            EXPECT_EQ(log.Count(line), 1) << line;
        gfx::Texture* before = ModelTexture(entity);
        Tick();
        Tick();
        EXPECT_EQ(ModelTexture(entity), before); // nothing is put on the model
    }
}

TEST_F(Video2TextureDSTest, TheWorkerStopsCleanlyWhenTheEntityGoesMidStream)
{
    WriteTestVideo(exe.Path() / "Clip.avi", 300, 60);
    TgaTexture("One.tga", 32, 32, 0xFF111111);
    TgaTexture("Two.tga", 32, 32, 0xFF222222);
    CEntity* entity = Streamer(Key("sTargetTexture", "One.tga") + Key("sTargetTexture2", "Two.tga"));
    int pictures = 0;
    Watch(entity, [&] { return ++pictures > 12; });
    entity->Kill();
    const auto asked = std::chrono::steady_clock::now();
    Tick(); // deleted here: the worker is asked to stop and joined
    EXPECT_TRUE(Gone());
    EXPECT_LT(std::chrono::steady_clock::now() - asked, std::chrono::seconds(2));
}

} // namespace
