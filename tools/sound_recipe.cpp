#include "tools/sound_recipe.h"

#include "tools/lua_recipe.h"
#include "tools/sequencer.h"
#include "tools/tone.h"

#include <lua5.2/lauxlib.h>
#include <lua5.2/lua.h>

#include <cmath>
#include <cstdio>
#include <new>
#include <set>

// The functions below never let a Lua error unwind through C++ objects: each reads its
// arguments with calls that cannot raise, works, and returns an error text that the guard turns
// into a Lua error (with the recipe's line) only once every C++ object is gone.

namespace
{

const char kSoundType[] = "zephon.sound";

using tImpl = int (*)(lua_State*, std::string&);

template <tImpl F> int Guard(lua_State* L)
{
    char message[512];
    int results = 0;
    {
        std::string error;
        try
        {
            results = F(L, error);
        }
        catch (const std::bad_alloc&)
        {
            error = "out of memory";
            results = -1;
        }
        if (results >= 0)
            return results;
        std::snprintf(message, sizeof message, "%s", error.c_str());
    }
    return CLuaRecipe::RaiseError(L, message);
}

const char* TypeName(lua_State* L, int index)
{
    return lua_typename(L, lua_type(L, index));
}

// A number at a stack index; none or nil leaves `out` alone unless required.
bool ReadNumber(lua_State* L, int index, const std::string& what, bool required, double& out,
                std::string& error)
{
    const int type = lua_type(L, index);
    if (type == LUA_TNONE || type == LUA_TNIL)
    {
        if (required)
            error = what + " is missing";
        return !required;
    }
    if (type != LUA_TNUMBER)
    {
        error = what + " must be a number, not a " + TypeName(L, index);
        return false;
    }
    out = lua_tonumber(L, index);
    if (!std::isfinite(out))
    {
        error = what + " must be a finite number";
        return false;
    }
    return true;
}

bool InRange(double v, double low, double high, const std::string& what, std::string& error)
{
    if (v >= low && v <= high)
        return true;
    char text[160];
    std::snprintf(text, sizeof text, " must be from %g to %g (got %g)", low, high, v);
    error = what + text;
    return false;
}

CSoundBuffer* ToSound(lua_State* L, int index)
{
    return static_cast<CSoundBuffer*>(luaL_testudata(L, index, kSoundType));
}

bool ReadSound(lua_State* L, int index, const std::string& what, CSoundBuffer*& out, std::string& error)
{
    out = ToSound(L, index);
    if (!out)
        error = what + " must be a sound, not a " + TypeName(L, index);
    return out != nullptr;
}

void PushSound(lua_State* L, CSoundBuffer&& sound)
{
    void* memory = lua_newuserdata(L, sizeof(CSoundBuffer));
    new (memory) CSoundBuffer(std::move(sound));
    luaL_setmetatable(L, kSoundType);
}

bool CheckFields(lua_State* L, int table, const std::set<std::string>& known, const std::string& what,
                 std::string& error)
{
    lua_pushnil(L);
    while (lua_next(L, table) != 0)
    {
        lua_pop(L, 1);
        if (lua_type(L, -1) != LUA_TSTRING)
        {
            error = what + " has a field that is not named by a string";
            lua_pop(L, 1);
            return false;
        }
        const std::string key = lua_tostring(L, -1);
        if (!known.count(key))
        {
            error = what + " has an unknown field \"" + key + "\"";
            lua_pop(L, 1);
            return false;
        }
    }
    return true;
}

// Pushes table[name] (raw, no metamethods); the caller pops it.
int Field(lua_State* L, int table, const char* name)
{
    lua_pushstring(L, name);
    lua_rawget(L, table);
    return lua_type(L, -1);
}

bool FieldNumber(lua_State* L, int table, const char* name, const std::string& what, double& out,
                 std::string& error)
{
    Field(L, table, name);
    const bool ok = ReadNumber(L, -1, what + " field \"" + name + "\"", false, out, error);
    lua_pop(L, 1);
    return ok;
}

const std::set<std::string>& VoiceFields()
{
    static const std::set<std::string> fields = {
        "wave",   "freq",  "to",      "slide",   "vibrato", "vibrato_depth", "duty",    "seed",    "length",
        "attack", "decay", "sustain", "release", "gain",    "pan",           "lowpass", "highpass"};
    return fields;
}

// Reads a voice's fields from the table at `table` (an absolute index); `length` and the
// extra names are allowed or not by the caller's field set.
bool ReadTone(lua_State* L, int table, int sampleRate, const std::string& what, tTone& tone,
              std::string& error)
{
    const double nyquist = sampleRate / 2.0;
    if (Field(L, table, "wave") != LUA_TNIL)
    {
        const char* name = lua_type(L, -1) == LUA_TSTRING ? lua_tostring(L, -1) : "";
        const bool known = WaveFromName(name, tone.m_Wave);
        lua_pop(L, 1);
        if (!known)
        {
            error = what + " field \"wave\" must be \"sine\", \"square\", \"saw\", \"triangle\" or \"noise\"";
            return false;
        }
    }
    else
        lua_pop(L, 1);
    double seed = tone.m_Seed;
    CEnvelope& env = tone.m_Envelope;
    const bool read = FieldNumber(L, table, "freq", what, tone.m_Frequency, error) &&
                      FieldNumber(L, table, "to", what, tone.m_SlideTo, error) &&
                      FieldNumber(L, table, "slide", what, tone.m_SlideTime, error) &&
                      FieldNumber(L, table, "vibrato", what, tone.m_VibratoRate, error) &&
                      FieldNumber(L, table, "vibrato_depth", what, tone.m_VibratoDepth, error) &&
                      FieldNumber(L, table, "duty", what, tone.m_Duty, error) &&
                      FieldNumber(L, table, "seed", what, seed, error) &&
                      FieldNumber(L, table, "length", what, tone.m_Length, error) &&
                      FieldNumber(L, table, "attack", what, env.m_Attack, error) &&
                      FieldNumber(L, table, "decay", what, env.m_Decay, error) &&
                      FieldNumber(L, table, "sustain", what, env.m_Sustain, error) &&
                      FieldNumber(L, table, "release", what, env.m_Release, error) &&
                      FieldNumber(L, table, "gain", what, tone.m_Gain, error) &&
                      FieldNumber(L, table, "pan", what, tone.m_Pan, error) &&
                      FieldNumber(L, table, "lowpass", what, tone.m_LowPass, error) &&
                      FieldNumber(L, table, "highpass", what, tone.m_HighPass, error);
    if (!read)
        return false;
    const std::string f = what + " field ";
    if (!InRange(tone.m_Frequency, 1.0, nyquist, f + "\"freq\"", error) ||
        (tone.m_SlideTo != 0.0 && !InRange(tone.m_SlideTo, 1.0, nyquist, f + "\"to\"", error)) ||
        !InRange(tone.m_SlideTime, 0.0, CSoundRecipe::kMaxSeconds, f + "\"slide\"", error) ||
        !InRange(tone.m_VibratoRate, 0.0, 100.0, f + "\"vibrato\"", error) ||
        !InRange(tone.m_VibratoDepth, 0.0, 24.0, f + "\"vibrato_depth\"", error) ||
        !InRange(tone.m_Duty, 0.01, 0.99, f + "\"duty\"", error) ||
        !InRange(seed, 0.0, 4294967295.0, f + "\"seed\"", error) ||
        !InRange(tone.m_Length, 0.001, CSoundRecipe::kMaxSeconds, f + "\"length\"", error) ||
        !InRange(env.m_Attack, 0.0, CSoundRecipe::kMaxSeconds, f + "\"attack\"", error) ||
        !InRange(env.m_Decay, 0.0, CSoundRecipe::kMaxSeconds, f + "\"decay\"", error) ||
        !InRange(env.m_Sustain, 0.0, 1.0, f + "\"sustain\"", error) ||
        !InRange(env.m_Release, 0.0, CSoundRecipe::kMaxSeconds, f + "\"release\"", error) ||
        !InRange(tone.m_Gain, 0.0, 16.0, f + "\"gain\"", error) ||
        !InRange(tone.m_Pan, -1.0, 1.0, f + "\"pan\"", error) ||
        !InRange(tone.m_LowPass, 0.0, nyquist, f + "\"lowpass\"", error) ||
        !InRange(tone.m_HighPass, 0.0, nyquist, f + "\"highpass\"", error))
        return false;
    tone.m_Seed = static_cast<std::uint32_t>(seed);
    return true;
}

int Sound(lua_State* L, std::string& error)
{
    double seconds = 0.0, channels = 1.0;
    if (!ReadNumber(L, 1, "sound: the length", true, seconds, error) ||
        !ReadNumber(L, 2, "sound: the channels", false, channels, error) ||
        !InRange(seconds, 0.001, CSoundRecipe::kMaxSeconds, "sound: the length", error))
        return -1;
    if (channels != 1.0 && channels != 2.0)
    {
        error = "sound: the channels must be 1 (mono) or 2 (stereo)";
        return -1;
    }
    const int rate = CSoundBuffer::kDefaultRate;
    PushSound(L, CSoundBuffer(rate, static_cast<int>(channels),
                              static_cast<std::size_t>(std::llround(seconds * rate))));
    return 1;
}

int Tone(lua_State* L, std::string& error)
{
    if (lua_type(L, 1) != LUA_TTABLE)
    {
        error = "tone: expects a table of fields, as tone{wave = \"sine\", freq = 440}";
        return -1;
    }
    tTone tone;
    if (!CheckFields(L, 1, VoiceFields(), "tone", error) ||
        !ReadTone(L, 1, CSoundBuffer::kDefaultRate, "tone", tone, error))
        return -1;
    std::vector<float> samples = RenderTone(tone, CSoundBuffer::kDefaultRate);
    CSoundBuffer sound(CSoundBuffer::kDefaultRate, 1, samples.size());
    sound.Samples() = std::move(samples);
    PushSound(L, std::move(sound));
    return 1;
}

int Loop(lua_State* L, std::string& error)
{
    if (lua_type(L, 1) != LUA_TTABLE)
    {
        error = "loop: expects a table of fields, as loop{bpm = 120, bars = 4, tracks = {...}}";
        return -1;
    }
    static const std::set<std::string> loopFields = {"bpm", "bars", "beats", "steps", "channels", "tracks"};
    tLoopSpec spec;
    double bars = 1, beats = 4, steps = 4, channels = 1;
    if (!CheckFields(L, 1, loopFields, "loop", error) ||
        !FieldNumber(L, 1, "bpm", "loop", spec.m_Bpm, error) ||
        !FieldNumber(L, 1, "bars", "loop", bars, error) ||
        !FieldNumber(L, 1, "beats", "loop", beats, error) ||
        !FieldNumber(L, 1, "steps", "loop", steps, error) ||
        !FieldNumber(L, 1, "channels", "loop", channels, error) ||
        !InRange(spec.m_Bpm, 10.0, 1000.0, "loop field \"bpm\"", error) ||
        !InRange(bars, 1.0, 1000.0, "loop field \"bars\"", error) ||
        !InRange(beats, 1.0, 64.0, "loop field \"beats\"", error) ||
        !InRange(steps, 1.0, 64.0, "loop field \"steps\"", error))
        return -1;
    if (channels != 1.0 && channels != 2.0)
    {
        error = "loop field \"channels\" must be 1 (mono) or 2 (stereo)";
        return -1;
    }
    spec.m_Bars = static_cast<int>(bars);
    spec.m_BeatsPerBar = static_cast<int>(beats);
    spec.m_StepsPerBeat = static_cast<int>(steps);
    spec.m_Channels = static_cast<int>(channels);
    if (spec.m_Bars * spec.m_BeatsPerBar * 60.0 / spec.m_Bpm > CSoundRecipe::kMaxSeconds)
    {
        error = "loop: longer than the longest sound a recipe may make";
        return -1;
    }
    if (Field(L, 1, "tracks") != LUA_TTABLE)
    {
        lua_pop(L, 1);
        error = "loop field \"tracks\" must be a list of tracks";
        return -1;
    }
    const int tracks = lua_gettop(L);
    std::set<std::string> trackFields = VoiceFields();
    trackFields.erase("length");
    trackFields.insert("pattern");
    const int count = static_cast<int>(lua_rawlen(L, tracks));
    for (int i = 1; i <= count; ++i)
    {
        const std::string what = "loop track " + std::to_string(i);
        lua_rawgeti(L, tracks, i);
        const int track = lua_gettop(L);
        tTrack t;
        bool ok = lua_type(L, track) == LUA_TTABLE;
        if (!ok)
            error = what + " must be a table";
        ok = ok && CheckFields(L, track, trackFields, what, error) &&
             ReadTone(L, track, spec.m_SampleRate, what, t.m_Instrument, error);
        if (ok)
        {
            ok = Field(L, track, "pattern") == LUA_TSTRING;
            if (ok)
                t.m_Pattern = lua_tostring(L, -1);
            else
                error = what + " field \"pattern\" must be a string of steps";
            lua_pop(L, 1);
        }
        lua_pop(L, 1);
        if (!ok)
        {
            lua_pop(L, 1);
            return -1;
        }
        spec.m_Tracks.push_back(std::move(t));
    }
    lua_pop(L, 1);
    std::optional<CSoundBuffer> loop = CSequencer::Render(spec, error);
    if (!loop)
    {
        error = "loop: " + error;
        return -1;
    }
    PushSound(L, std::move(*loop));
    return 1;
}

int Note(lua_State* L, std::string& error)
{
    double hz = 0.0;
    if (lua_type(L, 1) != LUA_TSTRING || !CSequencer::NoteFrequency(lua_tostring(L, 1), hz))
    {
        error = "note: expects a note name such as \"A4\", \"C#3\" or \"Bb5\"";
        return -1;
    }
    lua_pushnumber(L, hz);
    return 1;
}

int Play(lua_State* L, std::string& error)
{
    CSoundBuffer* sound = nullptr;
    if (!ReadSound(L, 1, "play: the sound", sound, error))
        return -1;
    if (lua_type(L, 2) != LUA_TTABLE)
    {
        error = "play: expects a table of fields, as s:play{wave = \"sine\", freq = 440, at = 0}";
        return -1;
    }
    std::set<std::string> fields = VoiceFields();
    fields.insert("at");
    tTone tone;
    double at = 0.0;
    if (!CheckFields(L, 2, fields, "play", error) ||
        !ReadTone(L, 2, sound->SampleRate(), "play", tone, error) ||
        !FieldNumber(L, 2, "at", "play", at, error) ||
        !InRange(at, -CSoundRecipe::kMaxSeconds, CSoundRecipe::kMaxSeconds, "play field \"at\"", error))
        return -1;
    sound->Play(tone, at);
    lua_settop(L, 1);
    return 1;
}

int Mix(lua_State* L, std::string& error)
{
    CSoundBuffer* sound = nullptr;
    CSoundBuffer* other = nullptr;
    double at = 0.0, gain = 1.0, pan = 0.0;
    if (!ReadSound(L, 1, "mix: the sound", sound, error) ||
        !ReadSound(L, 2, "mix: what to mix in", other, error) ||
        !ReadNumber(L, 3, "mix: the start", false, at, error) ||
        !ReadNumber(L, 4, "mix: the gain", false, gain, error) ||
        !ReadNumber(L, 5, "mix: the pan", false, pan, error) ||
        !InRange(at, -CSoundRecipe::kMaxSeconds, CSoundRecipe::kMaxSeconds, "mix: the start", error) ||
        !InRange(gain, 0.0, 16.0, "mix: the gain", error) || !InRange(pan, -1.0, 1.0, "mix: the pan", error))
        return -1;
    sound->Mix(*other, std::llround(at * sound->SampleRate()), gain, pan);
    lua_settop(L, 1);
    return 1;
}

template <bool kLow> int Filter(lua_State* L, std::string& error)
{
    const std::string name = kLow ? "lowpass" : "highpass";
    CSoundBuffer* sound = nullptr;
    double cutoff = 0.0, q = 0.70710678118654752;
    if (!ReadSound(L, 1, name + ": the sound", sound, error) ||
        !ReadNumber(L, 2, name + ": the cut-off", true, cutoff, error) ||
        !ReadNumber(L, 3, name + ": the resonance", false, q, error) ||
        !InRange(cutoff, 1.0, sound->SampleRate() / 2.0, name + ": the cut-off", error) ||
        !InRange(q, 0.1, 20.0, name + ": the resonance", error))
        return -1;
    if (kLow)
        sound->LowPass(cutoff, q);
    else
        sound->HighPass(cutoff, q);
    lua_settop(L, 1);
    return 1;
}

int Echo(lua_State* L, std::string& error)
{
    CSoundBuffer* sound = nullptr;
    double delay = 0.0, feedback = 0.0, mix = 0.0;
    if (!ReadSound(L, 1, "echo: the sound", sound, error) ||
        !ReadNumber(L, 2, "echo: the delay", true, delay, error) ||
        !ReadNumber(L, 3, "echo: the feedback", true, feedback, error) ||
        !ReadNumber(L, 4, "echo: the mix", true, mix, error) ||
        !InRange(delay, 0.001, 10.0, "echo: the delay", error) ||
        !InRange(feedback, 0.0, 0.95, "echo: the feedback", error) ||
        !InRange(mix, 0.0, 1.0, "echo: the mix", error))
        return -1;
    sound->Echo(delay, feedback, mix);
    lua_settop(L, 1);
    return 1;
}

int Gain(lua_State* L, std::string& error)
{
    CSoundBuffer* sound = nullptr;
    double gain = 1.0;
    if (!ReadSound(L, 1, "gain: the sound", sound, error) ||
        !ReadNumber(L, 2, "gain: the gain", true, gain, error) ||
        !InRange(gain, 0.0, 16.0, "gain: the gain", error))
        return -1;
    sound->Gain(gain);
    lua_settop(L, 1);
    return 1;
}

int Normalize(lua_State* L, std::string& error)
{
    CSoundBuffer* sound = nullptr;
    double peak = -1.0;
    if (!ReadSound(L, 1, "normalize: the sound", sound, error) ||
        !ReadNumber(L, 2, "normalize: the peak", false, peak, error) ||
        !InRange(peak, -60.0, 0.0, "normalize: the peak (dB of full scale)", error))
        return -1;
    sound->Normalize(peak);
    lua_settop(L, 1);
    return 1;
}

int Fade(lua_State* L, std::string& error)
{
    CSoundBuffer* sound = nullptr;
    double in = 0.0, out = 0.0;
    if (!ReadSound(L, 1, "fade: the sound", sound, error) ||
        !ReadNumber(L, 2, "fade: the fade in", true, in, error) ||
        !ReadNumber(L, 3, "fade: the fade out", false, out, error) ||
        !InRange(in, 0.0, sound->Seconds(), "fade: the fade in", error) ||
        !InRange(out, 0.0, sound->Seconds(), "fade: the fade out", error))
        return -1;
    sound->Fade(in, out);
    lua_settop(L, 1);
    return 1;
}

int Seconds(lua_State* L, std::string& error)
{
    CSoundBuffer* sound = nullptr;
    if (!ReadSound(L, 1, "seconds: the sound", sound, error))
        return -1;
    lua_pushnumber(L, sound->Seconds());
    return 1;
}

int Channels(lua_State* L, std::string& error)
{
    CSoundBuffer* sound = nullptr;
    if (!ReadSound(L, 1, "channels: the sound", sound, error))
        return -1;
    lua_pushinteger(L, sound->Channels());
    return 1;
}

int Collect(lua_State* L)
{
    if (CSoundBuffer* sound = ToSound(L, 1))
        sound->~CSoundBuffer();
    return 0;
}

} // namespace

void CSoundRecipe::Register(lua_State* L)
{
    const luaL_Reg methods[] = {{"play", Guard<Play>},
                                {"mix", Guard<Mix>},
                                {"lowpass", Guard<Filter<true>>},
                                {"highpass", Guard<Filter<false>>},
                                {"echo", Guard<Echo>},
                                {"gain", Guard<Gain>},
                                {"normalize", Guard<Normalize>},
                                {"fade", Guard<Fade>},
                                {"seconds", Guard<Seconds>},
                                {"channels", Guard<Channels>},
                                {nullptr, nullptr}};
    luaL_newmetatable(L, kSoundType);
    lua_pushcfunction(L, Collect);
    lua_setfield(L, -2, "__gc");
    luaL_newlib(L, methods);
    lua_setfield(L, -2, "__index");
    lua_pop(L, 1);

    const luaL_Reg functions[] = {
        {"sound", Guard<Sound>}, {"tone", Guard<Tone>}, {"loop", Guard<Loop>}, {"note", Guard<Note>}};
    for (const luaL_Reg& f : functions)
        lua_register(L, f.name, f.func);
}

std::optional<CSoundBuffer> CSoundRecipe::Run(const std::string& path, std::string& error,
                                              std::vector<std::string>* filesRead)
{
    CLuaRecipe recipe;
    lua_State* L = recipe.State();
    Register(L);
    const bool ran = recipe.RunFile(path);
    if (filesRead)
        *filesRead = recipe.FilesRead();
    if (!ran)
    {
        error = recipe.Error();
        return std::nullopt;
    }
    CSoundBuffer* sound = ToSound(L, -1);
    if (!sound)
    {
        error =
            recipe.FilesRead()[0] + ": error: the recipe must end by returning the sound it made (return s)";
        return std::nullopt;
    }
    return CSoundBuffer(*sound);
}
