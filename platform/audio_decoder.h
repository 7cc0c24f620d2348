// Decoding sound files (WAV, Ogg Vorbis, FLAC, and MP3 where the system's libsndfile has it)
// into stereo float frames: whole, from a host file or from memory, or as a stream read from a
// byte range of a host file as it plays. Mono sources are spread to both sides; of more than two
// channels the first two are kept.
#pragma once

#include "platform/audio_mixer.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace plat
{

// Longest sound decoded whole (ten minutes at 48 kHz): longer ones are music and stream.
constexpr std::size_t kMaxSampleFrames = 48000u * 600u;

// False, with the reason in words in `error` when given, when the data is no sound this build
// can decode, is empty or too long, or is damaged: cut short (a WAV file shorter than its header
// counts, an Ogg stream without its end) or yielding fewer frames than it states.
bool DecodeAudioFile(const std::string& hostPath, PcmData& out, std::string* error = nullptr);
bool DecodeAudioMemory(const void* data, std::size_t size, PcmData& out, std::string* error = nullptr);

// A stream over `length` bytes at `offset` of the host file (length 0: to the end of the file);
// null, with the reason likewise, when the range holds no sound this build can decode or is cut
// short (found at the start; damage further in is found only as it plays).
std::unique_ptr<StreamSource> OpenAudioStream(const std::string& hostPath, std::uint64_t offset,
                                              std::uint64_t length, std::string* error = nullptr);

} // namespace plat
