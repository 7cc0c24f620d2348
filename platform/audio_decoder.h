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

// False when the data is no sound this build can decode, is empty or is too long.
bool DecodeAudioFile(const std::string& hostPath, PcmData& out);
bool DecodeAudioMemory(const void* data, std::size_t size, PcmData& out);

// A stream over `length` bytes at `offset` of the host file (length 0: to the end of the file);
// null when the range holds no sound this build can decode.
std::unique_ptr<StreamSource> OpenAudioStream(const std::string& hostPath, std::uint64_t offset,
                                              std::uint64_t length);

} // namespace plat
