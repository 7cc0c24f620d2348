// The sound library the engine plays through: one process-wide audio system with samples
// (sounds decoded whole, each with a fixed number of channels), looping streams decoded as they
// play, and channels with a volume of 0..100, a frequency and a pan. Handles are 32-bit values
// that are never given out twice; 0 means none. Every call made before Init or after Free fails
// quietly (0 or false), as does every call with a handle that no longer exists. Paths are the
// engine's Windows-form paths. Calls are safe from the window thread while the mixer runs.
//
// The system's implementation mixes in our own mixer (audio_mixer.h) and plays through SDL2's
// audio device (sdl_audio.cpp); tests install a recording one with SetAudio.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace plat
{

using AudioHandle = std::uint32_t;

namespace audio
{
constexpr int kDefaultDevice = -1;  // Init: the system's default output
constexpr int kNoSoundDevice = 0;   // Init: a silent device that still plays in real time
constexpr int kKeepFrequency = -1;  // SetAttributes: leave the frequency as it is
constexpr int kNativeFrequency = 0; // SetAttributes: the sound's own rate
constexpr int kKeepVolume = -1;
constexpr int kKeepPan = -101;
constexpr int kStopped = 0; // ChannelIsActive
constexpr int kPlaying = 1;
} // namespace audio

class Audio
{
  public:
    virtual ~Audio() = default;

    // Opens the device (audio::kDefaultDevice or audio::kNoSoundDevice) at the given output
    // rate; false when it cannot be opened or the system is already started.
    virtual bool Init(int device, int frequency) = 0;
    // Starts and stops the output; channels keep their state while it is stopped.
    virtual bool Start() = 0;
    virtual bool Stop() = 0;
    // Closes the device and frees every sample, channel and stream.
    virtual bool Free() = 0;
    // Why nothing is heard after the Inits so far, as the rest of a sentence ("no sound device
    // could be opened: ..."), or empty while a sound device plays.
    virtual std::string SilenceReason() const { return {}; }
    // What the system's sound library said since the last call, one message a line: it says it
    // here instead of on stderr, for the log.
    virtual std::vector<std::string> TakeLibraryMessages() { return {}; }

    // A sample decoded whole from a file or from memory, with at most `maxPlaybacks` channels
    // at a time.
    virtual AudioHandle SampleLoadFile(const std::string& path, int maxPlaybacks) = 0;
    virtual AudioHandle SampleLoadMemory(const void* data, std::size_t size, int maxPlaybacks) = 0;
    // Why the last SampleLoadFile, SampleLoadMemory or StreamCreateFile gave no handle, in words
    // ("it is cut short: ..."): what is wrong with the data. Empty after a success, and after a
    // failure that is not the data's (no system started).
    virtual std::string LoadError() const { return {}; }
    // Frees the sample and its channels.
    virtual bool SampleFree(AudioHandle sample) = 0;
    // A stopped channel of the sample, ready to play: a channel slot never used, else the stopped
    // one handed out longest ago (whose old handle is then gone); 0 while every channel plays.
    virtual AudioHandle SampleGetChannel(AudioHandle sample) = 0;
    // Stops every channel of the sample.
    virtual bool SampleStop(AudioHandle sample) = 0;

    // A stream decoded while it plays, from `length` bytes at `offset` of a file (length 0: to
    // the end of the file), looping when asked. The file is never read whole.
    virtual AudioHandle StreamCreateFile(const std::string& path, std::uint64_t offset, std::uint64_t length,
                                         bool loop) = 0;
    virtual bool StreamFree(AudioHandle stream) = 0;
    // A stream fed by its producer (a video's sound): 16-bit interleaved samples at `frequency`
    // with `channels` channels, handed in with StreamPutData from any thread as they are decoded.
    // It plays silence while it waits for more, and ends once StreamPutData was called with no
    // samples and the last ones have played.
    virtual AudioHandle StreamCreatePush(int frequency, int channels)
    {
        (void)frequency, (void)channels;
        return 0;
    }
    virtual bool StreamPutData(AudioHandle stream, const std::int16_t* samples, std::size_t frames)
    {
        (void)stream, (void)samples, (void)frames;
        return false;
    }

    // Channels: a sample's channel or a stream. Play resumes, or starts from the beginning when
    // `restart` is set or the sound has ended.
    virtual bool ChannelPlay(AudioHandle channel, bool restart) = 0;
    virtual bool ChannelStop(AudioHandle channel) = 0;
    // audio::kPlaying or audio::kStopped (also for a handle that does not exist).
    virtual int ChannelIsActive(AudioHandle channel) = 0;
    // Frequency in Hz (or kKeepFrequency, kNativeFrequency), volume 0..100 (or kKeepVolume),
    // pan -100 (left) .. 100 (right) (or kKeepPan).
    virtual bool ChannelSetAttributes(AudioHandle channel, int frequency, int volume, int pan) = 0;
    // True while the channel exists; any of the outputs may be null.
    virtual bool ChannelGetAttributes(AudioHandle channel, int* frequency, int* volume, int* pan) = 0;
};

// The process-wide audio system: the SDL one unless replaced. Never null.
Audio* GetAudio();
// Replaces the audio system (tests); null puts a fresh system one back.
void SetAudio(std::unique_ptr<Audio> audio);
// A new system audio object (mixer over SDL2's audio device, libsndfile decoding).
std::unique_ptr<Audio> CreateSdlAudio();

} // namespace plat
