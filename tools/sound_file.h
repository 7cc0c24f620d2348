// Sound files of the sound maker through libsndfile: 16-bit PCM WAV for effects, Ogg Vorbis for
// music, chosen by the file's extension. Both are byte for byte the same for the same samples:
// the Ogg stream's serial number, which the encoder would draw at random, is fixed.
#pragma once

#include "tools/sound_buffer.h"

#include <cstdint>
#include <optional>
#include <string>

class CSoundFile
{
  public:
    // The serial number every Ogg stream written here carries.
    static constexpr std::uint32_t kOggSerial = 0x5A534E44;

    // Writes ".wav" or ".ogg" (by extension, any case) to a temporary file beside the path,
    // then renames it over; the old file stays whole on failure.
    static bool Write(const CSoundBuffer& sound, const std::string& path, std::string& error);
    // Reads any file libsndfile reads, as float samples.
    static std::optional<CSoundBuffer> Read(const std::string& path, std::string& error);
    // Sets the serial number of every page of an Ogg stream and its checksum; false when the
    // bytes are not a sequence of whole Ogg pages.
    static bool SetOggSerial(std::string& bytes, std::uint32_t serial);
};
