#include "tools/sequencer.h"

#include <cmath>
#include <sstream>

namespace
{

struct tStep
{
    enum class eKind
    {
        Rest,
        Hold,
        Sound,
    } m_Kind = eKind::Rest;
    double m_Frequency = 0.0; // 0 = the instrument's own
    double m_Gain = 1.0;
};

constexpr double kSoftHit = 0.6;

bool ParsePattern(const std::string& pattern, std::vector<tStep>& steps, std::string& error)
{
    std::string spaced = pattern;
    for (char& c : spaced)
        if (c == '|')
            c = ' ';
    std::istringstream in(spaced);
    for (std::string token; in >> token;)
    {
        tStep step;
        if (token == ".")
            step.m_Kind = tStep::eKind::Rest;
        else if (token == "-")
            step.m_Kind = tStep::eKind::Hold;
        else if (token == "x" || token == "X")
        {
            step.m_Kind = tStep::eKind::Sound;
            step.m_Gain = token == "x" ? kSoftHit : 1.0;
        }
        else if (CSequencer::NoteFrequency(token, step.m_Frequency))
            step.m_Kind = tStep::eKind::Sound;
        else
        {
            error = "step " + std::to_string(steps.size() + 1) + " \"" + token +
                    "\" is not a note (such as C4 or F#3), x, X, - or .";
            return false;
        }
        steps.push_back(step);
    }
    if (steps.empty())
    {
        error = "the pattern has no steps";
        return false;
    }
    return true;
}

} // namespace

bool CSequencer::NoteFrequency(const std::string& name, double& hz)
{
    static const int semitones[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G from C
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G')
        return false;
    int semitone = semitones[name[0] - 'A'];
    std::size_t i = 1;
    if (name[i] == '#' || name[i] == 'b')
    {
        semitone += name[i] == '#' ? 1 : -1;
        ++i;
    }
    if (i + 1 != name.size() || name[i] < '0' || name[i] > '9')
        return false;
    const int midi = 12 * (name[i] - '0' + 1) + semitone;
    hz = 440.0 * std::exp2((midi - 69) / 12.0);
    return true;
}

std::optional<CSoundBuffer> CSequencer::Render(const tLoopSpec& spec, std::string& error)
{
    const long long totalSteps =
        static_cast<long long>(spec.m_Bars) * spec.m_BeatsPerBar * spec.m_StepsPerBeat;
    if (totalSteps <= 0 || spec.m_Bpm <= 0.0)
    {
        error = "a loop needs at least one bar, beat and step and a positive tempo";
        return std::nullopt;
    }
    const double stepSeconds = 60.0 / (spec.m_Bpm * spec.m_StepsPerBeat);
    const std::size_t frames =
        static_cast<std::size_t>(std::llround(totalSteps * stepSeconds * spec.m_SampleRate));
    CSoundBuffer loop(spec.m_SampleRate, spec.m_Channels, frames, true);
    for (std::size_t t = 0; t < spec.m_Tracks.size(); ++t)
    {
        const tTrack& track = spec.m_Tracks[t];
        std::vector<tStep> steps;
        if (!ParsePattern(track.m_Pattern, steps, error))
        {
            error = "track " + std::to_string(t + 1) + ": " + error;
            return std::nullopt;
        }
        const long long count = static_cast<long long>(steps.size());
        for (long long s = 0; s < totalSteps; ++s)
        {
            const tStep& step = steps[static_cast<std::size_t>(s % count)];
            if (step.m_Kind != tStep::eKind::Sound)
                continue;
            // Held steps follow round the loop's end, like the sound itself.
            long long held = 1;
            while (held < totalSteps &&
                   steps[static_cast<std::size_t>((s + held) % totalSteps % count)].m_Kind ==
                       tStep::eKind::Hold)
                ++held;
            tTone voice = track.m_Instrument;
            if (step.m_Frequency > 0.0)
            {
                if (voice.m_SlideTo > 0.0)
                    voice.m_SlideTo *= step.m_Frequency / voice.m_Frequency;
                voice.m_Frequency = step.m_Frequency;
            }
            voice.m_Gain *= step.m_Gain;
            voice.m_Length = static_cast<double>(held) * stepSeconds + voice.m_Envelope.m_Release;
            const long long at = std::llround(static_cast<double>(s) * static_cast<double>(frames) /
                                              static_cast<double>(totalSteps));
            loop.MixMono(RenderTone(voice, spec.m_SampleRate), at, 1.0, voice.m_Pan);
        }
    }
    return loop;
}
