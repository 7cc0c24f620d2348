// One channel of the sound library as a value: a handle (0 for none) that copies share. It frees
// nothing, since channels belong to their sample. Every operation answers whether the library
// call succeeded, so a channel of 0, or one whose sample is gone, answers false throughout.
#pragma once

#include <cstdint>

class CSoundChannel
{
  public:
    CSoundChannel() = default;
    explicit CSoundChannel(std::uint32_t handle) : m_hChannel(handle) {}

    // Plays on (or from the beginning with `restart`).
    bool Play(bool restart);
    bool Stop();
    bool IsPlaying() const;
    // Volume 0..100; frequency and pan stay as they are.
    bool SetVolume(int volume);
    // Whether the channel still exists.
    bool IsValid() const;

    std::uint32_t GetHandle() const { return m_hChannel; }

  private:
    std::uint32_t m_hChannel = 0;
};
