#include "platform/audio_push_buffer.h"

#include <algorithm>

namespace plat
{
namespace
{

class PushSource : public StreamSource
{
  public:
    explicit PushSource(std::shared_ptr<AudioPushBuffer> buffer) : m_pBuffer(std::move(buffer)) {}
    int Rate() const override { return m_pBuffer->Rate(); }
    std::size_t Read(float* out, std::size_t count) override { return m_pBuffer->Read(out, count); }
    bool Rewind() override { return false; } // what was played is gone

  private:
    std::shared_ptr<AudioPushBuffer> m_pBuffer;
};

} // namespace

AudioPushBuffer::AudioPushBuffer(int rate, int channels)
    : m_Rate(rate > 0 ? rate : 44100), m_Channels(std::max(channels, 1))
{
}

void AudioPushBuffer::Put(const std::int16_t* samples, std::size_t frames)
{
    if (!samples || frames == 0)
    {
        End();
        return;
    }
    std::lock_guard lock(m_Mutex);
    for (std::size_t i = 0; i < frames; ++i)
    {
        const std::int16_t* frame = samples + i * static_cast<std::size_t>(m_Channels);
        const float left = static_cast<float>(frame[0]) / 32768.0f;
        const float right = m_Channels > 1 ? static_cast<float>(frame[1]) / 32768.0f : left;
        m_Frames.push_back(left);
        m_Frames.push_back(right);
    }
}

void AudioPushBuffer::End()
{
    std::lock_guard lock(m_Mutex);
    m_bEnded = true;
}

std::size_t AudioPushBuffer::Read(float* out, std::size_t count)
{
    std::lock_guard lock(m_Mutex);
    const std::size_t have = std::min(count, m_Frames.size() / 2);
    std::copy_n(m_Frames.begin(), have * 2, out);
    m_Frames.erase(m_Frames.begin(), m_Frames.begin() + static_cast<std::ptrdiff_t>(have * 2));
    if (have == count || m_bEnded)
        return have;
    std::fill(out + have * 2, out + count * 2, 0.0f);
    return count;
}

std::size_t AudioPushBuffer::Pending() const
{
    std::lock_guard lock(m_Mutex);
    return m_Frames.size() / 2;
}

std::unique_ptr<StreamSource> AudioPushBuffer::MakeSource(std::shared_ptr<AudioPushBuffer> buffer)
{
    return std::make_unique<PushSource>(std::move(buffer));
}

} // namespace plat
