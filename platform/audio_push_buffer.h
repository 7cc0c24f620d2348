// The sound of a pushed stream: 16-bit samples handed in by a producer thread (a video's
// decoder) as they come, read out as stereo float frames by the mixer. While it waits for more
// it gives silence, so a late producer is heard as a gap, not as the end; it ends once the
// producer said so and everything handed in has been read.
#pragma once

#include "platform/audio_mixer.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>

namespace plat
{

class AudioPushBuffer
{
  public:
    AudioPushBuffer(int rate, int channels);

    int Rate() const { return m_Rate; }
    // Appends `frames` interleaved frames of the buffer's channel count (mono is doubled, only
    // the first two of more channels are kept). No samples (or none left to come): End.
    void Put(const std::int16_t* samples, std::size_t frames);
    void End();
    // Up to `count` stereo frames into `out`: what there is, then silence while more may come;
    // 0 once ended and empty.
    std::size_t Read(float* out, std::size_t count);
    // Frames handed in and not read yet.
    std::size_t Pending() const;

    // A stream source reading this buffer (the mixer owns it, the producer keeps the buffer).
    static std::unique_ptr<StreamSource> MakeSource(std::shared_ptr<AudioPushBuffer> buffer);

  private:
    const int m_Rate;
    const int m_Channels;
    mutable std::mutex m_Mutex;
    std::deque<float> m_Frames; // 2 floats a frame
    bool m_bEnded = false;
};

} // namespace plat
