#include "media/music_manager.h"

#include "app/global_options.h"
#include "core/debug_log.h"
#include "core/file_functions.h"
#include "core/group_file.h"
#include "core/media_files.h"
#include "core/messages_broker.h"
#include "core/split_string.h"
#include "core/xml.h"
#include "core/xml_cache.h"
#include "platform/ascii.h"
#include "platform/audio.h"

#include <cmath>
#include <cstdio>
#include <string>

CMusicManager* g_pMusicManager = nullptr;

CMusicManager* GetMusicManager()
{
    if (!g_pMusicManager)
        g_pMusicManager = new CMusicManager;
    return g_pMusicManager;
}

namespace
{

bool IsMuted(const enGlobalOptions* options)
{
    return options && (options->bMute || options->bMuteWhileInactive);
}

// The least the game reads from the sound list: one sound with its name and file. A list that
// names none would drop every sound.
std::string NamesNoSound(const enXml& list)
{
    const CNameAtom soundTag("Sound"), nameKey("Name"), fileNameKey("FileName");
    if (list.m_Name.Matches(CNameAtom("AllSounds")))
        for (const enXml* child = list.GetFirstChild(); child; child = child->GetNextSibling())
        {
            std::string name, fileName;
            if (child->m_Name.Matches(soundTag) && child->GetStringAttribute(nameKey, name) &&
                child->GetStringAttribute(fileNameKey, fileName))
                return {};
        }
    return "it names no sound";
}

} // namespace

int CMusicManager::GetEffectiveMusicVolume()
{
    const enGlobalOptions* options = enGlobalOptions::Instance();
    return IsMuted(options) ? 0 : (options ? options->iMusicVolume : 100);
}

int CMusicManager::GetEffectiveSoundVolume()
{
    const enGlobalOptions* options = enGlobalOptions::Instance();
    return IsMuted(options) ? 0 : (options ? options->iSoundVolume : 100);
}

CMusicManager::CMusicManager()
{
    LoadAllSounds();
}

CMusicManager::~CMusicManager()
{
    StopMusic(false);
    plat::Audio* audio = plat::GetAudio();
    audio->Stop();
    audio->Free(); // releases every sample and channel
    m_Sounds.clear();
}

void CMusicManager::Init(plat::Window*)
{
    plat::Audio* audio = plat::GetAudio();
    const bool opened = audio->Init(plat::audio::kDefaultDevice, kOutputFrequency);
    if (!opened)
        audio->Init(plat::audio::kNoSoundDevice, kOutputFrequency); // later calls still find a library
    // What the library said while the device was looked for explains the line below: with the
    // warnings. Later it speaks of trouble while it plays: with the errors.
    LogLibraryMessages(2);
    const std::string why = audio->SilenceReason();
    if (!why.empty())
    {
        // A player without sound learns why once; a silence asked for is only noted.
        CDebugLog::Instance()->Print(1, "Sound is off: %s. The game runs silent.", why.c_str());
        if (!opened)
            std::fprintf(stderr, "zephon: sound is off: %s. The game runs silent.\n", why.c_str());
    }
    audio->Start();
}

void CMusicManager::LogLibraryMessages(int level)
{
    for (const std::string& message : plat::GetAudio()->TakeLibraryMessages())
        CDebugLog::Instance()->Print(level, "Sound library: %s", message.c_str());
}

void CMusicManager::LoadAllSounds()
{
    CXmlCache::tAsk ask;
    ask.m_Least = NamesNoSound;
    const enXml* list = CXmlCache::Instance()->Load(GetExeFolder() + "Sound\\AllSounds.xml", ask);
    if (!list)
        return; // the cache has said why
    const enXml& root = *list;
    CDebugLog* log = CDebugLog::Instance();
    if (!root.m_Name.Matches(CNameAtom("AllSounds")))
    {
        log->Print(1, "Warning: AllSounds.xml was not loaded -- root must be named\"AllSounds\".");
        return;
    }
    const CNameAtom soundTag("Sound");
    const CNameAtom nameKey("Name");
    const CNameAtom fileNameKey("FileName");
    for (const enXml* child = root.GetFirstChild(); child; child = child->GetNextSibling())
    {
        if (!child->m_Name.Matches(soundTag))
        {
            log->Print(1, "Warning: AllSounds.xml\\AllSounds contains wrong tag: \"%s\".",
                       child->m_Name.c_str());
            continue;
        }
        tSoundEntry entry;
        if (!child->GetStringAttribute(nameKey, entry.Name))
        {
            log->Print(1, "Warning: AllSounds.xml\\AllSounds\\Sound has no \"Name\" attribute.");
            continue;
        }
        if (!child->GetStringAttribute(fileNameKey, entry.FileName))
        {
            log->Print(1, "Warning: AllSounds.xml\\AllSounds\\Sound has no \"FileName\" attribute.");
            continue;
        }
        bool duplicate = false;
        for (const tSoundEntry& earlier : m_Sounds)
            duplicate = duplicate || plat::EqualsNoCaseAscii(earlier.Name, entry.Name);
        if (duplicate)
        {
            log->Print(
                1, "Warning: AllSounds.xml\\AllSounds\\Sound has duplicated \"Name\" attribute -- skipping "
                   "(using first one).");
            continue;
        }
        m_Sounds.push_back(std::move(entry));
    }
}

CSoundSample* CMusicManager::GetSoundByName(const std::string& name)
{
    if (name.empty())
        return nullptr;
    for (tSoundEntry& entry : m_Sounds)
    {
        if (!plat::EqualsNoCaseAscii(entry.Name, name))
            continue;
        if (!entry.m_pSample)
            entry.m_pSample.reset(LoadSoundSample(entry.FileName)); // a failure is tried again next time
        return entry.m_pSample.get();
    }
    CDebugLog::Instance()->Print(2, "CMusicManager::GetSoundByName: Failed to find sound by name: \"%s\"",
                                 name.c_str());
    return nullptr;
}

CSoundSample* CMusicManager::LoadSoundSample(const std::string& fileName)
{
    plat::Audio* audio = plat::GetAudio();
    const std::string path = GetExeFolder() + "Sound\\" + fileName;
    CDebugLog* log = CDebugLog::Instance();
    // The loose file first, then the pack's copy read whole: one the sound library refuses gives
    // way to the next place, and is said.
    static const tMediaKind kSound{"the sound is not played", false, true};
    std::uint32_t handle = 0;
    const auto decode = [&](const tMediaPlace& place, std::string& why)
    {
        handle = place.m_bPacked ? audio->SampleLoadMemory(place.m_Bytes.data(), place.m_Bytes.size(),
                                                           kMaxSamplePlaybacks)
                                 : audio->SampleLoadFile(path, kMaxSamplePlaybacks);
        if (handle)
            log->Print(3, "Created Sound Sample from %s file: %s", place.m_bPacked ? "grouped" : "generic",
                       path.c_str());
        else
            why = audio->LoadError();
        return handle != 0;
    };
    CMediaFiles::Instance()->Load({path}, kSound, decode);
    if (!handle)
    {
        log->Print(1, "Failed to load Sound Sample from file: %s", path.c_str());
        return nullptr;
    }
    return new CSoundSample(handle);
}

CSoundChannel CMusicManager::PlaySoundByName(const std::string& name)
{
    CSoundSample* sample = GetMusicManager()->GetSoundByName(name);
    return sample ? sample->PlayNewChannel() : CSoundChannel();
}

void CMusicManager::PlaySoundList(const std::vector<std::string>& names)
{
    for (const std::string& name : names)
        if (CSoundSample* sample = GetSoundByName(name))
            sample->PlayNewChannel();
}

void CMusicManager::FreeStream(tMusicSlot& slot)
{
    if (slot.m_hStream)
        plat::GetAudio()->StreamFree(slot.m_hStream);
    slot.m_hStream = 0;
}

bool CMusicManager::StartMusic(const std::string& fileName, int mode)
{
    CDebugLog* log = CDebugLog::Instance();
    if (fileName.empty())
    {
        log->Print(2, "Warning! Tried to creat Music Stream using empty filename. Skipping.");
        return false;
    }
    plat::Audio* audio = plat::GetAudio();
    const std::string path = GetExeFolder() + "Music\\" + fileName;
    // The loose file first, then straight out of the pack file, never read whole: one the sound
    // library refuses gives way to the next place, and is said.
    static const tMediaKind kMusic{"the music is not played", false, false};
    std::uint32_t stream = 0;
    const auto decode = [&](const tMediaPlace& place, std::string& why)
    {
        const std::string& file = place.m_bPacked ? CGroupFile::Instance()->GetFileName() : path;
        stream = audio->StreamCreateFile(file, place.m_Offset, place.m_Size, true);
        if (stream)
            log->Print(3, "Created Music Stream from %s file: %s", place.m_bPacked ? "grouped" : "generic",
                       path.c_str());
        else
            why = audio->LoadError();
        return stream != 0;
    };
    CMediaFiles::Instance()->Load({path}, kMusic, decode);
    if (!stream)
    {
        log->Print(2, "Failed to create music stream by file %s", path.c_str());
        return false;
    }
    audio->ChannelSetAttributes(stream, plat::audio::kNativeFrequency, 0, plat::audio::kKeepPan);

    if (m_Slots[1].m_hStream)
    {
        // A switch still running ends at once: the old music goes, the incoming one is current.
        FreeStream(m_Slots[0]);
        m_Slots[0] = m_Slots[1];
        m_Slots[1] = tMusicSlot();
    }
    const bool current = m_Slots[0].m_hStream != 0;
    const float volume = float(GetEffectiveMusicVolume());

    if (mode == SM_Instant)
    {
        FreeStream(m_Slots[0]);
        m_Slots[0] = tMusicSlot{stream, volume, volume, 0.0f, false, false};
        audio->ChannelPlay(stream, true); // its volume reaches it at the next Update
        return true;
    }
    const bool crossFade = mode == SM_CrossFade;
    tMusicSlot& incoming = current ? m_Slots[1] : m_Slots[0];
    incoming = tMusicSlot{stream, 0.0f, volume, kFadeStep, false, !crossFade};
    if (!current || crossFade)
        audio->ChannelPlay(stream, true);
    if (current)
    {
        m_Slots[0].m_fTargetVolume = 0.0f;
        m_Slots[0].m_fStep = -kFadeStep;
        m_Slots[0].m_bFreeWhenFaded = true;
    }
    return true;
}

void CMusicManager::StopMusic(bool fadeOut)
{
    FreeStream(m_Slots[1]);
    m_Slots[1] = tMusicSlot();
    if (!fadeOut)
    {
        FreeStream(m_Slots[0]);
        m_Slots[0] = tMusicSlot();
        return;
    }
    if (m_Slots[0].m_hStream)
    {
        m_Slots[0].m_fTargetVolume = 0.0f;
        m_Slots[0].m_fStep = -kFadeStep;
        m_Slots[0].m_bFreeWhenFaded = true;
    }
}

void CMusicManager::PromoteQueued()
{
    FreeStream(m_Slots[0]);
    m_Slots[0] = m_Slots[1];
    m_Slots[1] = tMusicSlot();
}

void CMusicManager::SetMusicVolume(float scale)
{
    plat::Audio* audio = plat::GetAudio();
    if (m_Slots[1].m_hStream)
    {
        PromoteQueued();
        m_Slots[0].m_fVolume = m_Slots[0].m_fTargetVolume;
        if (m_Slots[0].m_bPlayWhenPromoted)
            audio->ChannelPlay(m_Slots[0].m_hStream, true);
        UpdateMusicFade(m_Slots[0]);
    }
    if (m_Slots[0].m_hStream)
    {
        m_Slots[0].m_fVolume = scale * float(GetEffectiveMusicVolume());
        audio->ChannelSetAttributes(m_Slots[0].m_hStream, plat::audio::kNativeFrequency,
                                    int(m_Slots[0].m_fVolume), plat::audio::kKeepPan);
    }
}

void CMusicManager::UpdateMusicFade(tMusicSlot& slot)
{
    if (std::fabs(slot.m_fStep) > std::fabs(slot.m_fVolume - slot.m_fTargetVolume))
    {
        slot.m_fVolume = slot.m_fTargetVolume;
        slot.m_fStep = 0.0f;
        if (slot.m_bFreeWhenFaded)
            FreeStream(slot);
    }
    else
    {
        slot.m_fVolume += slot.m_fStep;
    }
    if (slot.m_hStream)
    {
        const int volume = IsMuted(enGlobalOptions::Instance()) ? 0 : int(slot.m_fVolume);
        plat::GetAudio()->ChannelSetAttributes(slot.m_hStream, plat::audio::kNativeFrequency, volume,
                                               plat::audio::kKeepPan);
    }
}

void CMusicManager::Update()
{
    if (m_Slots[0].m_hStream)
    {
        UpdateMusicFade(m_Slots[0]);
        if (!m_Slots[0].m_hStream)
        {
            // The old music has faded out: the incoming one becomes current.
            m_Slots[0] = m_Slots[1];
            m_Slots[1] = tMusicSlot();
            if (m_Slots[0].m_hStream && m_Slots[0].m_bPlayWhenPromoted)
                plat::GetAudio()->ChannelPlay(m_Slots[0].m_hStream, true);
            UpdateMusicFade(m_Slots[0]);
        }
        else if (!m_Slots[1].m_bPlayWhenPromoted)
        {
            UpdateMusicFade(m_Slots[1]); // a queued stream neither plays nor fades while it waits
        }
    }
    HandleMessages();
    LogLibraryMessages(1);
}

void CMusicManager::HandleMessages()
{
    CDebugLog* log = CDebugLog::Instance();
    for (const CMessagesBroker::tMessage& message : CMessagesBroker::Instance()->m_CurrentMessages)
    {
        if (message.m_Type == MT_MusicStop)
        {
            StopMusic(false);
            continue;
        }
        if (message.m_Type != MT_MusicStart)
            continue;
        std::vector<std::string> pieces;
        SplitString(message.m_Argument, ",;", pieces);
        if (pieces.size() != 2)
        {
            log->Print(2, "MusicStart message takes two arguments only: path and switch type. Got %i.",
                       int(pieces.size()));
            continue;
        }
        static const char* const kModes[] = {"Instant", "ThroughSilence", "CrossFade"};
        int mode = -1;
        for (int m = 0; m < 3; ++m)
            if (plat::EqualsNoCaseAscii(pieces[1], kModes[m]))
                mode = m;
        if (mode < 0)
        {
            log->Print(2,
                       "Unknown MusicStart message argument \"%s\". You can use Instant, ThroughSilence or "
                       "CrossFade only.",
                       pieces[1].c_str());
            continue;
        }
        StartMusic(pieces[0], mode);
    }
}
