// The video layer over FFmpeg: videos written by the test, read back frame by frame and streamed.
#include "platform/audio_push_buffer.h"
#include "platform/media_graph.h"
#include "platform/video_frame_source.h"
#include "tests/media/recording_audio.h"
#include "tests/support/temp_folder.h"
#include "tests/support/video_fixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace plat
{
// Test names and messages show the codec by name.
void PrintTo(VideoWriter::Codec codec, std::ostream* out)
{
    *out << (codec == VideoWriter::Codec::Lossless ? "Lossless" : "Compressed");
}
} // namespace plat

namespace
{

// The colour of the pixel at (x, y) from the top of a bottom-up BGR24 bitmap.
std::uint32_t PixelFromTop(const std::uint8_t* bits, int width, int height, int x, int y)
{
    const int stride = (width * 3 + 3) & ~3;
    const std::uint8_t* p = bits + static_cast<std::size_t>(height - 1 - y) * stride + x * 3;
    return 0xFF000000u | p[2] << 16 | p[1] << 8 | p[0];
}

class VideoFrameSourceTest : public testing::TestWithParam<plat::VideoWriter::Codec>
{
  protected:
    TempExeFolder exe;
};

TEST_P(VideoFrameSourceTest, CountsFramesFromZeroAndDecodesAnyFrameForwardOrAfterAJumpBack)
{
    const bool lossless = GetParam() == plat::VideoWriter::Codec::Lossless;
    WriteTestVideo(exe.Path() / "Video/Clip.avi", 20, 30, 32, 32, GetParam(), 4);
    plat::VideoFrameSource source;
    ASSERT_TRUE(source.Open("Z:\\video\\clip.avi")); // names match without regard to case
    EXPECT_EQ(source.Start(), 0);
    EXPECT_EQ(source.Length(), 20);
    ASSERT_GT(source.Scale(), 0u);
    EXPECT_DOUBLE_EQ(static_cast<double>(source.Rate()) / source.Scale(), 30.0);

    // Forward, then jumps back into an earlier group of pictures and forward over several.
    for (int index : {0, 1, 2, 3, 5, 9, 2, 17, 19, 0, 19})
    {
        SCOPED_TRACE(index);
        const plat::VideoFrame* frame = source.GetFrame(index);
        ASSERT_TRUE(frame);
        EXPECT_EQ(frame->Width, 32);
        EXPECT_EQ(frame->Height, 32);
        EXPECT_EQ(frame->BitCount, 24);
        EXPECT_EQ(frame->ImageSize, 32u * 96u);
        const std::uint32_t expected = TestVideoColours()[static_cast<std::size_t>(index) % 8];
        const int tolerance = lossless ? 0 : 12;
        EXPECT_TRUE(NearColour(PixelFromTop(frame->Bits, 32, 32, 3, 2), expected, tolerance))
            << std::hex << PixelFromTop(frame->Bits, 32, 32, 3, 2);
        EXPECT_TRUE(NearColour(PixelFromTop(frame->Bits, 32, 32, 30, 29), 0xFF000000, tolerance));
    }
    EXPECT_FALSE(source.GetFrame(20));
    EXPECT_FALSE(source.GetFrame(-1));
}

INSTANTIATE_TEST_SUITE_P(Codecs, VideoFrameSourceTest,
                         testing::Values(plat::VideoWriter::Codec::Lossless,
                                         plat::VideoWriter::Codec::Compressed),
                         [](const auto& info) {
                             return info.param == plat::VideoWriter::Codec::Lossless ? "Lossless"
                                                                                     : "Compressed";
                         });

TEST(VideoFrameSourceErrorsTest, RowsArePaddedToFourBytesAndBadFilesDoNotOpen)
{
    TempExeFolder exe;
    WriteTestVideo(exe.Path() / "Odd.mkv", 2, 25, 5, 4);
    plat::VideoFrameSource source;
    ASSERT_TRUE(source.Open("Z:\\Odd.mkv"));
    const plat::VideoFrame* frame = source.GetFrame(1);
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->ImageSize, 16u * 4u); // 15 bytes of pixels, padded to 16
    EXPECT_EQ(PixelFromTop(frame->Bits, 5, 4, 4, 0), 0xFF00FF00u);

    exe.WriteFile("NotAVideo.avi", "RIFF, but nothing a decoder could read");
    plat::VideoFrameSource bad;
    EXPECT_FALSE(bad.Open("Z:\\Missing.avi"));
    EXPECT_FALSE(bad.Open("Z:\\NotAVideo.avi"));
    EXPECT_FALSE(bad.IsOpen());
    EXPECT_EQ(bad.Length(), -1);
    EXPECT_FALSE(bad.GetFrame(0));
}

// A sink that records what it is offered and the top-left colour of every picture.
class RecordingSink : public plat::VideoSink
{
  public:
    std::int32_t CheckMediaType(const plat::VideoMediaType* type) override
    {
        checked = *type;
        return refuse ? plat::media_result::Fail : plat::media_result::Ok;
    }
    std::int32_t SetMediaType(const plat::VideoMediaType& type) override
    {
        set = type;
        return setResult;
    }
    std::int32_t DoRenderSample(const std::uint8_t* bits, std::size_t size) override
    {
        std::lock_guard lock(mutex);
        EXPECT_EQ(size, static_cast<std::size_t>(set.Height) * ((set.Width * 3 + 3) & ~3));
        colours.push_back(PixelFromTop(bits, set.Width, set.Height, 0, 0));
        return plat::media_result::Ok;
    }
    std::vector<std::uint32_t> Colours()
    {
        std::lock_guard lock(mutex);
        return colours;
    }

    bool refuse = false;
    std::int32_t setResult = plat::media_result::Ok;
    plat::VideoMediaType checked, set;
    std::mutex mutex;
    std::vector<std::uint32_t> colours;
};

// Polls until the graph reports an event; false after `seconds`.
bool WaitForEvent(plat::MediaGraph& graph, std::int32_t& code, double seconds = 10)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until)
    {
        if (graph.GetEvent(&code))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

TEST(MediaGraphTest, DeliversEveryPictureInOrderAtTheMediasPaceThenReportsTheEndAndRestarts)
{
    TempExeFolder exe;
    WriteTestVideo(exe.Path() / "Clip.avi", 6, 30);
    plat::MediaGraph graph;
    ASSERT_EQ(graph.AddSourceFilter("Z:\\Clip.avi"), plat::media_result::Ok);
    ASSERT_EQ(graph.PinCount(), 1);
    EXPECT_EQ(graph.ConnectedTo(0), plat::media_result::NotConnected);
    RecordingSink sink;
    ASSERT_EQ(graph.Render(0, &sink), plat::media_result::Ok);
    EXPECT_EQ(graph.ConnectedTo(0), plat::media_result::Ok);
    EXPECT_TRUE(sink.checked.bVideo && sink.checked.bRgb24 && sink.checked.bVideoInfo);
    EXPECT_EQ(sink.set.Width, 32);
    EXPECT_EQ(sink.set.Height, 32);

    std::int32_t code = 0;
    EXPECT_FALSE(graph.GetEvent(&code)); // nothing before the run
    const auto started = std::chrono::steady_clock::now();
    ASSERT_EQ(graph.Run(), plat::media_result::Ok);
    ASSERT_TRUE(WaitForEvent(graph, code));
    EXPECT_EQ(code, plat::kMediaEventComplete);
    // Six frames at 30 a second take a fifth of a second to show (a lower bound only).
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(190));
    const std::vector<std::uint32_t> first(TestVideoColours().begin(), TestVideoColours().begin() + 6);
    EXPECT_EQ(sink.Colours(), first);
    EXPECT_FALSE(graph.GetEvent(&code)); // one event per end

    ASSERT_EQ(graph.SetPositionToStart(), plat::media_result::Ok);
    ASSERT_TRUE(WaitForEvent(graph, code));
    std::vector<std::uint32_t> twice = first;
    twice.insert(twice.end(), first.begin(), first.end());
    EXPECT_EQ(sink.Colours(), twice);
    EXPECT_EQ(graph.Stop(), plat::media_result::Ok);
}

TEST(MediaGraphTest, FailuresKeepTheirCodesAndAStopMidStreamEndsTheWorker)
{
    TempExeFolder exe;
    exe.WriteFile("Text.avi", "not media at all");
    WriteTestVideo(exe.Path() / "Long.mkv", 300, 30);
    {
        plat::MediaGraph graph;
        EXPECT_EQ(graph.AddSourceFilter("Z:\\Nowhere.avi"), plat::media_result::NotFound);
        EXPECT_EQ(graph.AddSourceFilter("Z:\\Text.avi"), plat::media_result::UnknownFileType);
        EXPECT_EQ(graph.PinCount(), 0);
    }
    plat::MediaGraph graph;
    ASSERT_EQ(graph.AddSourceFilter("Z:\\Long.mkv"), plat::media_result::Ok);
    RecordingSink refusing;
    refusing.refuse = true;
    EXPECT_EQ(graph.Render(0, &refusing), plat::media_result::TypeNotAccepted);
    RecordingSink failing;
    failing.setResult = plat::media_result::TypeNotAccepted;
    EXPECT_EQ(graph.Render(0, &failing), plat::media_result::TypeNotAccepted);
    EXPECT_EQ(graph.ConnectedTo(0), plat::media_result::NotConnected);

    RecordingSink sink;
    ASSERT_EQ(graph.Render(0, &sink), plat::media_result::Ok);
    ASSERT_EQ(graph.Run(), plat::media_result::Ok);
    while (sink.Colours().size() < 2)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    const auto asked = std::chrono::steady_clock::now();
    EXPECT_EQ(graph.Stop(), plat::media_result::Ok); // joined, ten seconds before the end
    EXPECT_LT(std::chrono::steady_clock::now() - asked, std::chrono::seconds(2));
    const std::size_t shown = sink.Colours().size();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(sink.Colours().size(), shown);
    std::int32_t code = 0;
    EXPECT_FALSE(graph.GetEvent(&code));
}

} // namespace

namespace
{

TEST(AudioPushBufferTest, PlaysSilenceWhileWaitingAndEndsOnlyWhenToldAndEmpty)
{
    plat::AudioPushBuffer buffer(22050, 1);
    std::vector<float> out(8, 9.0f);
    EXPECT_EQ(buffer.Read(out.data(), 4), 4u); // nothing yet: silence, not the end
    EXPECT_EQ(out, std::vector<float>(8, 0.0f));

    const std::int16_t mono[3] = {16384, -16384, 0};
    buffer.Put(mono, 3);
    EXPECT_EQ(buffer.Pending(), 3u);
    EXPECT_EQ(buffer.Read(out.data(), 2), 2u);
    EXPECT_EQ(out[0], 0.5f); // mono goes to both sides
    EXPECT_EQ(out[1], 0.5f);
    EXPECT_EQ(out[2], -0.5f);
    buffer.Put(nullptr, 0);                    // the producer is done
    EXPECT_EQ(buffer.Read(out.data(), 4), 1u); // the last frame, then the end
    EXPECT_EQ(buffer.Read(out.data(), 4), 0u);
}

// A film with pictures and sound: the pictures go to the sink and the whole sound to a pushed
// stream of the audio system, which is told its end.
TEST(MediaGraphSoundTest, TheSoundOfAFilmWithPicturesIsPushedToTheAudioOutput)
{
    TempExeFolder exe;
    constexpr int kFrames = 9, kFps = 30, kRate = 22050;
    {
        plat::VideoWriter writer;
        std::string error;
        ASSERT_TRUE(writer.Open((exe.Path() / "Film.mkv").string(), 32, 32, kFps,
                                plat::VideoWriter::Codec::Lossless, 12, kRate, 2, &error))
            << error;
        std::vector<std::uint32_t> pixels(32 * 32, 0xFF00FF00u);
        std::vector<std::int16_t> tone(2 * kRate / kFps, 1000);
        for (int k = 0; k < kFrames; ++k)
        {
            ASSERT_TRUE(writer.WriteFrame(pixels.data()));
            ASSERT_TRUE(writer.WriteAudio(tone.data(), kRate / kFps));
        }
        ASSERT_TRUE(writer.Close());
    }
    auto owned = std::make_unique<RecordingAudio>();
    RecordingAudio* audio = owned.get();
    audio->inited = true;
    plat::SetAudio(std::move(owned));
    {
        plat::MediaGraph graph;
        graph.SetAudioOutput(true);
        ASSERT_EQ(graph.AddSourceFilter("Z:\\Film.mkv"), plat::media_result::Ok);
        ASSERT_EQ(graph.PinCount(), 2);
        RecordingSink sink;
        for (int pin = 0; pin < 2; ++pin)
            ASSERT_EQ(graph.Render(pin, &sink), plat::media_result::Ok) << pin;
        EXPECT_TRUE(graph.HasVideo());
        ASSERT_EQ(graph.Run(), plat::media_result::Ok);
        std::int32_t code = 0;
        ASSERT_TRUE(WaitForEvent(graph, code));
        EXPECT_EQ(graph.Stop(), plat::media_result::Ok);
        EXPECT_EQ(sink.Colours().size(), static_cast<std::size_t>(kFrames));
        ASSERT_EQ(audio->pushed.size(), 1u);
        const RecordingAudio::tPushed& pushed = audio->pushed.begin()->second;
        EXPECT_EQ(pushed.frequency, kRate);
        EXPECT_EQ(pushed.channels, 2);
        // Every frame of the sound, give or take an encoder's block at the end.
        EXPECT_NEAR(static_cast<double>(pushed.frames), kFrames * kRate / kFps, 1024.0);
        EXPECT_TRUE(pushed.ended);
        const RecordingAudio::tChannel* channel = audio->Find(audio->pushed.begin()->first);
        ASSERT_NE(channel, nullptr);
        EXPECT_GE(channel->plays, 1) << "started with the run";
    }
    plat::SetAudio(nullptr);
}

TEST(MediaGraphSoundTest, SoundAloneIsPacedToItsEnd)
{
    TempExeFolder exe;
    WriteTestSound(exe.Path() / "Tone.mka", 0.4);
    plat::MediaGraph graph;
    graph.SetAudioOutput(true); // no audio system is running here: only the pace is heard
    ASSERT_EQ(graph.AddSourceFilter("Z:\\Tone.mka"), plat::media_result::Ok);
    ASSERT_EQ(graph.PinCount(), 1);
    ASSERT_EQ(graph.Render(0, nullptr), plat::media_result::Ok);
    EXPECT_FALSE(graph.HasVideo());
    const auto started = std::chrono::steady_clock::now();
    ASSERT_EQ(graph.Run(), plat::media_result::Ok);
    std::int32_t code = 0;
    ASSERT_TRUE(WaitForEvent(graph, code));
    EXPECT_EQ(code, plat::kMediaEventComplete);
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(350));
}

} // namespace
