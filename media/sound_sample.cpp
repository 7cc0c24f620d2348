#include "media/sound_sample.h"

#include "media/music_manager.h"
#include "platform/audio.h"

CSoundSample::~CSoundSample()
{
    if (m_hSample)
        plat::GetAudio()->SampleFree(m_hSample);
}

CSoundChannel CSoundSample::PlayNewChannel()
{
    CSoundChannel channel(plat::GetAudio()->SampleGetChannel(m_hSample));
    channel.SetVolume(CMusicManager::GetEffectiveSoundVolume());
    channel.Play(false);
    return channel;
}

void CSoundSample::Stop()
{
    plat::GetAudio()->SampleStop(m_hSample);
}
