// The mixer behind the audio system: samples (decoded sound kept whole) with a fixed number of
// channel slots each, streams (a source decoded as it plays), and the mixing of everything that
// plays into interleaved stereo float frames at the output rate, with linear volume, balance pan
// and linear-interpolation resampling. It knows no device and no file format.
//
// Threads: the window thread calls everything but Mix; the device thread calls Mix. One short
// lock guards the tables; the decoding of streams happens outside it, on the device thread.
#pragma once

#include "platform/audio.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace plat
{

// Decoded sound: interleaved stereo float frames at `rate`.
struct PcmData
{
    int rate = 44100;
    std::vector<float> frames; // 2 floats per frame

    std::size_t FrameCount() const { return frames.size() / 2; }
};

// The source of a stream: stereo float frames read in order.
class StreamSource
{
  public:
    virtual ~StreamSource() = default;
    virtual int Rate() const = 0;
    // Reads up to `count` frames into `out` (2 floats each); 0 at the end or on an error.
    virtual std::size_t Read(float* out, std::size_t count) = 0;
    // Back to the first frame; false when that is impossible.
    virtual bool Rewind() = 0;
    // How many frames the source holds, when its header says so; -1 when unknown.
    virtual std::int64_t Frames() const { return -1; }
};

class AudioMixer
{
  public:
    // A silent mixer's output goes nowhere anybody hears (a device without sound): it counts
    // streams of known length through instead of decoding them, so they still loop and end on
    // time without the cost of decoding music nobody hears.
    explicit AudioMixer(int outputRate, bool silent = false);
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    int OutputRate() const { return m_OutputRate; }

    AudioHandle AddSample(std::shared_ptr<const PcmData> data, int maxPlaybacks);
    bool FreeSample(AudioHandle sample);
    AudioHandle SampleGetChannel(AudioHandle sample);
    bool SampleStop(AudioHandle sample);

    AudioHandle AddStream(std::unique_ptr<StreamSource> source, bool loop);
    bool FreeStream(AudioHandle stream);

    bool Play(AudioHandle channel, bool restart);
    bool Stop(AudioHandle channel);
    int IsActive(AudioHandle channel);
    bool SetAttributes(AudioHandle channel, int frequency, int volume, int pan);
    bool GetAttributes(AudioHandle channel, int* frequency, int* volume, int* pan);

    // Frees everything.
    void Clear();

    // Fills `frames` stereo frames of `out` with the mix of every playing channel (device thread).
    void Mix(float* out, std::size_t frames);

  private:
    struct Voice
    {
        bool playing = false;
        int frequency = 0; // Hz the sound plays at
        int volume = 100;
        int pan = 0;
        double position = 0.0; // in source frames
    };
    struct SampleVoice : Voice
    {
        AudioHandle handle = 0;
        AudioHandle sample = 0;
    };
    struct Sample
    {
        std::shared_ptr<const PcmData> data;
        std::vector<SampleVoice> slots; // handle 0: slot never used
    };
    struct Stream : Voice
    {
        std::unique_ptr<StreamSource> source;
        int nativeRate = 44100;
        std::int64_t length = -1; // source frames, when known
        bool loop = false;
        bool rewindPending = false; // a restart the device thread carries out
        bool atEnd = false;         // a stream without loop has played to its end
        // Taken under the lock for the block being decoded.
        double decodeStep = 1.0;
        bool decodeRewind = false;
        // Device thread only: the source frames around the read position, and the last block.
        std::vector<float> buffer;
        std::size_t bufferFrames = 0;
        std::vector<float> block;
        std::size_t blockFrames = 0;
        std::uint64_t blockSerial = 0;
        bool blockEnded = false;

        void Decode(std::size_t frames);
        void Count(std::size_t frames);
        bool Fill();
    };

    AudioHandle NewHandle();
    Voice* FindVoice(AudioHandle channel, SampleVoice** sampleVoice, Stream** stream);
    void MixSampleVoice(SampleVoice& voice, const PcmData& data, float* out, std::size_t frames) const;
    static void Gains(const Voice& voice, float& left, float& right);

    const int m_OutputRate;
    const bool m_bSilent;
    std::mutex m_Mutex;
    AudioHandle m_NextHandle = 1;
    std::unordered_map<AudioHandle, Sample> m_Samples;
    std::unordered_map<AudioHandle, AudioHandle> m_ChannelSample; // channel -> its sample
    std::unordered_map<AudioHandle, std::shared_ptr<Stream>> m_Streams;
    std::uint64_t m_MixSerial = 0;
    std::vector<std::shared_ptr<Stream>> m_Decoding; // device thread only
};

} // namespace plat
