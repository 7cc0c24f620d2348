// The sound maker's synthesis library, measured on rendered samples: oscillator frequencies by
// zero crossings, envelope levels at their stages, filter damping, echo, mixing, and the
// sequencer's loops joining end to start.
#include "tools/sequencer.h"
#include "tools/sound_buffer.h"
#include "tools/sound_measure.h"
#include "tools/tone.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace
{

constexpr int kRate = CSoundBuffer::kDefaultRate;

// A voice with a flat envelope (no attack, no release), so every sample is the bare wave.
tTone Bare(eWave wave, double hz, double seconds)
{
    tTone t;
    t.m_Wave = wave;
    t.m_Frequency = hz;
    t.m_Length = seconds;
    t.m_Gain = 1.0;
    t.m_Envelope = CEnvelope{0.0, 0.0, 1.0, 0.0};
    return t;
}

// The frequency of samples [from, to) seconds.
double FrequencyBetween(const std::vector<float>& x, double from, double to)
{
    const std::size_t a = static_cast<std::size_t>(from * kRate);
    const std::size_t b = static_cast<std::size_t>(to * kRate);
    return ZeroCrossingFrequency(x.data() + a, b - a, 1, kRate);
}

double Db(double ratio)
{
    return 20.0 * std::log10(ratio);
}

} // namespace

TEST(SoundSynth, OscillatorsRunAtTheirFrequency)
{
    const eWave waves[] = {eWave::Sine, eWave::Square, eWave::Saw, eWave::Triangle};
    for (eWave wave : waves)
        for (double hz : {55.0, 440.0, 3520.0, 9000.0})
        {
            const std::vector<float> x = RenderTone(Bare(wave, hz, 1.0), kRate);
            ASSERT_EQ(x.size(), static_cast<std::size_t>(kRate));
            EXPECT_NEAR(ZeroCrossingFrequency(x.data(), x.size(), 1, kRate), hz, hz * 0.005)
                << "wave " << static_cast<int>(wave) << " at " << hz << " Hz";
            EXPECT_LE(PeakOf(x.data(), x.size(), 1), 1.3)
                << "wave " << static_cast<int>(wave) << " at " << hz;
        }
}

TEST(SoundSynth, SquareDutyIsTheShareOfTimeHigh)
{
    for (double duty : {0.125, 0.25, 0.5, 0.75})
    {
        tTone t = Bare(eWave::Square, 100.0, 1.0);
        t.m_Duty = duty;
        const std::vector<float> x = RenderTone(t, kRate);
        std::size_t high = 0;
        double sum = 0.0;
        for (float s : x)
        {
            high += s > 0.0f;
            sum += s;
        }
        EXPECT_NEAR(static_cast<double>(high) / x.size(), duty, 0.002) << duty;
        // A duty other than a half moves the wave's mean off zero: 2 x duty - 1.
        EXPECT_NEAR(sum / x.size(), 2.0 * duty - 1.0, 0.005) << duty;
    }
}

TEST(SoundSynth, NoiseIsCentredAndRepeatsByItsSeed)
{
    tTone t = Bare(eWave::Noise, 440.0, 1.0);
    const std::vector<float> a = RenderTone(t, kRate);
    const std::vector<float> again = RenderTone(t, kRate);
    t.m_Seed = 2;
    const std::vector<float> other = RenderTone(t, kRate);
    EXPECT_EQ(a, again);
    EXPECT_NE(a, other);
    double sum = 0.0, squares = 0.0;
    for (float s : a)
    {
        sum += s;
        squares += static_cast<double>(s) * s;
    }
    EXPECT_NEAR(sum / a.size(), 0.0, 0.01);
    EXPECT_NEAR(std::sqrt(squares / a.size()), 1.0 / std::sqrt(3.0), 0.01); // uniform in -1..1
    EXPECT_LE(PeakOf(a.data(), a.size(), 1), 1.0);
}

TEST(SoundSynth, SlideAndVibratoBendThePitch)
{
    // An exponential slide over the whole second: an octave up, each half a half octave.
    tTone slide = Bare(eWave::Sine, 440.0, 1.0);
    slide.m_SlideTo = 880.0;
    std::vector<float> x = RenderTone(slide, kRate);
    EXPECT_NEAR(FrequencyBetween(x, 0.0, 0.1), 440.0 * std::exp2(0.05), 6.0);
    EXPECT_NEAR(FrequencyBetween(x, 0.45, 0.55), 440.0 * std::sqrt(2.0), 8.0);
    EXPECT_NEAR(FrequencyBetween(x, 0.9, 1.0), 440.0 * std::exp2(0.95), 10.0);

    // A slide time shorter than the voice holds the target after it.
    slide.m_SlideTime = 0.2;
    x = RenderTone(slide, kRate);
    EXPECT_NEAR(FrequencyBetween(x, 0.3, 1.0), 880.0, 3.0);

    // Vibrato of two semitones either side at 2 Hz: highest a quarter period in, lowest at three.
    tTone vibrato = Bare(eWave::Sine, 1000.0, 1.0);
    vibrato.m_VibratoRate = 2.0;
    vibrato.m_VibratoDepth = 2.0;
    x = RenderTone(vibrato, kRate);
    EXPECT_NEAR(FrequencyBetween(x, 0.1, 0.15), 1000.0 * std::exp2(2.0 / 12.0), 20.0);
    EXPECT_NEAR(FrequencyBetween(x, 0.35, 0.4), 1000.0 * std::exp2(-2.0 / 12.0), 20.0);
    EXPECT_NEAR(FrequencyBetween(x, 0.0, 1.0), 1000.0, 10.0);
}

TEST(SoundSynth, EnvelopeLevelsAtItsStages)
{
    // A 1 Hz square with a half duty is +1 for half a second, then -1: its samples are the
    // envelope times the gain, away from its two edges.
    tTone t = Bare(eWave::Square, 1.0, 0.6);
    t.m_Gain = 0.8;
    t.m_Envelope = CEnvelope{0.1, 0.1, 0.5, 0.2}; // let go at 0.6 - 0.2 = 0.4 s
    const std::vector<float> x = RenderTone(t, kRate);
    struct
    {
        double at;
        double level;
    } stages[] = {{0.05, 0.5}, {0.1, 1.0},    {0.15, 0.75},  {0.25, 0.5},
                  {0.39, 0.5}, {0.45, 0.375}, {0.55, 0.125}, {0.5999, 0.0}};
    for (const auto& s : stages)
        EXPECT_NEAR(std::fabs(x[static_cast<std::size_t>(s.at * kRate)]), 0.8 * s.level, 0.002)
            << "at " << s.at;

    // Let go during the attack: the release starts from the level reached, not from the sustain.
    t.m_Length = 0.15;
    t.m_Envelope = CEnvelope{0.1, 0.1, 0.5, 0.1}; // let go at 0.05 s, half way up
    const std::vector<float> early = RenderTone(t, kRate);
    EXPECT_NEAR(std::fabs(early[static_cast<std::size_t>(0.05 * kRate)]), 0.8 * 0.5, 0.002);
    EXPECT_NEAR(std::fabs(early[static_cast<std::size_t>(0.1 * kRate)]), 0.8 * 0.25, 0.002);
}

TEST(SoundSynth, FiltersDampTonesBeyondTheirCutOff)
{
    struct
    {
        bool lowPass;
        double toneHz;
        double minDb, maxDb;
    } cases[] = {
        {true, 100.0, -0.5, 0.1},   {true, 1000.0, -3.5, -2.5},  {true, 8000.0, -99.0, -30.0},
        {false, 8000.0, -0.5, 0.1}, {false, 1000.0, -3.5, -2.5}, {false, 100.0, -99.0, -30.0},
    };
    for (const auto& c : cases)
    {
        CSoundBuffer sound(kRate, 1, kRate);
        sound.Play(Bare(eWave::Sine, c.toneHz, 1.0), 0.0);
        if (c.lowPass)
            sound.LowPass(1000.0, std::numbers::sqrt2 / 2.0);
        else
            sound.HighPass(1000.0, std::numbers::sqrt2 / 2.0);
        // The settled second half, past the filter's start-up.
        const double db = Db(PeakOf(sound.Samples().data() + kRate / 2, kRate / 2, 1));
        EXPECT_GE(db, c.minDb) << (c.lowPass ? "low" : "high") << "-pass, " << c.toneHz << " Hz";
        EXPECT_LE(db, c.maxDb) << (c.lowPass ? "low" : "high") << "-pass, " << c.toneHz << " Hz";
    }
}

TEST(SoundSynth, EchoRepeatsAndFadesAndWrapsRoundALoop)
{
    CSoundBuffer once(kRate, 1, kRate / 2);
    once.Samples()[0] = 1.0f;
    once.Echo(0.1, 0.5, 0.8);
    const std::size_t d = kRate / 10;
    EXPECT_FLOAT_EQ(once.Samples()[0], 1.0f);
    EXPECT_FLOAT_EQ(once.Samples()[d], 0.8f);
    EXPECT_FLOAT_EQ(once.Samples()[2 * d], 0.4f);
    EXPECT_FLOAT_EQ(once.Samples()[3 * d], 0.2f);
    EXPECT_FLOAT_EQ(once.Samples()[d + 1], 0.0f);

    // In a loop the repeats carry on round the joint: a click at 0.55 s with 0.3 s between
    // repeats sounds again at 0.85 s, at 0.15 s (after the joint) and at 0.45 s.
    CSoundBuffer loop(kRate, 1, kRate, true);
    const auto at = [](double seconds) { return static_cast<std::size_t>(std::llround(seconds * kRate)); };
    loop.Samples()[at(0.55)] = 1.0f;
    loop.Echo(0.3, 0.5, 0.8);
    // (Repeats of a full round later add a little: 0.5^4 of the level after four.)
    EXPECT_NEAR(loop.Samples()[at(0.85)], 0.8f, 0.06);
    EXPECT_NEAR(loop.Samples()[at(0.15)], 0.4f, 0.03);
    EXPECT_NEAR(loop.Samples()[at(0.45)], 0.2f, 0.015);
    EXPECT_EQ(loop.Samples()[at(0.5)], 0.0f);
}

TEST(SoundSynth, MixPansMonoIntoStereoAtConstantPower)
{
    const std::vector<float> one(10, 1.0f);
    struct
    {
        double pan, left, right;
    } cases[] = {{-1.0, std::numbers::sqrt2, 0.0}, {0.0, 1.0, 1.0}, {1.0, 0.0, std::numbers::sqrt2}};
    for (const auto& c : cases)
    {
        CSoundBuffer stereo(kRate, 2, 20);
        stereo.MixMono(one, 5, 0.5, c.pan);
        EXPECT_NEAR(stereo.Samples()[5 * 2], 0.5 * c.left, 1e-6) << c.pan;
        EXPECT_NEAR(stereo.Samples()[5 * 2 + 1], 0.5 * c.right, 1e-6) << c.pan;
        EXPECT_EQ(stereo.Samples()[4 * 2], 0.0f);  // before the start
        EXPECT_EQ(stereo.Samples()[15 * 2], 0.0f); // after the end
    }
    // Stereo into stereo keeps each side on its side (a pan lowers the other); into mono both
    // sides fold to the middle at half each.
    CSoundBuffer source(kRate, 2, 2);
    source.Samples() = {0.2f, 0.6f, 0.4f, 0.8f};
    CSoundBuffer stereo(kRate, 2, 2);
    stereo.Mix(source, 0, 1.0, 0.0);
    EXPECT_EQ(stereo.Samples(), source.Samples());
    CSoundBuffer leftOnly(kRate, 2, 2);
    leftOnly.Mix(source, 0, 1.0, -1.0);
    EXPECT_EQ(leftOnly.Samples(), (std::vector<float>{0.2f, 0.0f, 0.4f, 0.0f}));
    CSoundBuffer mono(kRate, 1, 2);
    mono.Mix(source, 0, 1.0, 0.0);
    EXPECT_NEAR(mono.Samples()[0], 0.4f, 1e-6);
    EXPECT_NEAR(mono.Samples()[1], 0.6f, 1e-6);

    // A plain sound drops what runs past its end; a loop carries it round to its start.
    CSoundBuffer plain(kRate, 1, 8);
    CSoundBuffer loop(kRate, 1, 8, true);
    plain.MixMono(one, 5, 1.0, 0.0);
    loop.MixMono(one, 5, 1.0, 0.0);
    EXPECT_EQ(plain.Samples(), (std::vector<float>{0, 0, 0, 0, 0, 1, 1, 1}));
    EXPECT_EQ(loop.Samples(), (std::vector<float>{1, 1, 1, 1, 1, 2, 2, 1}));
}

TEST(SoundSynth, NoteNames)
{
    struct
    {
        const char* name;
        double hz;
    } notes[] = {{"A4", 440.0},     {"A3", 220.0},   {"C4", 261.6256}, {"C#4", 277.1826},
                 {"Db4", 277.1826}, {"B0", 30.8677}, {"G9", 12543.85}};
    for (const auto& n : notes)
    {
        double hz = 0.0;
        ASSERT_TRUE(CSequencer::NoteFrequency(n.name, hz)) << n.name;
        EXPECT_NEAR(hz, n.hz, 0.01) << n.name;
    }
    double hz = 0.0;
    for (const char* bad : {"", "H4", "a4", "A", "A#", "A10", "A4x", "x", "-"})
        EXPECT_FALSE(CSequencer::NoteFrequency(bad, hz)) << bad;
}

TEST(SoundSynth, LoopIsExactlyItsBarsAndJoinsItsStart)
{
    // Two bars of two beats of four steps at 120 a minute: 2 seconds, 16 steps of 1/8 s. The
    // eight-step pattern plays twice; its second A4, on the last step, is held over the end by
    // the "-" steps at the start.
    tLoopSpec spec;
    spec.m_Bpm = 120.0;
    spec.m_Bars = 2;
    spec.m_BeatsPerBar = 2;
    tTrack pad;
    pad.m_Instrument.m_Wave = eWave::Triangle;
    pad.m_Instrument.m_Gain = 0.5;
    pad.m_Instrument.m_Envelope = CEnvelope{0.01, 0.0, 1.0, 0.1};
    pad.m_Pattern = "- - . . | . . . A4";
    spec.m_Tracks.push_back(pad);
    std::string error;
    std::optional<CSoundBuffer> loop = CSequencer::Render(spec, error);
    ASSERT_TRUE(loop) << error;
    EXPECT_TRUE(loop->IsLoop());
    EXPECT_EQ(loop->Frames(), static_cast<std::size_t>(2 * kRate));

    const float* x = loop->Samples().data();
    const std::size_t step = kRate / 8;
    // The A4 of step 15 is held through steps 0 and 1 at the full level and released within
    // step 2; then silence until the pattern's A4 at step 7.
    EXPECT_NEAR(PeakOf(x + step / 2, step, 1), 0.5, 0.015);
    EXPECT_LT(PeakOf(x + 3 * step + step / 2, step / 2, 1), 0.01);
    EXPECT_EQ(PeakOf(x + 5 * step, step, 1), 0.0);
    EXPECT_NEAR(PeakOf(x + 7 * step + step / 2, step / 2, 1), 0.5, 0.015);

    const tSoundMeasure m = MeasureSound(*loop);
    EXPECT_DOUBLE_EQ(m.m_Seconds, 2.0);
    EXPECT_GT(m.m_StepNearJoint, 0.0);                  // sound runs across the joint...
    EXPECT_LE(m.m_JointStep, m.m_StepNearJoint * 1.05); // ...without a jump there

    // Filters and echo on a loop keep the joint whole too.
    loop->LowPass(800.0, 0.7);
    loop->Echo(0.3, 0.4, 0.5);
    loop->HighPass(30.0, 0.7);
    const tSoundMeasure after = MeasureSound(*loop);
    EXPECT_LE(after.m_JointStep, after.m_StepNearJoint * 1.05);
}

TEST(SoundSynth, LoopPatternErrorsNameTrackAndStep)
{
    struct
    {
        const char* pattern;
        const char* error;
    } cases[] = {
        {"C4 . H4", "track 1: step 3 \"H4\" is not a note"},
        {"  |  ", "track 1: the pattern has no steps"},
        {"x X - . c4", "track 1: step 5 \"c4\""},
    };
    for (const auto& c : cases)
    {
        tLoopSpec spec;
        spec.m_Tracks.push_back(tTrack{tTone{}, c.pattern});
        std::string error;
        EXPECT_FALSE(CSequencer::Render(spec, error)) << c.pattern;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}
