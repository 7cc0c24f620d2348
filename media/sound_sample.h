// One loaded sound effect: a sample of the sound library with up to ten channels playing at once.
// The music manager owns every sample; the sample frees its library handle when deleted.
#pragma once

#include "media/sound_channel.h"

#include <cstdint>

class CSoundSample
{
  public:
    explicit CSoundSample(std::uint32_t handle) : m_hSample(handle) {}
    ~CSoundSample();
    CSoundSample(const CSoundSample&) = delete;
    CSoundSample& operator=(const CSoundSample&) = delete;

    // Starts the sample on a free channel at the sound volume of the options (0 when muted) and
    // returns the channel; its handle is 0 when every channel of the sample is busy.
    CSoundChannel PlayNewChannel();
    void Play() { PlayNewChannel(); }
    // Stops every playing channel of the sample.
    void Stop();

    std::uint32_t GetHandle() const { return m_hSample; }

  private:
    std::uint32_t m_hSample = 0;
};
