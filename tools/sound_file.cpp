#include "tools/sound_file.h"

#include "platform/atomic_file.h"

#include <sndfile.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

namespace
{

// A growing file in memory for libsndfile's virtual I/O.
struct tMemoryFile
{
    std::string m_Bytes;
    sf_count_t m_Position = 0;
};

sf_count_t MemLength(void* user)
{
    return static_cast<sf_count_t>(static_cast<tMemoryFile*>(user)->m_Bytes.size());
}

sf_count_t MemSeek(sf_count_t offset, int whence, void* user)
{
    tMemoryFile& f = *static_cast<tMemoryFile*>(user);
    sf_count_t base = whence == SEEK_CUR ? f.m_Position : whence == SEEK_END ? MemLength(user) : 0;
    f.m_Position = std::max<sf_count_t>(0, base + offset);
    return f.m_Position;
}

sf_count_t MemRead(void* ptr, sf_count_t count, void* user)
{
    tMemoryFile& f = *static_cast<tMemoryFile*>(user);
    const sf_count_t size = MemLength(user);
    const sf_count_t n = std::clamp<sf_count_t>(size - f.m_Position, 0, count);
    if (n > 0)
        std::memcpy(ptr, f.m_Bytes.data() + f.m_Position, static_cast<std::size_t>(n));
    f.m_Position += n;
    return n;
}

sf_count_t MemWrite(const void* ptr, sf_count_t count, void* user)
{
    tMemoryFile& f = *static_cast<tMemoryFile*>(user);
    const std::size_t end = static_cast<std::size_t>(f.m_Position + count);
    if (f.m_Bytes.size() < end)
        f.m_Bytes.resize(end, '\0');
    std::memcpy(f.m_Bytes.data() + f.m_Position, ptr, static_cast<std::size_t>(count));
    f.m_Position += count;
    return count;
}

sf_count_t MemTell(void* user)
{
    return static_cast<tMemoryFile*>(user)->m_Position;
}

// The Ogg page checksum: CRC-32 with polynomial 0x04C11DB7, not reflected, starting at 0.
std::uint32_t OggCrc(const unsigned char* data, std::size_t size)
{
    static const auto table = []
    {
        std::uint32_t t[256];
        for (std::uint32_t i = 0; i < 256; ++i)
        {
            std::uint32_t r = i << 24;
            for (int k = 0; k < 8; ++k)
                r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : r << 1;
            t[i] = r;
        }
        return std::to_array(t);
    }();
    std::uint32_t crc = 0;
    for (std::size_t i = 0; i < size; ++i)
        crc = (crc << 8) ^ table[((crc >> 24) ^ data[i]) & 0xFF];
    return crc;
}

void PutLe32(unsigned char* at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<unsigned char>(v >> (8 * i));
}

std::string Lower(std::string s)
{
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return s;
}

bool EndsWith(const std::string& s, const std::string& end)
{
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

} // namespace

bool CSoundFile::SetOggSerial(std::string& bytes, std::uint32_t serial)
{
    auto* data = reinterpret_cast<unsigned char*>(bytes.data());
    std::size_t at = 0;
    while (at < bytes.size())
    {
        if (bytes.size() - at < 27 || std::memcmp(data + at, "OggS", 4) != 0)
            return false;
        const std::size_t segments = data[at + 26];
        if (bytes.size() - at < 27 + segments)
            return false;
        std::size_t size = 27 + segments;
        for (std::size_t i = 0; i < segments; ++i)
            size += data[at + 27 + i];
        if (bytes.size() - at < size)
            return false;
        PutLe32(data + at + 14, serial);
        PutLe32(data + at + 22, 0);
        PutLe32(data + at + 22, OggCrc(data + at, size));
        at += size;
    }
    return !bytes.empty();
}

bool CSoundFile::Write(const CSoundBuffer& sound, const std::string& path, std::string& error)
{
    const std::string ext = Lower(path);
    SF_INFO info{};
    info.samplerate = sound.SampleRate();
    info.channels = sound.Channels();
    const bool ogg = EndsWith(ext, ".ogg");
    if (ogg)
        info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    else if (EndsWith(ext, ".wav"))
        info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    else
    {
        error = path + ": the file name must end in .wav or .ogg";
        return false;
    }
    if (sound.Frames() == 0)
    {
        error = path + ": the sound is empty";
        return false;
    }
    SF_VIRTUAL_IO io{MemLength, MemSeek, MemRead, MemWrite, MemTell};
    tMemoryFile memory;
    SNDFILE* file = sf_open_virtual(&io, SFM_WRITE, &info, &memory);
    if (!file)
    {
        error = path + ": " + sf_strerror(nullptr);
        return false;
    }
    if (ogg)
    {
        // Good quality for music: libsndfile's scale runs from 0 (best) to 1 (smallest).
        double quality = 0.4;
        sf_command(file, SFC_SET_VBR_ENCODING_QUALITY, &quality, sizeof quality);
    }
    const sf_count_t frames = static_cast<sf_count_t>(sound.Frames());
    const bool written = sf_writef_float(file, sound.Samples().data(), frames) == frames;
    std::string libraryError = sf_strerror(file);
    sf_close(file);
    if (!written)
    {
        error = path + ": " + libraryError;
        return false;
    }
    if (ogg && !SetOggSerial(memory.m_Bytes, kOggSerial))
    {
        error = path + ": the encoder wrote no whole Ogg pages";
        return false;
    }
    if (!plat::WriteHostFileAtomically(path, memory.m_Bytes.data(), memory.m_Bytes.size()))
    {
        error = path + ": cannot write the file";
        return false;
    }
    return true;
}

std::optional<CSoundBuffer> CSoundFile::Read(const std::string& path, std::string& error)
{
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file)
    {
        error = path + ": " + sf_strerror(nullptr);
        return std::nullopt;
    }
    if (info.channels < 1 || info.channels > 2 || info.frames < 0)
    {
        sf_close(file);
        error = path + ": only mono and stereo sounds are measured";
        return std::nullopt;
    }
    CSoundBuffer sound(info.samplerate, info.channels, static_cast<std::size_t>(info.frames));
    const sf_count_t got = sf_readf_float(file, sound.Samples().data(), info.frames);
    sf_close(file);
    if (got != info.frames)
    {
        error = path + ": the file ends early";
        return std::nullopt;
    }
    return sound;
}
