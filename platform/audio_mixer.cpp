#include "platform/audio_mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace plat
{

namespace
{

constexpr int kMinFrequency = 100;
constexpr int kMaxFrequency = 400000;
// Source frames a stream reads at a time (0.37 s at 44.1 kHz): a decoder brings its tables into
// the cache once for that much sound, not once for every block the device asks for.
constexpr std::size_t kReadChunk = 16384;

} // namespace

AudioMixer::AudioMixer(int outputRate, bool silent)
    : m_OutputRate(outputRate > 0 ? outputRate : 44100), m_bSilent(silent)
{
}

AudioMixer::~AudioMixer() = default;

AudioHandle AudioMixer::NewHandle()
{
    // 32 bits of handles last for far longer than any run: a handle is never given out twice.
    AudioHandle handle = m_NextHandle++;
    if (m_NextHandle == 0)
        m_NextHandle = 1;
    return handle;
}

AudioHandle AudioMixer::AddSample(std::shared_ptr<const PcmData> data, int maxPlaybacks)
{
    if (!data || data->rate <= 0 || maxPlaybacks < 1)
        return 0;
    std::lock_guard<std::mutex> lock(m_Mutex);
    const AudioHandle handle = NewHandle();
    Sample& sample = m_Samples[handle];
    sample.data = std::move(data);
    sample.slots.resize(std::size_t(std::min(maxPlaybacks, 65535)));
    return handle;
}

bool AudioMixer::FreeSample(AudioHandle handle)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    auto it = m_Samples.find(handle);
    if (it == m_Samples.end())
        return false;
    for (const SampleVoice& slot : it->second.slots)
        if (slot.handle)
            m_ChannelSample.erase(slot.handle);
    m_Samples.erase(it);
    return true;
}

AudioHandle AudioMixer::SampleGetChannel(AudioHandle handle)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    auto it = m_Samples.find(handle);
    if (it == m_Samples.end())
        return 0;
    Sample& sample = it->second;
    SampleVoice* chosen = nullptr;
    for (SampleVoice& slot : sample.slots)
    {
        if (slot.handle == 0)
        {
            chosen = &slot;
            break;
        }
        if (!slot.playing && (!chosen || slot.handle < chosen->handle))
            chosen = &slot;
    }
    if (!chosen)
        return 0; // every channel plays
    if (chosen->handle)
        m_ChannelSample.erase(chosen->handle);
    *chosen = SampleVoice();
    chosen->handle = NewHandle();
    chosen->sample = handle;
    chosen->frequency = sample.data->rate;
    m_ChannelSample[chosen->handle] = handle;
    return chosen->handle;
}

bool AudioMixer::SampleStop(AudioHandle handle)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    auto it = m_Samples.find(handle);
    if (it == m_Samples.end())
        return false;
    for (SampleVoice& slot : it->second.slots)
        slot.playing = false;
    return true;
}

AudioHandle AudioMixer::AddStream(std::unique_ptr<StreamSource> source, bool loop)
{
    if (!source || source->Rate() <= 0)
        return 0;
    auto stream = std::make_shared<Stream>();
    stream->nativeRate = source->Rate();
    stream->frequency = stream->nativeRate;
    stream->length = source->Frames();
    stream->source = std::move(source);
    stream->loop = loop;
    std::lock_guard<std::mutex> lock(m_Mutex);
    const AudioHandle handle = NewHandle();
    m_Streams[handle] = std::move(stream);
    return handle;
}

bool AudioMixer::FreeStream(AudioHandle handle)
{
    std::shared_ptr<Stream> dropped; // released after the lock, when the mixer no longer holds it
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        auto it = m_Streams.find(handle);
        if (it == m_Streams.end())
            return false;
        dropped = std::move(it->second);
        m_Streams.erase(it);
    }
    return true;
}

AudioMixer::Voice* AudioMixer::FindVoice(AudioHandle channel, SampleVoice** sampleVoice, Stream** stream)
{
    *sampleVoice = nullptr;
    *stream = nullptr;
    if (channel == 0)
        return nullptr;
    if (auto s = m_Streams.find(channel); s != m_Streams.end())
        return *stream = s->second.get();
    auto c = m_ChannelSample.find(channel);
    if (c == m_ChannelSample.end())
        return nullptr;
    auto it = m_Samples.find(c->second);
    if (it == m_Samples.end())
        return nullptr;
    for (SampleVoice& slot : it->second.slots)
        if (slot.handle == channel)
            return *sampleVoice = &slot;
    return nullptr;
}

bool AudioMixer::Play(AudioHandle channel, bool restart)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    SampleVoice* sampleVoice;
    Stream* stream;
    Voice* voice = FindVoice(channel, &sampleVoice, &stream);
    if (!voice)
        return false;
    if (sampleVoice)
    {
        const PcmData& data = *m_Samples[sampleVoice->sample].data;
        if (restart || sampleVoice->position >= double(data.FrameCount()))
            sampleVoice->position = 0.0;
    }
    else if (restart || stream->atEnd)
    {
        stream->rewindPending = true;
        stream->atEnd = false;
    }
    voice->playing = true;
    return true;
}

bool AudioMixer::Stop(AudioHandle channel)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    SampleVoice* sampleVoice;
    Stream* stream;
    Voice* voice = FindVoice(channel, &sampleVoice, &stream);
    if (!voice)
        return false;
    voice->playing = false;
    return true;
}

int AudioMixer::IsActive(AudioHandle channel)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    SampleVoice* sampleVoice;
    Stream* stream;
    Voice* voice = FindVoice(channel, &sampleVoice, &stream);
    return voice && voice->playing ? audio::kPlaying : audio::kStopped;
}

bool AudioMixer::SetAttributes(AudioHandle channel, int frequency, int volume, int pan)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    SampleVoice* sampleVoice;
    Stream* stream;
    Voice* voice = FindVoice(channel, &sampleVoice, &stream);
    if (!voice)
        return false;
    if (frequency == audio::kNativeFrequency)
        voice->frequency = sampleVoice ? m_Samples[sampleVoice->sample].data->rate : stream->nativeRate;
    else if (frequency != audio::kKeepFrequency)
        voice->frequency = std::clamp(frequency, kMinFrequency, kMaxFrequency);
    if (volume != audio::kKeepVolume)
        voice->volume = std::clamp(volume, 0, 100);
    if (pan != audio::kKeepPan)
        voice->pan = std::clamp(pan, -100, 100);
    return true;
}

bool AudioMixer::GetAttributes(AudioHandle channel, int* frequency, int* volume, int* pan)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    SampleVoice* sampleVoice;
    Stream* stream;
    Voice* voice = FindVoice(channel, &sampleVoice, &stream);
    if (!voice)
        return false;
    if (frequency)
        *frequency = voice->frequency;
    if (volume)
        *volume = voice->volume;
    if (pan)
        *pan = voice->pan;
    return true;
}

void AudioMixer::Clear()
{
    std::unordered_map<AudioHandle, std::shared_ptr<Stream>> dropped;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Samples.clear();
        m_ChannelSample.clear();
        dropped.swap(m_Streams);
    }
}

void AudioMixer::Gains(const Voice& voice, float& left, float& right)
{
    const float volume = float(voice.volume) / 100.0f;
    left = voice.pan > 0 ? volume * float(100 - voice.pan) / 100.0f : volume;
    right = voice.pan < 0 ? volume * float(100 + voice.pan) / 100.0f : volume;
}

void AudioMixer::MixSampleVoice(SampleVoice& voice, const PcmData& data, float* out, std::size_t frames) const
{
    float left, right;
    Gains(voice, left, right);
    const std::size_t count = data.FrameCount();
    const float* pcm = data.frames.data();
    const double step = double(voice.frequency) / double(m_OutputRate);
    double position = voice.position;
    for (std::size_t f = 0; f < frames; ++f)
    {
        const std::size_t i = std::size_t(position);
        if (i >= count)
        {
            voice.playing = false; // ended: the channel stays valid until its slot is reused
            break;
        }
        const std::size_t next = i + 1 < count ? i + 1 : i;
        const float t = float(position - double(i));
        out[2 * f] += left * (pcm[2 * i] + t * (pcm[2 * next] - pcm[2 * i]));
        out[2 * f + 1] += right * (pcm[2 * i + 1] + t * (pcm[2 * next + 1] - pcm[2 * i + 1]));
        position += step;
    }
    voice.position = position;
}

bool AudioMixer::Stream::Fill()
{
    // Drop the frames behind the read position, then read a chunk after the rest.
    const std::size_t behind = std::min(std::size_t(position), bufferFrames);
    if (behind > 0)
    {
        std::memmove(buffer.data(), buffer.data() + 2 * behind, 2 * (bufferFrames - behind) * sizeof(float));
        bufferFrames -= behind;
        position -= double(behind);
    }
    buffer.resize(2 * (bufferFrames + kReadChunk));
    std::size_t read = source->Read(buffer.data() + 2 * bufferFrames, kReadChunk);
    if (read == 0 && loop && source->Rewind())
        read = source->Read(buffer.data() + 2 * bufferFrames, kReadChunk); // 0 again: an empty source
    bufferFrames += read;
    return read > 0;
}

void AudioMixer::Stream::Decode(std::size_t frames)
{
    if (decodeRewind)
    {
        source->Rewind();
        bufferFrames = 0;
        position = 0.0;
    }
    block.resize(2 * frames);
    blockFrames = 0;
    blockEnded = false;
    // At the output's own rate, from a whole frame, every frame is a source frame: copied in runs.
    const bool copy = decodeStep == 1.0 && position == std::floor(position);
    while (blockFrames < frames)
    {
        const std::size_t i = std::size_t(position);
        if (i + 1 >= bufferFrames)
        {
            if (!Fill())
            {
                blockEnded = true;
                break;
            }
            continue;
        }
        if (copy)
        {
            const std::size_t run = std::min(frames - blockFrames, bufferFrames - 1 - i);
            std::copy_n(buffer.data() + 2 * i, 2 * run, block.data() + 2 * blockFrames);
            blockFrames += run;
            position += double(run);
            continue;
        }
        const float t = float(position - double(i));
        const float* pcm = buffer.data();
        block[2 * blockFrames] = pcm[2 * i] + t * (pcm[2 * i + 2] - pcm[2 * i]);
        block[2 * blockFrames + 1] = pcm[2 * i + 1] + t * (pcm[2 * i + 3] - pcm[2 * i + 1]);
        ++blockFrames;
        position += decodeStep;
    }
}

void AudioMixer::Stream::Count(std::size_t frames)
{
    // The block goes nowhere: only where the stream stands moves on. `position` is the source
    // frame here, as nothing is buffered.
    if (decodeRewind)
        position = 0.0;
    blockFrames = 0;
    blockEnded = false;
    position += double(frames) * decodeStep;
    const double end = double(length);
    if (position >= end)
    {
        if (loop)
            position = std::fmod(position, end);
        else
        {
            position = end;
            blockEnded = true;
        }
    }
}

void AudioMixer::Mix(float* out, std::size_t frames)
{
    std::fill(out, out + 2 * frames, 0.0f);
    std::uint64_t serial;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        serial = ++m_MixSerial;
        for (auto& [handle, stream] : m_Streams)
        {
            if (!stream->playing)
                continue;
            stream->decodeStep = double(stream->frequency) / double(m_OutputRate);
            stream->decodeRewind = stream->rewindPending;
            stream->rewindPending = false;
            m_Decoding.push_back(stream);
        }
    }
    // Streams decode without the lock: the window thread never waits for a decoder.
    for (const std::shared_ptr<Stream>& stream : m_Decoding)
    {
        if (m_bSilent && stream->length > 0)
            stream->Count(frames);
        else
            stream->Decode(frames);
        stream->blockSerial = serial;
    }
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        for (auto& [handle, sample] : m_Samples)
            for (SampleVoice& slot : sample.slots)
                if (slot.playing)
                    MixSampleVoice(slot, *sample.data, out, frames);
        for (auto& [handle, stream] : m_Streams)
        {
            if (!stream->playing || stream->blockSerial != serial)
                continue;
            float left, right;
            Gains(*stream, left, right);
            for (std::size_t f = 0; f < stream->blockFrames; ++f)
            {
                out[2 * f] += left * stream->block[2 * f];
                out[2 * f + 1] += right * stream->block[2 * f + 1];
            }
            if (stream->blockEnded && !stream->rewindPending)
            {
                stream->playing = false;
                stream->atEnd = true;
            }
        }
    }
    m_Decoding.clear(); // a stream freed meanwhile is destroyed here, outside the lock
    for (std::size_t i = 0; i < 2 * frames; ++i)
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

} // namespace plat
