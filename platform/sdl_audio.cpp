// The system's audio: our mixer played through SDL2's audio device, sounds decoded with
// libsndfile. Without a usable device the silent "dummy" driver plays instead, and should even
// that fail, a thread of our own pulls the mixer in real time, so that channels still end. On
// those two the mixer is silent: it does not decode music that nobody hears.
#include "platform/audio.h"

#include "platform/audio_decoder.h"
#include "platform/audio_mixer.h"
#include "platform/audio_push_buffer.h"
#include "platform/host_paths.h"
#include "platform/third_party_leaks.h"

#include <SDL.h>
#include <dlfcn.h>

#include <atomic>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <thread>
#include <vector>

namespace plat
{

namespace
{

constexpr int kBlockFrames = 1024; // frames per device buffer (23 ms at 44.1 kHz)
// Where nobody hears the mix (SDL's silent "dummy" driver or our own clock), latency does not
// matter, only that channels end on time: bigger blocks wake the mixing thread four times less.
constexpr int kSilentBlockFrames = 4096; // 93 ms at 44.1 kHz

// ALSA's library, which SDL loads for its ALSA driver, prints its errors on stderr through a
// handler of its own: eight or nine lines at every start on a machine without a sound card, and
// more for any trouble while it plays. Its handler is replaced by one that keeps the messages for
// the log. The library is opened here first and never closed, so that the copy SDL opens is this
// one and the handler stays when SDL lets its copy go.
std::mutex g_LibraryMutex;
std::vector<std::string> g_LibraryMessages;
constexpr std::size_t kMaxLibraryMessages = 200; // kept until taken; more are dropped

void KeepAlsaMessage(const char* file, int line, const char* function, int error, const char* format, ...)
{
    char text[512] = "";
    if (format)
    {
        va_list args;
        va_start(args, format);
        std::vsnprintf(text, sizeof text, format, args);
        va_end(args);
    }
    // The words ALSA's own handler would print.
    std::string message = std::string("ALSA lib ") + (file ? file : "?") + ":" + std::to_string(line) + ":(" +
                          (function ? function : "?") + ") " + text;
    if (error != 0)
        message += std::string(": ") + std::strerror(error < 0 ? -error : error);
    std::lock_guard lock(g_LibraryMutex);
    if (g_LibraryMessages.size() < kMaxLibraryMessages)
        g_LibraryMessages.push_back(std::move(message));
}

void QuietAlsa()
{
    static std::once_flag once;
    std::call_once(once,
                   []
                   {
                       ThirdPartyAllocations library;
                       void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
                       if (!alsa)
                           return; // no ALSA here: SDL cannot load it either
                       using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
                       using SetHandler = int (*)(Handler);
                       if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
                           set(&KeepAlsaMessage);
                   });
}

class SdlAudio : public Audio
{
  public:
    ~SdlAudio() override { Free(); }

    bool Init(int device, int frequency) override
    {
        if (m_pMixer || frequency <= 0)
            return false;
        if (device == audio::kDefaultDevice)
        {
            QuietAlsa();
            m_sSilenceReason.clear();
            if (!OpenDevice(nullptr, frequency))
            {
                m_sSilenceReason = std::string("no sound device could be opened (") + SDL_GetError() + ")";
                return false;
            }
            if (SilentDriver())
                m_sSilenceReason = "SDL_AUDIODRIVER asks for SDL's silent \"dummy\" driver";
        }
        else if (device == audio::kNoSoundDevice)
        {
            if (m_sSilenceReason.empty())
                m_sSilenceReason = "the silent device was asked for";
            if (!OpenDevice("dummy", frequency))
                m_bPaced = true; // no SDL at all: our own clock pulls the mixer
        }
        else
        {
            return false;
        }
        m_pMixer = std::make_unique<AudioMixer>(frequency, m_bPaced || SilentDriver());
        return true;
    }

    bool Start() override
    {
        if (!m_pMixer)
            return false;
        if (m_Device)
            SDL_PauseAudioDevice(m_Device, 0);
        else if (m_bPaced && !m_Pacer.joinable())
        {
            m_bPacerRunning = true;
            m_Pacer = std::thread([this] { Pace(); });
        }
        return true;
    }

    bool Stop() override
    {
        if (!m_pMixer)
            return false;
        if (m_Device)
            SDL_PauseAudioDevice(m_Device, 1);
        StopPacer();
        return true;
    }

    bool Free() override
    {
        if (!m_pMixer)
            return false;
        StopPacer();
        if (m_Device)
            SDL_CloseAudioDevice(m_Device); // waits for the callback to return
        m_Device = 0;
        if (m_bSdlAudio)
            SDL_AudioQuit();
        m_bSdlAudio = false;
        m_bPaced = false;
        m_pMixer.reset();
        m_sSilenceReason.clear();
        std::lock_guard lock(m_PushMutex);
        m_Pushed.clear();
        return true;
    }

    std::string SilenceReason() const override
    {
        return m_pMixer || !m_sSilenceReason.empty() ? m_sSilenceReason : "no sound device is open";
    }

    std::vector<std::string> TakeLibraryMessages() override
    {
        std::lock_guard lock(g_LibraryMutex);
        return std::exchange(g_LibraryMessages, {});
    }

    AudioHandle SampleLoadFile(const std::string& path, int maxPlaybacks) override
    {
        m_sLoadError.clear();
        std::string host;
        PcmData data;
        if (!m_pMixer || !ToHostPath(path, host) || !DecodeAudioFile(host, data, &m_sLoadError))
            return 0;
        return m_pMixer->AddSample(std::make_shared<const PcmData>(std::move(data)), maxPlaybacks);
    }

    AudioHandle SampleLoadMemory(const void* bytes, std::size_t size, int maxPlaybacks) override
    {
        m_sLoadError.clear();
        PcmData data;
        if (!m_pMixer || !DecodeAudioMemory(bytes, size, data, &m_sLoadError))
            return 0;
        return m_pMixer->AddSample(std::make_shared<const PcmData>(std::move(data)), maxPlaybacks);
    }

    std::string LoadError() const override { return m_sLoadError; }

    bool SampleFree(AudioHandle sample) override { return m_pMixer && m_pMixer->FreeSample(sample); }
    AudioHandle SampleGetChannel(AudioHandle sample) override
    {
        return m_pMixer ? m_pMixer->SampleGetChannel(sample) : 0;
    }
    bool SampleStop(AudioHandle sample) override { return m_pMixer && m_pMixer->SampleStop(sample); }

    AudioHandle StreamCreateFile(const std::string& path, std::uint64_t offset, std::uint64_t length,
                                 bool loop) override
    {
        m_sLoadError.clear();
        std::string host;
        if (!m_pMixer || !ToHostPath(path, host))
            return 0;
        std::unique_ptr<StreamSource> source = OpenAudioStream(host, offset, length, &m_sLoadError);
        return source ? m_pMixer->AddStream(std::move(source), loop) : 0;
    }

    bool StreamFree(AudioHandle stream) override
    {
        {
            std::lock_guard lock(m_PushMutex);
            m_Pushed.erase(stream);
        }
        return m_pMixer && m_pMixer->FreeStream(stream);
    }

    AudioHandle StreamCreatePush(int frequency, int channels) override
    {
        if (!m_pMixer || frequency <= 0 || channels <= 0)
            return 0;
        auto buffer = std::make_shared<AudioPushBuffer>(frequency, channels);
        const AudioHandle stream = m_pMixer->AddStream(AudioPushBuffer::MakeSource(buffer), false);
        if (stream)
        {
            std::lock_guard lock(m_PushMutex);
            m_Pushed[stream] = std::move(buffer);
        }
        return stream;
    }

    bool StreamPutData(AudioHandle stream, const std::int16_t* samples, std::size_t frames) override
    {
        std::shared_ptr<AudioPushBuffer> buffer;
        {
            std::lock_guard lock(m_PushMutex);
            const auto found = m_Pushed.find(stream);
            if (found == m_Pushed.end())
                return false;
            buffer = found->second;
        }
        buffer->Put(samples, frames);
        return true;
    }
    bool ChannelPlay(AudioHandle channel, bool restart) override
    {
        return m_pMixer && m_pMixer->Play(channel, restart);
    }
    bool ChannelStop(AudioHandle channel) override { return m_pMixer && m_pMixer->Stop(channel); }
    int ChannelIsActive(AudioHandle channel) override
    {
        return m_pMixer ? m_pMixer->IsActive(channel) : audio::kStopped;
    }
    bool ChannelSetAttributes(AudioHandle channel, int frequency, int volume, int pan) override
    {
        return m_pMixer && m_pMixer->SetAttributes(channel, frequency, volume, pan);
    }
    bool ChannelGetAttributes(AudioHandle channel, int* frequency, int* volume, int* pan) override
    {
        return m_pMixer && m_pMixer->GetAttributes(channel, frequency, volume, pan);
    }

  private:
    bool OpenDevice(const char* driver, int frequency)
    {
        if (SDL_AudioInit(driver) != 0)
            return false;
        m_bSdlAudio = true;
        SDL_AudioSpec want{};
        SDL_AudioSpec have{};
        want.freq = frequency;
        want.format = AUDIO_F32SYS;
        want.channels = 2;
        want.samples = SilentDriver() ? kSilentBlockFrames : kBlockFrames;
        want.callback = &SdlAudio::Callback;
        want.userdata = this;
        // No changes allowed: SDL converts our float stereo to whatever the device takes.
        m_Device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (m_Device == 0)
        {
            SDL_AudioQuit();
            m_bSdlAudio = false;
            return false;
        }
        return true;
    }

    // Whether SDL's audio runs on its silent "dummy" driver.
    static bool SilentDriver()
    {
        const char* driver = SDL_GetCurrentAudioDriver();
        return driver && SDL_strcmp(driver, "dummy") == 0;
    }

    static void Callback(void* user, Uint8* stream, int length)
    {
        SdlAudio* self = static_cast<SdlAudio*>(user);
        self->m_pMixer->Mix(reinterpret_cast<float*>(stream), std::size_t(length) / (2 * sizeof(float)));
    }

    void Pace()
    {
        std::vector<float> block(2 * kSilentBlockFrames);
        const auto period =
            std::chrono::microseconds(1'000'000LL * kSilentBlockFrames / m_pMixer->OutputRate());
        auto next = std::chrono::steady_clock::now();
        while (m_bPacerRunning)
        {
            m_pMixer->Mix(block.data(), kSilentBlockFrames);
            next += period;
            std::this_thread::sleep_until(next);
        }
    }

    void StopPacer()
    {
        m_bPacerRunning = false;
        if (m_Pacer.joinable())
            m_Pacer.join();
    }

    std::unique_ptr<AudioMixer> m_pMixer; // set between Init and Free
    std::string m_sSilenceReason;         // SilenceReason, from the last Inits
    std::string m_sLoadError;             // LoadError, from the last load
    std::mutex m_PushMutex; // the pushed streams are fed from other threads
    std::unordered_map<AudioHandle, std::shared_ptr<AudioPushBuffer>> m_Pushed;
    SDL_AudioDeviceID m_Device = 0;
    bool m_bSdlAudio = false;
    bool m_bPaced = false;
    std::thread m_Pacer;
    std::atomic<bool> m_bPacerRunning{false};
};

std::unique_ptr<Audio>& TheAudio()
{
    static std::unique_ptr<Audio> audio;
    return audio;
}

} // namespace

std::unique_ptr<Audio> CreateSdlAudio()
{
    return std::make_unique<SdlAudio>();
}

Audio* GetAudio()
{
    std::unique_ptr<Audio>& audio = TheAudio();
    if (!audio)
        audio = CreateSdlAudio();
    return audio.get();
}

void SetAudio(std::unique_ptr<Audio> audio)
{
    TheAudio() = audio ? std::move(audio) : CreateSdlAudio();
}

} // namespace plat
