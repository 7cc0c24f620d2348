// The process-wide sound service: the registry of named sound effects from
// "\Sound\AllSounds.xml", each loaded on its first use and played on fresh channels at the sound
// volume of the options, and looping music from "\Music\" in two slots that switch from one
// piece to the next instantly, through silence or with a cross-fade. Ticked once per game tick,
// where it moves the music fades on and handles the messages MusicStart and MusicStop.
//
// Slot 0 is the current music, slot 1 the incoming or queued one; slot 1 holds a stream only
// while slot 0 holds one. Volumes are on the sound library's scale 0..100 and are 0 while the
// options mute the sound (their own mute or the one of an inactive window).
#pragma once

#include "media/sound_channel.h"
#include "media/sound_sample.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace plat
{
class Window;
}

class CMusicManager
{
  public:
    // Music switch modes.
    enum eSwitchMode
    {
        SM_Instant = 0,
        SM_ThroughSilence = 1,
        SM_CrossFade = 2,
    };

    static constexpr float kFadeStep = 1.5f;       // volume units per tick
    static constexpr int kMaxSamplePlaybacks = 10; // channels a sample may play on at once
    static constexpr int kOutputFrequency = 44100;

    struct tSoundEntry
    {
        std::string Name;
        std::string FileName;                    // below the "\Sound\" folder
        std::unique_ptr<CSoundSample> m_pSample; // null until first asked for
    };

    struct tMusicSlot
    {
        std::uint32_t m_hStream = 0; // 0: the slot is empty
        float m_fVolume = 100.0f;    // the volume last given to the stream
        float m_fTargetVolume = 100.0f;
        float m_fStep = 0.0f; // volume change per tick, signed; 0: no fade
        bool m_bFreeWhenFaded = false;
        bool m_bPlayWhenPromoted = false; // started when it moves from slot 1 to slot 0
    };

    // Reads the sound registry; the sound library is started by Init.
    CMusicManager();
    // Stops the music, stops and frees the sound library, then frees the sounds.
    ~CMusicManager();
    CMusicManager(const CMusicManager&) = delete;
    CMusicManager& operator=(const CMusicManager&) = delete;

    // Starts the sound library on the default device, or silently when there is none: then one
    // line in the log and on stderr says that sound is off and why (only in the log when the
    // silence was asked for). What the system's sound library said goes to the log.
    void Init(plat::Window* window);

    // The sample of a registered effect (names compared ignoring case), loaded on first request;
    // null when unknown (logged) or when it cannot be loaded (logged, tried again next time).
    CSoundSample* GetSoundByName(const std::string& name);
    // Plays the effect once on a new channel; a channel of 0 when there is no sample.
    static CSoundChannel PlaySoundByName(const std::string& name);
    // Plays every named effect at once, in list order.
    void PlaySoundList(const std::vector<std::string>& names);

    // A looping stream from "\Music\" + fileName (a loose file, else straight out of the pack
    // file) brought in by the switch mode; false when no stream could be made.
    bool StartMusic(const std::string& fileName, int mode);
    // Fades the current music out (and drops a queued one), or cuts both slots at once.
    void StopMusic(bool fadeOut);
    // Ends a running switch at once, then sets the current music to scale x the music volume.
    void SetMusicVolume(float scale);
    // The per-tick step: fades, promotion of slot 1, the music messages, the sound library's
    // messages to the log.
    void Update();
    // What the system's sound library said since the last call, to the log at `level`.
    static void LogLibraryMessages(int level);

    void LoadAllSounds();
    CSoundSample* LoadSoundSample(const std::string& fileName);
    void UpdateMusicFade(tMusicSlot& slot);

    // The options' volumes, 0 while muted; 100 before the options exist.
    static int GetEffectiveMusicVolume();
    static int GetEffectiveSoundVolume();

    std::vector<tSoundEntry> m_Sounds; // in file order
    tMusicSlot m_Slots[2];

  private:
    void HandleMessages();
    // Frees slot 0's stream and moves slot 1 up into it.
    void PromoteQueued();
    static void FreeStream(tMusicSlot& slot);
};

// The instance, created on first use.
CMusicManager* GetMusicManager();
extern CMusicManager* g_pMusicManager;
