#include "media/ai_play_sound.h"

#include "core/split_string.h"
#include "core/xml.h"
#include "entities/entity.h"
#include "media/music_manager.h"
#include "platform/random.h"

#include <cstdint>

CAIPlaySound::CAIPlaySound(const enXml* element)
{
    if (!element)
        return;
    std::string names;
    if (element->GetStringValue(CNameAtom("sSoundsNames"), names))
        SplitString(names, ",;", m_SoundsNames);
    element->GetIntValue(CNameAtom("iDelay"), m_iDelay);
    element->GetBoolValue(CNameAtom("bRandomChoice"), m_bRandomChoice);
    element->GetBoolValue(CNameAtom("bWaitForPrevFinish"), m_bWaitForPrevFinish);
    element->GetBoolValue(CNameAtom("bLoop"), m_bLoop);
    element->GetBoolValue(CNameAtom("bDieOnFinish"), m_bDieOnFinish);
}

CAIPlaySound::~CAIPlaySound() = default;

void CAIPlaySound::Tick()
{
    if (!m_bLoop && m_uPlayedCount >= m_SoundsNames.size())
    {
        // The list is done; the counter stands still from here on.
        if (m_bDieOnFinish && m_pOwner)
            m_pOwner->Kill();
        return;
    }

    if (m_iDelay == 0 && !m_bWaitForPrevFinish)
    {
        GetMusicManager()->PlaySoundList(m_SoundsNames);
        m_uPlayedCount += static_cast<unsigned int>(m_SoundsNames.size());
    }
    else if (m_bFirstTick)
    {
        PlayNext(); // the first effect starts at once, whatever the delay
    }
    else if (m_bWaitForPrevFinish)
    {
        // A finished channel stays valid until its sample's slot is reused: seeing it stopped
        // starts the wait for the next effect.
        if (m_Channel.IsValid() && !m_Channel.IsPlaying())
        {
            m_iTickCounter = 0;
            m_Channel = CSoundChannel();
        }
        if (!m_Channel.IsValid() && m_iTickCounter >= m_iDelay)
            PlayNext(); // the counter runs on, so the next wait counts from this effect's end
    }
    else if (m_iTickCounter >= m_iDelay)
    {
        PlayNext();
        m_iTickCounter = 0;
    }

    m_bFirstTick = false;
    ++m_iTickCounter;
}

void CAIPlaySound::PlayNext()
{
    const std::uint64_t count = m_SoundsNames.size();
    const unsigned int played = m_uPlayedCount++; // counted whether anything plays or not
    if (count == 0)
        return; // an empty list (looping or not) plays nothing
    std::uint64_t index = played % count;
    if (m_bRandomChoice)
    {
        index = count * static_cast<std::uint64_t>(plat::Random()) / plat::kRandomMax;
        if (index >= count)
            index = 0; // only the generator's highest value lands here
    }
    if (CSoundSample* sample = GetMusicManager()->GetSoundByName(m_SoundsNames[index]))
        m_Channel = sample->PlayNewChannel();
}
