#include "media/sound_channel.h"

#include "platform/audio.h"

bool CSoundChannel::Play(bool restart)
{
    return plat::GetAudio()->ChannelPlay(m_hChannel, restart);
}

bool CSoundChannel::Stop()
{
    return plat::GetAudio()->ChannelStop(m_hChannel);
}

bool CSoundChannel::IsPlaying() const
{
    return plat::GetAudio()->ChannelIsActive(m_hChannel) == plat::audio::kPlaying;
}

bool CSoundChannel::SetVolume(int volume)
{
    return plat::GetAudio()->ChannelSetAttributes(m_hChannel, plat::audio::kKeepFrequency, volume,
                                                  plat::audio::kKeepPan);
}

bool CSoundChannel::IsValid() const
{
    return plat::GetAudio()->ChannelGetAttributes(m_hChannel, nullptr, nullptr, nullptr);
}
