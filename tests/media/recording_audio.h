// A sound library for tests: it decodes nothing and plays nothing, but keeps every sample,
// channel and stream it hands out with its state, the history of every volume given to a
// channel, so tests can read a music fade tick by tick, and the count of frames pushed into each
// pushed stream. A sample loads from any existing file whose content is not "bad", or from
// memory; a stream opens on any existing file.
#pragma once

#include "platform/audio.h"
#include "platform/host_paths.h"

#include <cstdio>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

class RecordingAudio : public plat::Audio
{
  public:
    struct tChannel
    {
        bool stream = false;
        plat::AudioHandle sample = 0; // a sample's channel
        std::string path;             // a stream's file...
        std::uint64_t offset = 0, length = 0;
        bool loop = false;
        bool playing = false;
        int plays = 0;            // ChannelPlay calls
        std::vector<int> volumes; // every volume set, in order
    };
    struct tSample
    {
        std::string source; // "file:<path>" or "memory:<bytes>"
        int maxPlaybacks = 0;
    };

    bool Init(int device, int) override
    {
        calls.push_back(device == plat::audio::kDefaultDevice ? "Init default" : "Init silent");
        if (inited || (device == plat::audio::kDefaultDevice && !hasDevice))
            return false;
        inited = true;
        return true;
    }
    std::string SilenceReason() const override { return silenceReason; }
    std::vector<std::string> TakeLibraryMessages() override { return std::exchange(libraryMessages, {}); }
    bool Start() override { return Call("Start"); }
    bool Stop() override { return Call("Stop"); }
    bool Free() override
    {
        Call("Free");
        const bool was = inited;
        inited = false;
        channels.clear();
        samples.clear();
        return was;
    }

    plat::AudioHandle SampleLoadFile(const std::string& path, int maxPlaybacks) override
    {
        const std::string content = ReadHostFile(path);
        if (!inited || content.empty() || content == "bad")
            return 0;
        return AddSample("file:" + path, maxPlaybacks);
    }
    plat::AudioHandle SampleLoadMemory(const void* data, std::size_t size, int maxPlaybacks) override
    {
        if (!inited)
            return 0;
        return AddSample("memory:" + std::string(static_cast<const char*>(data), size), maxPlaybacks);
    }
    bool SampleFree(plat::AudioHandle sample) override { return samples.erase(sample) > 0; }
    plat::AudioHandle SampleGetChannel(plat::AudioHandle sample) override
    {
        if (!samples.count(sample))
            return 0;
        tChannel channel;
        channel.sample = sample;
        channels[next] = channel;
        return next++;
    }
    bool SampleStop(plat::AudioHandle sample) override
    {
        for (auto& [handle, channel] : channels)
            if (channel.sample == sample)
                channel.playing = false;
        return samples.count(sample) > 0;
    }

    plat::AudioHandle StreamCreateFile(const std::string& path, std::uint64_t offset, std::uint64_t length,
                                       bool loop) override
    {
        if (!inited || ReadHostFile(path).empty())
            return 0;
        tChannel channel;
        channel.stream = true;
        channel.path = path;
        channel.offset = offset;
        channel.length = length;
        channel.loop = loop;
        channels[next] = channel;
        calls.push_back("StreamCreate " + std::to_string(next));
        return next++;
    }
    // A pushed stream (a video's sound) is a stream channel with no file; what its producer
    // hands in is counted under a lock (it comes from the producer's thread).
    plat::AudioHandle StreamCreatePush(int frequency, int channelCount) override
    {
        if (!inited)
            return 0;
        std::lock_guard lock(pushMutex);
        tChannel channel;
        channel.stream = true;
        channels[next] = channel;
        pushed[next] = tPushed{frequency, channelCount};
        return next++;
    }
    bool StreamPutData(plat::AudioHandle stream, const std::int16_t* data, std::size_t frames) override
    {
        std::lock_guard lock(pushMutex);
        auto it = pushed.find(stream);
        if (it == pushed.end())
            return false;
        if (!data && frames == 0)
            it->second.ended = true;
        else
            it->second.frames += frames;
        return true;
    }
    bool StreamFree(plat::AudioHandle stream) override
    {
        calls.push_back("StreamFree " + std::to_string(stream));
        return channels.erase(stream) > 0;
    }

    bool ChannelPlay(plat::AudioHandle handle, bool) override
    {
        tChannel* channel = Find(handle);
        if (!channel)
            return false;
        channel->playing = true;
        ++channel->plays;
        return true;
    }
    bool ChannelStop(plat::AudioHandle handle) override
    {
        tChannel* channel = Find(handle);
        if (channel)
            channel->playing = false;
        return channel != nullptr;
    }
    int ChannelIsActive(plat::AudioHandle handle) override
    {
        tChannel* channel = Find(handle);
        return channel && channel->playing ? plat::audio::kPlaying : plat::audio::kStopped;
    }
    bool ChannelSetAttributes(plat::AudioHandle handle, int, int volume, int pan) override
    {
        tChannel* channel = Find(handle);
        if (!channel || pan != plat::audio::kKeepPan)
            return false;
        channel->volumes.push_back(volume);
        return true;
    }
    bool ChannelGetAttributes(plat::AudioHandle handle, int*, int*, int*) override
    {
        return Find(handle) != nullptr;
    }

    tChannel* Find(plat::AudioHandle handle)
    {
        auto it = channels.find(handle);
        return it == channels.end() ? nullptr : &it->second;
    }
    // The last volume given to a channel, -1 when it has none or is gone.
    int Volume(plat::AudioHandle handle)
    {
        tChannel* channel = Find(handle);
        return channel && !channel->volumes.empty() ? channel->volumes.back() : -1;
    }

    struct tPushed
    {
        int frequency = 0, channels = 0;
        std::size_t frames = 0; // handed in so far
        bool ended = false;     // told that no more will come
    };

    bool hasDevice = true; // false: the default device cannot be opened
    std::string silenceReason;                // what SilenceReason answers
    std::vector<std::string> libraryMessages; // what the next TakeLibraryMessages hands out
    bool inited = false;
    plat::AudioHandle next = 1;
    std::map<plat::AudioHandle, tChannel> channels; // sample channels and streams
    std::map<plat::AudioHandle, tSample> samples;
    std::mutex pushMutex;
    std::map<plat::AudioHandle, tPushed> pushed; // pushed streams, kept after they are freed
    std::vector<std::string> calls; // Init, Start, Stop, Free and the stream calls, in order

  private:
    bool Call(const char* name)
    {
        calls.push_back(name);
        return inited;
    }
    plat::AudioHandle AddSample(const std::string& source, int maxPlaybacks)
    {
        samples[next] = tSample{source, maxPlaybacks};
        return next++;
    }
    static std::string ReadHostFile(const std::string& path)
    {
        std::string host, content;
        if (!plat::ToHostPath(path, host))
            return content;
        if (std::FILE* f = std::fopen(host.c_str(), "rb"))
        {
            char buffer[256];
            for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;)
                content.append(buffer, n);
            std::fclose(f);
        }
        return content;
    }
};
