// The full-window video behaviour: the application's video-playing flag over the behaviour's
// life (and over two players at once), the end of the media, its failures, sound alone, and the
// picture the frame shows while it plays.
#include "media/ai_play_video_file.h"

#include "tests/media/video_texture_fixture.h"

#include <chrono>
#include <filesystem>
#include <thread>

namespace
{

namespace fs = std::filesystem;

class PlayVideoFileTest : public VideoTextureTest
{
  protected:
    CEntity* Player(const std::string& keys, const std::string& name)
    {
        return Manager()->CreateEntityFromFile(
            EntityFile(name + ".xml", name, AIList(AI("CAIPlayVideoFile", keys))));
    }
    static CAIPlayVideoFile* Behaviour(CEntity* entity)
    {
        return static_cast<CAIPlayVideoFile*>(entity->m_PrefixAIs.at(0));
    }
    static bool Gone(const std::string& name) { return Manager()->FindEntityByName(name) == nullptr; }
    // Ticks every few milliseconds until `done` (or ten seconds).
    template <class Done> void TickUntil(Done done)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < until)
        {
            Tick();
            std::this_thread::sleep_for(std::chrono::milliseconds(4));
        }
    }
    bool Playing() const { return frame.m_bVideoPlaying; }
};

TEST_F(PlayVideoFileTest, TheFlagIsSetWhileItPlaysAndTheOwnerDiesAtTheEnd)
{
    // Entity files live in Entities\: the file name is relative to the behaviour's document.
    WriteTestVideo(exe.Path() / "Video/Intro.avi", 9, 30);
    CEntity* entity = Player(Key("sFileName", "..\\Video\\Intro.avi"), "Film");
    EXPECT_TRUE(Playing());
    EXPECT_EQ(Behaviour(entity)->m_sFileName, "z:\\Video\\Intro.avi");
    EXPECT_FALSE(Behaviour(entity)->m_bAudioOnly);

    // The frame draws the newest picture over the whole back buffer.
    TickUntil(
        [&] { return CVideoWindow::RenderTopmost(device) && Behaviour(entity)->m_pVideoWindow->m_pTexture; });
    const gfx::RecordedDraw& draw = device->Draws().back();
    EXPECT_EQ(draw.state.textures[0], Behaviour(entity)->m_pVideoWindow->m_pTexture);
    EXPECT_EQ(draw.VertexCount(), 4u);
    EXPECT_FLOAT_EQ(draw.Float(3, 0), 639.5f);
    EXPECT_FLOAT_EQ(draw.Float(3, 4), 479.5f);
    const std::uint32_t top = Texel(Behaviour(entity)->m_pVideoWindow->m_pTexture, 2, 2);
    EXPECT_NE(std::find(TestVideoColours().begin(), TestVideoColours().end(), top), TestVideoColours().end())
        << std::hex << top;

    TickUntil([&] { return Gone("Film"); });
    EXPECT_TRUE(Gone("Film"));
    EXPECT_FALSE(Playing());
    EXPECT_FALSE(CVideoWindow::RenderTopmost(device)); // nothing left to show: the scene again
}

TEST_F(PlayVideoFileTest, WithoutDieOnFinishTheEntityStaysAndTheBehaviourGoesInert)
{
    WriteTestVideo(exe.Path() / "Clip.avi", 3, 30);
    CEntity* entity = Player(Key("sFileName", "..\\Clip.avi") + Key("bDieOnFinish", "false"), "Stays");
    TickUntil([&] { return !Playing(); });
    EXPECT_FALSE(Playing());
    for (int i = 0; i < 5; ++i)
        Tick();
    EXPECT_FALSE(Gone("Stays"));
    EXPECT_TRUE(Behaviour(entity)->m_sFileName.empty());
    EXPECT_FALSE(Behaviour(entity)->m_pGraph);
}

// Each failure is logged with its code and, in a second line, with the file and the cause in
// words.
TEST_F(PlayVideoFileTest, AFailureIsLoggedWithItsFileAndCauseClearsTheFlagAtOnceAndKeepsTheEntity)
{
    exe.WriteFile("Text.avi", "no media here");
    WriteTestVideo(exe.Path() / "Cut.avi", 30, 30);
    const std::string counted = std::to_string(fs::file_size(exe.Path() / "Cut.avi"));
    fs::resize_file(exe.Path() / "Cut.avi", 64); // a copy broken off in its header
    WriteTestVideoOfUnknownCodec(exe.Path() / "Unknown.avi", 30, 30);
    WriteTestSound(exe.Path() / "Sound.wav", 0.2); // a sound under a film's name
    fs::rename(exe.Path() / "Sound.wav", exe.Path() / "Sound.avi");
    const std::string folder = exe.Path().string() + "/";
    struct
    {
        const char* file;
        const char* line;
        std::string why;
    } cases[] = {
        {"..\\Missing.avi", "FAILED(hr=0x80040216) in m_pGB->RenderFile(wsFilePath, NULL)",
         "No such file or directory"},
        {"..\\Text.avi", "FAILED(hr=0x80040240) in m_pGB->RenderFile(wsFilePath, NULL)",
         "Invalid data found when processing input"},
        {"..\\Cut.avi", "FAILED(hr=0x80040240) in m_pGB->RenderFile(wsFilePath, NULL)",
         "it is cut short: its header counts " + counted + " bytes, it holds 64"},
        {"..\\Unknown.avi", "FAILED(hr=0x80040218) in m_pGB->RenderFile(wsFilePath, NULL)",
         "it holds nothing that can be played: its pictures cannot be decoded (an unknown codec, tag ZZZ9)"},
        {"..\\Sound.avi", "FAILED(hr=0x80040240) in m_pGB->RenderFile(wsFilePath, NULL)",
         "it is WAV / WAVE, not AVI as its name says"},
        {"", nullptr, ""}, // no file: nothing to play and nothing to say
    };
    testing::internal::CaptureStderr();
    int n = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.file);
        const std::string name = "Failing" + std::to_string(n++);
        const int before = c.line ? log.Count(c.line) : 0;
        CEntity* entity = Player(Key("sFileName", c.file), name);
        EXPECT_FALSE(Playing());
        if (c.line)
        {
            EXPECT_EQ(log.Count(c.line), before + 1);
            const std::string file = std::string(c.file).substr(3);
            EXPECT_EQ(
                log.Count("Error: the video \"" + folder + file + "\" cannot be played: " + c.why + ".\n"), 1)
                << log.Text();
        }
        EXPECT_TRUE(Behaviour(entity)->m_sFileName.empty());
        Tick();
        Tick();
        EXPECT_FALSE(Gone(name));
    }
    EXPECT_EQ(log.Count("Error: the video"), 5) << "one line a failure, none for no file";
    EXPECT_EQ(CAIPlayVideoFile::PlayingCount(), 0);
    // A film that is there but does not play is said on standard error too, as any damaged file
    // beside the program is; a missing one only in the log.
    const std::string said = testing::internal::GetCapturedStderr();
    for (const auto& c : cases)
        if (c.line && std::string(c.file) != "..\\Missing.avi")
        {
            EXPECT_NE(said.find("zephon: " + folder + std::string(c.file).substr(3) + " cannot be played (" +
                                c.why + "); the film is not shown.\n"),
                      std::string::npos)
                << said;
        }
    EXPECT_EQ(said.find("Missing.avi"), std::string::npos) << said;
}

TEST_F(PlayVideoFileTest, SoundAloneKeepsTheSceneHiddenUntilItEnds)
{
    WriteTestSound(exe.Path() / "Jingle.wav", 0.3);
    CEntity* entity = Player(Key("sFileName", "..\\Jingle.wav"), "Jingle");
    EXPECT_TRUE(Behaviour(entity)->m_bAudioOnly);
    EXPECT_TRUE(Playing());
    const auto started = std::chrono::steady_clock::now();
    Tick();
    EXPECT_FALSE(CVideoWindow::RenderTopmost(device)); // no picture: the frame shows nothing new
    TickUntil([&] { return Gone("Jingle"); });
    EXPECT_TRUE(Gone("Jingle"));
    EXPECT_FALSE(Playing());
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(250));
}

TEST_F(PlayVideoFileTest, TwoPlayersHoldTheFlagUntilBothAreDone)
{
    WriteTestVideo(exe.Path() / "Short.avi", 3, 30);
    WriteTestVideo(exe.Path() / "Long.avi", 30, 30);
    Player(Key("sFileName", "..\\Long.avi"), "Long");
    Player(Key("sFileName", "..\\Short.avi"), "Short");
    EXPECT_EQ(CAIPlayVideoFile::PlayingCount(), 2);
    // A third one that fails gives back only its own share.
    Player(Key("sFileName", "..\\Missing.avi"), "Failing");
    EXPECT_EQ(CAIPlayVideoFile::PlayingCount(), 2);

    TickUntil([&] { return Gone("Short"); });
    EXPECT_TRUE(Gone("Short"));
    EXPECT_FALSE(Gone("Long"));
    EXPECT_TRUE(Playing()); // the second one's end leaves the flag to the first
    EXPECT_EQ(CAIPlayVideoFile::PlayingCount(), 1);

    // Deleted mid-stream, the long one gives its share back too (and its worker is joined).
    Manager()->FindEntityByName("Long")->Kill();
    Tick();
    EXPECT_FALSE(Playing());
    EXPECT_EQ(CAIPlayVideoFile::PlayingCount(), 0);
}

} // namespace
