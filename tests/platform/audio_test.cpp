#include "core/group_file.h"
#include "platform/audio.h"
#include "platform/audio_decoder.h"
#include "platform/audio_mixer.h"
#include "platform/clock.h"
#include "tests/support/pack_fixture.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

namespace
{

// A sample of `frames` stereo frames of one value per side, at 44.1 kHz.
std::shared_ptr<const plat::PcmData> Constant(std::size_t frames, float left, float right, int rate = 44100)
{
    auto data = std::make_shared<plat::PcmData>();
    data->rate = rate;
    for (std::size_t f = 0; f < frames; ++f)
    {
        data->frames.push_back(left);
        data->frames.push_back(right);
    }
    return data;
}

// A stream source counting its frames 0, 1, 2, ... (scaled by 1/1000), `length` frames long;
// it tells its length when `known`.
class CountingSource : public plat::StreamSource
{
  public:
    explicit CountingSource(std::size_t length, bool known = false) : m_Length(length), m_bKnown(known) {}
    int Rate() const override { return 44100; }
    std::int64_t Frames() const override { return m_bKnown ? std::int64_t(m_Length) : -1; }
    std::size_t Read(float* out, std::size_t count) override
    {
        ++reads;
        std::size_t n = 0;
        for (; n < count && m_Next < m_Length; ++n, ++m_Next)
            out[2 * n] = out[2 * n + 1] = float(m_Next) / 1000.0f;
        return n;
    }
    bool Rewind() override
    {
        m_Next = 0;
        ++rewinds;
        return true;
    }
    int rewinds = 0;
    int reads = 0;

  private:
    std::size_t m_Length;
    bool m_bKnown;
    std::size_t m_Next = 0;
};

std::vector<float> Mix(plat::AudioMixer& mixer, std::size_t frames)
{
    std::vector<float> out(2 * frames);
    mixer.Mix(out.data(), frames);
    return out;
}

} // namespace

TEST(AudioMixerTest, ASampleHasAFixedNumberOfChannelsAndFinishedOnesStayValidUntilReused)
{
    plat::AudioMixer mixer(44100);
    const plat::AudioHandle sample = mixer.AddSample(Constant(100, 0.1f, 0.1f), 2);
    const plat::AudioHandle first = mixer.SampleGetChannel(sample);
    const plat::AudioHandle second = mixer.SampleGetChannel(sample);
    ASSERT_NE(first, 0u);
    ASSERT_NE(second, 0u);
    EXPECT_NE(first, second);
    EXPECT_EQ(mixer.IsActive(first), plat::audio::kStopped); // ready, not yet playing
    EXPECT_TRUE(mixer.Play(first, false));
    EXPECT_TRUE(mixer.Play(second, false));
    EXPECT_EQ(mixer.SampleGetChannel(sample), 0u); // both play

    // Played to its end: not playing, but still a channel.
    Mix(mixer, 150);
    EXPECT_EQ(mixer.IsActive(first), plat::audio::kStopped);
    EXPECT_TRUE(mixer.GetAttributes(first, nullptr, nullptr, nullptr));
    EXPECT_TRUE(mixer.Play(first, false)); // an ended channel plays again from the start
    EXPECT_EQ(mixer.IsActive(first), plat::audio::kPlaying);
    EXPECT_TRUE(mixer.Stop(first));

    // Reusing the oldest stopped slot gives a new handle and the old one is gone for good.
    const plat::AudioHandle third = mixer.SampleGetChannel(sample);
    EXPECT_GT(third, second);
    EXPECT_FALSE(mixer.GetAttributes(first, nullptr, nullptr, nullptr));
    EXPECT_FALSE(mixer.Play(first, true));
    EXPECT_TRUE(mixer.GetAttributes(second, nullptr, nullptr, nullptr));

    EXPECT_TRUE(mixer.FreeSample(sample));
    for (plat::AudioHandle h : {second, third})
    {
        EXPECT_FALSE(mixer.GetAttributes(h, nullptr, nullptr, nullptr));
        EXPECT_EQ(mixer.IsActive(h), plat::audio::kStopped);
        EXPECT_FALSE(mixer.SetAttributes(h, -1, 50, -101));
    }
    EXPECT_EQ(mixer.SampleGetChannel(sample), 0u);
    EXPECT_FALSE(mixer.FreeSample(sample));
    EXPECT_FALSE(mixer.Play(0, true));
}

TEST(AudioMixerTest, VolumeIsLinearPanIsABalanceAndFrequencyChangesTheSpeed)
{
    plat::AudioMixer mixer(44100);
    const plat::AudioHandle sample = mixer.AddSample(Constant(1000, 0.8f, 0.4f), 10);
    const struct
    {
        int volume, pan;
        float left, right;
    } cases[] = {{100, 0, 0.8f, 0.4f},   {50, 0, 0.4f, 0.2f},  {0, 0, 0, 0},           {100, 100, 0, 0.4f},
                 {100, -50, 0.8f, 0.2f}, {50, 50, 0.2f, 0.2f}, {150, -101, 0.8f, 0.4f}};
    for (const auto& c : cases)
    {
        const plat::AudioHandle channel = mixer.SampleGetChannel(sample);
        ASSERT_TRUE(mixer.SetAttributes(channel, plat::audio::kKeepFrequency, c.volume, c.pan));
        mixer.Play(channel, true);
        const std::vector<float> out = Mix(mixer, 10);
        EXPECT_FLOAT_EQ(out[10], c.left) << c.volume << " " << c.pan;
        EXPECT_FLOAT_EQ(out[11], c.right) << c.volume << " " << c.pan;
        mixer.Stop(channel);
    }

    // Twice the frequency plays 1000 frames in 500; the native rate brings it back.
    const plat::AudioHandle channel = mixer.SampleGetChannel(sample);
    int frequency = 0;
    mixer.SetAttributes(channel, 88200, plat::audio::kKeepVolume, plat::audio::kKeepPan);
    mixer.Play(channel, true);
    Mix(mixer, 499);
    EXPECT_EQ(mixer.IsActive(channel), plat::audio::kPlaying);
    Mix(mixer, 2);
    EXPECT_EQ(mixer.IsActive(channel), plat::audio::kStopped);
    mixer.SetAttributes(channel, plat::audio::kNativeFrequency, plat::audio::kKeepVolume,
                        plat::audio::kKeepPan);
    EXPECT_TRUE(mixer.GetAttributes(channel, &frequency, nullptr, nullptr));
    EXPECT_EQ(frequency, 44100);

    // Many loud channels are clipped, never beyond full scale.
    for (int i = 0; i < 5; ++i)
        mixer.Play(mixer.SampleGetChannel(sample), true);
    EXPECT_FLOAT_EQ(Mix(mixer, 4)[0], 1.0f);
}

TEST(AudioMixerTest, StreamsLoopSeamlesslyOrEndAndRestartFromTheBeginning)
{
    plat::AudioMixer mixer(44100);
    auto looping = std::make_unique<CountingSource>(300);
    CountingSource* loopSource = looping.get();
    const plat::AudioHandle loop = mixer.AddStream(std::move(looping), true);
    const plat::AudioHandle once = mixer.AddStream(std::make_unique<CountingSource>(300), false);
    mixer.SetAttributes(once, plat::audio::kKeepFrequency, 0, plat::audio::kKeepPan); // silent
    mixer.Play(loop, true);
    mixer.Play(once, true);

    const std::vector<float> out = Mix(mixer, 1000);
    EXPECT_FLOAT_EQ(out[2 * 299], 0.299f);
    EXPECT_FLOAT_EQ(out[2 * 300], 0.0f); // the loop starts again
    EXPECT_FLOAT_EQ(out[2 * 901], 0.001f);
    EXPECT_GE(loopSource->rewinds, 3);
    EXPECT_EQ(mixer.IsActive(loop), plat::audio::kPlaying);
    EXPECT_EQ(mixer.IsActive(once), plat::audio::kStopped);

    // Play on an ended stream starts it over; a restart rewinds a playing one.
    EXPECT_TRUE(mixer.Play(once, false));
    mixer.SetAttributes(once, plat::audio::kKeepFrequency, 100, plat::audio::kKeepPan);
    mixer.Stop(loop);
    EXPECT_FLOAT_EQ(Mix(mixer, 4)[2], 0.001f);
    mixer.Stop(once);
    mixer.Play(loop, true);
    EXPECT_FLOAT_EQ(Mix(mixer, 4)[0], 0.0f);

    EXPECT_TRUE(mixer.FreeStream(loop));
    EXPECT_FALSE(mixer.FreeStream(loop));
    EXPECT_EQ(mixer.IsActive(loop), plat::audio::kStopped);
    EXPECT_EQ(Mix(mixer, 4)[0], 0.0f);
}

TEST(AudioMixerTest, ASilentMixerCountsStreamsOfKnownLengthThroughWithoutDecodingThem)
{
    plat::AudioMixer mixer(44100, true);
    auto make = [&](std::size_t length, bool known, bool loop, CountingSource*& source)
    {
        auto stream = std::make_unique<CountingSource>(length, known);
        source = stream.get();
        const plat::AudioHandle handle = mixer.AddStream(std::move(stream), loop);
        mixer.Play(handle, true);
        return handle;
    };
    CountingSource *loopSource, *onceSource, *unknownSource, *slowSource;
    const plat::AudioHandle loop = make(300, true, true, loopSource);
    const plat::AudioHandle once = make(300, true, false, onceSource);
    const plat::AudioHandle unknown = make(300, false, false, unknownSource);
    const plat::AudioHandle slow = make(300, true, false, slowSource);
    mixer.SetAttributes(slow, 22050, plat::audio::kKeepVolume, plat::audio::kKeepPan);

    Mix(mixer, 250);
    EXPECT_EQ(mixer.IsActive(once), plat::audio::kPlaying);
    Mix(mixer, 100); // 350 frames: past the end of the 300
    EXPECT_EQ(mixer.IsActive(once), plat::audio::kStopped);
    EXPECT_EQ(mixer.IsActive(unknown), plat::audio::kStopped); // decoded to its end
    EXPECT_EQ(mixer.IsActive(slow), plat::audio::kPlaying);    // at half speed it lasts 600
    Mix(mixer, 300);
    EXPECT_EQ(mixer.IsActive(slow), plat::audio::kStopped);
    for (int i = 0; i < 10; ++i)
        Mix(mixer, 256);
    EXPECT_EQ(mixer.IsActive(loop), plat::audio::kPlaying);
    EXPECT_EQ(loopSource->reads + onceSource->reads + slowSource->reads, 0);
    EXPECT_GT(unknownSource->reads, 0);

    // A restart counts from the beginning again.
    mixer.Play(once, false);
    Mix(mixer, 200);
    EXPECT_EQ(mixer.IsActive(once), plat::audio::kPlaying);
    Mix(mixer, 200);
    EXPECT_EQ(mixer.IsActive(once), plat::audio::kStopped);
    EXPECT_EQ(onceSource->reads, 0);
}

TEST(AudioMixerTest, AStreamAtAnotherRateIsInterpolatedFromWhereverItStands)
{
    // At the output's rate a stream's frames go out as they are; at half the rate every other
    // frame lies halfway between two, and so does every frame after a return to the output's
    // rate from such a half frame.
    plat::AudioMixer mixer(44100);
    const plat::AudioHandle stream = mixer.AddStream(std::make_unique<CountingSource>(1000), false);
    mixer.Play(stream, true);
    EXPECT_FLOAT_EQ(Mix(mixer, 500)[2 * 499], 0.499f);
    mixer.SetAttributes(stream, 22050, plat::audio::kKeepVolume, plat::audio::kKeepPan);
    std::vector<float> out = Mix(mixer, 3);
    EXPECT_FLOAT_EQ(out[0], 0.5f);
    EXPECT_FLOAT_EQ(out[2], 0.5005f);
    EXPECT_FLOAT_EQ(out[5], 0.501f);
    mixer.SetAttributes(stream, 44100, plat::audio::kKeepVolume, plat::audio::kKeepPan);
    out = Mix(mixer, 400);
    EXPECT_FLOAT_EQ(out[0], 0.5015f);
    EXPECT_FLOAT_EQ(out[2 * 399], 0.9005f);
}

TEST(AudioMixerTest, WindowThreadCallsAreSafeWhileTheDeviceThreadMixes)
{
    plat::AudioMixer mixer(44100);
    const plat::AudioHandle sample = mixer.AddSample(Constant(500, 0.1f, 0.1f), 4);
    std::atomic<bool> running{true};
    std::thread device(
        [&]
        {
            std::vector<float> out(2 * 256);
            while (running)
                mixer.Mix(out.data(), 256);
        });
    // Streams come and go, channels start, stop and change while blocks are mixed.
    for (int i = 0; i < 300; ++i)
    {
        const plat::AudioHandle stream = mixer.AddStream(std::make_unique<CountingSource>(700), i % 2 == 0);
        mixer.Play(stream, true);
        const plat::AudioHandle channel = mixer.SampleGetChannel(sample);
        mixer.Play(channel, i % 3 == 0);
        mixer.SetAttributes(channel, 22050 + i, i % 101, i % 201 - 100);
        if (i % 5 == 0)
            mixer.Stop(channel);
        mixer.Play(stream, true);
        mixer.IsActive(stream);
        mixer.FreeStream(stream);
    }
    running = false;
    device.join();
    EXPECT_TRUE(mixer.FreeSample(sample));
}

namespace
{

// Writes a sine tone with libsndfile; the file's format picks the container and codec.
bool WriteTone(const std::string& path, int format, int frames, int channels = 1)
{
    SF_INFO info{};
    info.samplerate = 44100;
    info.channels = channels;
    info.format = format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file)
        return false;
    std::vector<float> data(std::size_t(frames * channels));
    for (int f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c)
            data[std::size_t(f * channels + c)] = 0.5f * std::sin(float(f) * 0.06f);
    sf_writef_float(file, data.data(), frames);
    sf_close(file);
    return true;
}

std::string ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Waits (at most five seconds) until the channel stops playing; false when it never does.
bool WaitUntilStopped(plat::Audio* audio, plat::AudioHandle channel)
{
    for (int i = 0; i < 500; ++i)
    {
        if (audio->ChannelIsActive(channel) != plat::audio::kPlaying)
            return true;
        plat::SleepMilliseconds(10);
    }
    return false;
}

class SdlAudioTest : public testing::Test
{
  protected:
    ~SdlAudioTest() override { CGroupFile::DestroyInstance(); }
    TempExeFolder exe;
    std::unique_ptr<plat::Audio> audio = plat::CreateSdlAudio();
};

} // namespace

TEST_F(SdlAudioTest, EveryCallBeforeInitAndAfterFreeFailsQuietly)
{
    exe.WriteFile("x.wav", "");
    ASSERT_TRUE(WriteTone((exe.Path() / "x.wav").string(), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 100));
    for (int round = 0; round < 2; ++round)
    {
        EXPECT_FALSE(audio->Start());
        EXPECT_FALSE(audio->Stop());
        EXPECT_FALSE(audio->Free());
        EXPECT_EQ(audio->SampleLoadFile("Z:\\x.wav", 10), 0u);
        EXPECT_EQ(audio->StreamCreateFile("Z:\\x.wav", 0, 0, true), 0u);
        EXPECT_EQ(audio->SampleGetChannel(1), 0u);
        EXPECT_FALSE(audio->ChannelPlay(1, true));
        EXPECT_EQ(audio->ChannelIsActive(1), plat::audio::kStopped);
        EXPECT_FALSE(audio->ChannelGetAttributes(1, nullptr, nullptr, nullptr));
        if (round == 0)
        {
            ASSERT_TRUE(audio->Init(plat::audio::kNoSoundDevice, 44100));
            EXPECT_FALSE(audio->Init(plat::audio::kNoSoundDevice, 44100)); // once only
            ASSERT_TRUE(audio->Start());
            EXPECT_NE(audio->SampleLoadFile("Z:\\x.wav", 10), 0u);
            ASSERT_TRUE(audio->Free());
        }
    }
}

TEST_F(SdlAudioTest, WithoutADeviceTheSoundLibrarySaysNothingOnStderrAndTheReasonIsKept)
{
    // ALSA over a configuration that names no device complains as it does on a machine without
    // a sound card.
    exe.WriteFile("asound.conf", "\n");
    std::vector<std::pair<std::string, std::string>> saved;
    for (const auto& [name, value] :
         {std::pair<std::string, std::string>{"SDL_AUDIODRIVER", "alsa"},
          std::pair<std::string, std::string>{"ALSA_CONFIG_PATH", (exe.Path() / "asound.conf").string()}})
    {
        const char* old = std::getenv(name.c_str());
        saved.emplace_back(name, old ? old : "");
        setenv(name.c_str(), value.c_str(), 1);
    }
    testing::internal::CaptureStderr();
    const bool opened = audio->Init(plat::audio::kDefaultDevice, 44100);
    const std::string printed = testing::internal::GetCapturedStderr();
    for (const auto& [name, value] : saved)
    {
        if (value.empty())
            unsetenv(name.c_str());
        else
            setenv(name.c_str(), value.c_str(), 1);
    }
    const std::string reason = audio->SilenceReason();
    if (reason.find("not available") != std::string::npos)
        GTEST_SKIP() << "SDL has no ALSA driver here: " << reason;

    EXPECT_FALSE(opened);
    EXPECT_EQ(printed, "");
    EXPECT_EQ(reason.rfind("no sound device could be opened (ALSA: ", 0), 0u) << reason;
    const std::vector<std::string> said = audio->TakeLibraryMessages();
    ASSERT_FALSE(said.empty());
    for (const std::string& message : said)
        EXPECT_EQ(message.rfind("ALSA lib ", 0), 0u) << message;
    EXPECT_TRUE(audio->TakeLibraryMessages().empty()); // each is handed out once

    // The silent device plays on; the reason stays the one that silenced it.
    ASSERT_TRUE(audio->Init(plat::audio::kNoSoundDevice, 44100));
    EXPECT_EQ(audio->SilenceReason(), reason);
    audio->Free();
}

TEST_F(SdlAudioTest, PlaysAWavAndAnOggToTheirEndAndLoopsAStreamFromAPackRange)
{
    const std::string wav = (exe.Path() / "tone.wav").string();
    const std::string ogg = (exe.Path() / "tone.ogg").string();
    ASSERT_TRUE(WriteTone(wav, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 4410));
    ASSERT_TRUE(WriteTone(ogg, SF_FORMAT_OGG | SF_FORMAT_VORBIS, 4410, 2));

    // SDL_AUDIODRIVER=dummy (set by the test main) makes the default device the silent one.
    ASSERT_TRUE(audio->Init(plat::audio::kDefaultDevice, 44100));
    ASSERT_TRUE(audio->Start());

    for (const char* name : {"Z:\\tone.wav", "Z:\\TONE.OGG"})
    {
        const plat::AudioHandle sample = audio->SampleLoadFile(name, 10);
        ASSERT_NE(sample, 0u) << name;
        const plat::AudioHandle channel = audio->SampleGetChannel(sample);
        ASSERT_TRUE(
            audio->ChannelSetAttributes(channel, plat::audio::kKeepFrequency, 30, plat::audio::kKeepPan));
        ASSERT_TRUE(audio->ChannelPlay(channel, false));
        EXPECT_EQ(audio->ChannelIsActive(channel), plat::audio::kPlaying);
        EXPECT_TRUE(WaitUntilStopped(audio.get(), channel)) << name;
        EXPECT_TRUE(audio->ChannelGetAttributes(channel, nullptr, nullptr, nullptr)) << name;
    }

    // The same Ogg from memory, and a stream from its byte range inside a pack.
    const std::string bytes = ReadBytes(ogg);
    EXPECT_NE(audio->SampleLoadMemory(bytes.data(), bytes.size(), 10), 0u);
    EXPECT_EQ(audio->SampleLoadMemory("not a sound", 11, 10), 0u);
    WritePack((exe.Path() / "Pack.grp").string(),
              {{"first.txt", "padding"}, {"Music/tone.ogg", bytes}, {"last.txt", "more padding"}});
    ASSERT_TRUE(CGroupFile::Instance()->Open("Pack.grp"));
    std::uint32_t offset = 0, size = 0;
    ASSERT_TRUE(CGroupFile::Instance()->GetFileLocation("Z:\\Music\\tone.ogg", offset, size));
    const std::string pack = CGroupFile::Instance()->GetFileName();
    const plat::AudioHandle looping = audio->StreamCreateFile(pack, offset, size, true);
    const plat::AudioHandle once = audio->StreamCreateFile(pack, offset, size, false);
    ASSERT_NE(looping, 0u);
    ASSERT_NE(once, 0u);
    EXPECT_EQ(audio->StreamCreateFile(pack, 0, 7, true), 0u); // no sound there
    audio->ChannelPlay(looping, true);
    audio->ChannelPlay(once, true);
    EXPECT_TRUE(WaitUntilStopped(audio.get(), once));
    plat::SleepMilliseconds(300); // three times the piece's length
    EXPECT_EQ(audio->ChannelIsActive(looping), plat::audio::kPlaying);
    EXPECT_TRUE(audio->StreamFree(looping));
    EXPECT_TRUE(audio->Free());
}

TEST(AudioDecoderTest, AStreamTellsTheLengthItsHeaderGives)
{
    TempExeFolder exe;
    for (const auto& [name, format] : {std::pair{"tone.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16},
                                       std::pair{"tone.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS}})
    {
        const std::string path = (exe.Path() / name).string();
        ASSERT_TRUE(WriteTone(path, format, 4410, 2));
        const std::unique_ptr<plat::StreamSource> stream = plat::OpenAudioStream(path, 0, 0);
        ASSERT_NE(stream, nullptr) << name;
        EXPECT_EQ(stream->Frames(), 4410) << name;
    }
}

// A decoded sample is kept for as long as its sound is known: its frames take a block of their own
// size, whatever the number of chunks they were read in, also where the header promises more
// frames than the file holds. (Grown chunk by chunk, the block held up to twice the frames, and a
// level's sounds took megabytes more than they needed.)
TEST(AudioDecoderTest, ADecodedSampleTakesNoMoreMemoryThanItsFrames)
{
    TempExeFolder exe;
    for (const auto& [name, format, frames] :
         {std::tuple{"short.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 4410},
          std::tuple{"long.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 70001},
          std::tuple{"long.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 70001}})
    {
        SCOPED_TRACE(name);
        const std::string path = (exe.Path() / name).string();
        ASSERT_TRUE(WriteTone(path, format, frames));
        plat::PcmData data;
        ASSERT_TRUE(plat::DecodeAudioFile(path, data));
        EXPECT_EQ(data.FrameCount(), std::size_t(frames));
        EXPECT_EQ(data.frames.capacity(), data.frames.size());
        const std::string bytes = ReadBytes(path);
        ASSERT_TRUE(plat::DecodeAudioMemory(bytes.data(), bytes.size(), data));
        EXPECT_EQ(data.FrameCount(), std::size_t(frames));
        EXPECT_EQ(data.frames.capacity(), data.frames.size());
    }
    // Half a WAV file whose data chunk still counts 70,001 frames, and whose RIFF header counts
    // no length (as a writer that streams its output leaves it): it holds fewer frames than it
    // states.
    const std::string whole = ReadBytes(exe.Path() / "long.wav");
    std::string cut = whole.substr(0, whole.size() / 2);
    cut.replace(4, 4, "\xFF\xFF\xFF\xFF");
    plat::PcmData data;
    ASSERT_TRUE(plat::DecodeAudioMemory(cut.data(), cut.size(), data));
    EXPECT_LT(data.FrameCount(), 40000u);
    EXPECT_GT(data.FrameCount(), 30000u);
    EXPECT_EQ(data.frames.capacity(), data.frames.size());
}

TEST(AudioDecoderTest, DamagedOrForeignDataIsRefused)
{
    plat::PcmData data;
    EXPECT_FALSE(plat::DecodeAudioMemory(nullptr, 0, data));
    const std::string text = "RIFF\x10\0\0\0WAVEfmt garbage garbage garbage";
    EXPECT_FALSE(plat::DecodeAudioMemory(text.data(), text.size(), data));
    EXPECT_FALSE(plat::DecodeAudioFile("/nonexistent/file.wav", data));
    EXPECT_EQ(plat::OpenAudioStream("/nonexistent/file.ogg", 0, 0), nullptr);
}

// Sounds damaged past their headers, which the library itself would play as far as they go, are
// refused with the reason in words, whole and (for damage found at the start) as streams; a
// sound whose damage lies past its start still opens as a stream.
TEST(AudioDecoderTest, DamagedSoundsAreRefusedWithTheirReason)
{
    TempExeFolder exe;
    const std::string wav = (exe.Path() / "tone.wav").string(), ogg = (exe.Path() / "tone.ogg").string();
    ASSERT_TRUE(WriteTone(wav, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 70001));
    // Long enough for its sound to outweigh its headers: half of it, or its middle, is sound.
    ASSERT_TRUE(WriteTone(ogg, SF_FORMAT_OGG | SF_FORMAT_VORBIS, 441000, 2));
    const std::string wavBytes = ReadBytes(wav), oggBytes = ReadBytes(ogg);
    std::string flipped = oggBytes;
    flipped[flipped.size() / 2] = static_cast<char>(flipped[flipped.size() / 2] ^ 0x10);
    struct Case
    {
        const char* what;
        std::string bytes;
        std::string why;
        bool streamOpens;
    } cases[] = {
        {"a WAV file cut short", wavBytes.substr(0, wavBytes.size() / 2),
         "it is cut short: its header counts " + std::to_string(wavBytes.size()) + " bytes, it holds " +
             std::to_string(wavBytes.size() / 2),
         false},
        {"an Ogg file cut short", oggBytes.substr(0, oggBytes.size() / 2),
         "it is cut short: its stream does not end", false},
        {"an Ogg file with a bit flipped", flipped, "frames can be decoded", true},
        {"an empty file", "", "it is empty", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::string path = (exe.Path() / "damaged").string();
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.bytes;
        plat::PcmData data;
        std::string fromFile, fromMemory, fromStream;
        EXPECT_FALSE(plat::DecodeAudioFile(path, data, &fromFile));
        EXPECT_FALSE(plat::DecodeAudioMemory(c.bytes.data(), c.bytes.size(), data, &fromMemory));
        EXPECT_NE(fromFile.find(c.why), std::string::npos) << fromFile;
        EXPECT_EQ(fromMemory, fromFile);
        const bool opened = plat::OpenAudioStream(path, 0, 0, &fromStream) != nullptr;
        EXPECT_EQ(opened, c.streamOpens);
        if (!c.streamOpens)
        {
            EXPECT_EQ(fromStream, fromFile);
        }
    }
}

// Ogg files damaged in their headers are refused by every way in, and each refusal frees what
// the decoder took (the leak checker of the sanitizer runs would report it at exit).
TEST(AudioDecoderTest, DamagedOggFilesAreRefusedWithoutLeaking)
{
    TempExeFolder exe;
    const std::string tone = (exe.Path() / "tone.ogg").string();
    ASSERT_TRUE(WriteTone(tone, SF_FORMAT_OGG | SF_FORMAT_VORBIS, 4410, 2));
    const std::string whole = ReadBytes(tone);
    ASSERT_GT(whole.size(), 200u);
    struct Case
    {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"cut after the first page", whole.substr(0, 80)},
        {"cut in the setup header", whole.substr(0, whole.size() / 3)},
        {"scrambled after the first page", whole},
    };
    for (std::size_t i = 70; i < cases[2].bytes.size(); ++i)
        cases[2].bytes[i] = static_cast<char>(cases[2].bytes[i] ^ 0x5A);
    for (int round = 0; round < 3; ++round) // a leak per refusal would add up
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.what);
            const std::string path = (exe.Path() / "damaged.ogg").string();
            std::ofstream(path, std::ios::binary | std::ios::trunc) << c.bytes;
            plat::PcmData data;
            EXPECT_FALSE(plat::DecodeAudioFile(path, data));
            EXPECT_FALSE(plat::DecodeAudioMemory(c.bytes.data(), c.bytes.size(), data));
            // A stream may open on a damaged body and end early; it must not fail in a worse way.
            if (std::unique_ptr<plat::StreamSource> stream = plat::OpenAudioStream(path, 0, 0))
            {
                float buffer[2 * 256];
                while (stream->Read(buffer, 256) > 0)
                {
                }
            }
        }
}
