#include "platform/audio_decoder.h"

#include "platform/host_paths.h"
#include "platform/riff.h"
#include "platform/third_party_leaks.h"

#include <sndfile.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#ifdef ZEPHON_LEAK_CHECKER
// libsndfile's Ogg reader leaves the Vorbis decoder's header state behind (about 5.7 KB) when it
// refuses a damaged Ogg file: the allocation is made and lost inside the library, after it has
// refused the file, with nothing handed back to free. Only that allocation is left out of the
// leak report; everything the decoder hands us is freed on every path.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:vorbis_info_init\n";
}
#endif

namespace plat
{

namespace
{

// libsndfile reads through these: a byte range of an open file, or a block of memory. Offsets
// seen by the decoder start at the range's first byte.
struct ByteRange
{
    std::FILE* file = nullptr;           // a file range...
    const unsigned char* data = nullptr; // ...or memory
    sf_count_t begin = 0;
    sf_count_t length = 0;
    sf_count_t position = 0;
};

sf_count_t RangeLength(void* user)
{
    return static_cast<ByteRange*>(user)->length;
}

sf_count_t RangeSeek(sf_count_t offset, int whence, void* user)
{
    ByteRange* range = static_cast<ByteRange*>(user);
    sf_count_t target = offset;
    if (whence == SEEK_CUR)
        target += range->position;
    else if (whence == SEEK_END)
        target += range->length;
    range->position = std::clamp<sf_count_t>(target, 0, range->length);
    return range->position;
}

sf_count_t RangeRead(void* destination, sf_count_t count, void* user)
{
    ByteRange* range = static_cast<ByteRange*>(user);
    count = std::clamp<sf_count_t>(count, 0, range->length - range->position);
    if (count == 0)
        return 0;
    if (range->data)
    {
        std::memcpy(destination, range->data + range->position, std::size_t(count));
    }
    else
    {
        if (fseeko(range->file, off_t(range->begin + range->position), SEEK_SET) != 0)
            return 0;
        count = sf_count_t(std::fread(destination, 1, std::size_t(count), range->file));
    }
    range->position += count;
    return count;
}

sf_count_t RangeWrite(const void*, sf_count_t, void*)
{
    return 0; // read only
}

sf_count_t RangeTell(void* user)
{
    return static_cast<ByteRange*>(user)->position;
}

SF_VIRTUAL_IO g_RangeIo = {RangeLength, RangeSeek, RangeRead, RangeWrite, RangeTell};

void SetError(std::string* error, std::string text)
{
    if (error)
        *error = std::move(text);
}

// Whether the decoder can count on the frame count its format states: a file that yields fewer
// lost some of its sound.
bool ExactFrameCount(const SF_INFO& info)
{
    const int major = info.format & SF_FORMAT_TYPEMASK;
    return (major == SF_FORMAT_WAV || major == SF_FORMAT_OGG || major == SF_FORMAT_FLAC) && info.frames > 0 &&
           info.frames < SF_COUNT_MAX;
}

// The sound of the range opened for reading; null with the reason in `error` when the data holds
// none this build can decode, or is cut short: a RIFF file (WAV) whose header counts more bytes
// than there are, an Ogg stream without its end.
SNDFILE* OpenRange(ByteRange& range, SF_INFO& info, std::string* error)
{
    unsigned char head[12] = {};
    const sf_count_t headLength = RangeRead(head, sizeof head, &range);
    range.position = 0;
    if (headLength == 0)
    {
        SetError(error, "it is empty");
        return nullptr;
    }
    if (std::string cut = RiffCutShort(head, std::size_t(headLength), std::uint64_t(range.length));
        !cut.empty())
    {
        SetError(error, std::move(cut));
        return nullptr;
    }
    info = SF_INFO{};
    SNDFILE* file = sf_open_virtual(&g_RangeIo, SFM_READ, &info, &range);
    if (!file)
    {
        std::string why = sf_strerror(nullptr);
        while (!why.empty() && (why.back() == '.' || why.back() == '\n'))
            why.pop_back();
        SetError(error, why.empty() ? "it holds no sound" : why);
        return nullptr;
    }
    if (info.channels <= 0 || info.samplerate <= 0)
    {
        sf_close(file);
        SetError(error, "it holds no sound");
        return nullptr;
    }
    if ((info.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_OGG &&
        (info.frames <= 0 || info.frames >= SF_COUNT_MAX))
    {
        sf_close(file);
        SetError(error, "it is cut short: its stream does not end");
        return nullptr;
    }
    return file;
}

// Reads up to `count` frames of `file` (with `channels` channels) as stereo into `out`.
std::size_t ReadStereo(SNDFILE* file, int channels, float* out, std::size_t count,
                       std::vector<float>& scratch)
{
    if (channels == 2)
        return std::size_t(sf_readf_float(file, out, sf_count_t(count)));
    scratch.resize(count * std::size_t(channels));
    const std::size_t read = std::size_t(sf_readf_float(file, scratch.data(), sf_count_t(count)));
    for (std::size_t f = 0; f < read; ++f)
    {
        const float* in = scratch.data() + f * std::size_t(channels);
        out[2 * f] = in[0];
        out[2 * f + 1] = channels == 1 ? in[0] : in[1];
    }
    return read;
}

bool DecodeWhole(SNDFILE* file, const SF_INFO& info, PcmData& out, std::string* error)
{
    if (!file)
        return false;
    bool ok = info.channels > 0 && info.samplerate > 0;
    out.rate = info.samplerate;
    out.frames.clear();
    // A sample is kept as long as its sound is known, so its frames get a block of their own
    // size: the header's frame count sizes it, and a file that holds another number of frames
    // (they are read until it ends, not trusted to the header) gets its block fitted at the end.
    // Grown chunk by chunk, the block held up to twice the frames.
    if (ok && info.frames > 0 && std::uint64_t(info.frames) <= kMaxSampleFrames)
        out.frames.reserve(2 * std::size_t(info.frames));
    const std::size_t chunk = 16384;
    std::vector<float> scratch, block(2 * chunk);
    while (ok)
    {
        const std::size_t read = ReadStereo(file, info.channels, block.data(), chunk, scratch);
        if (read == 0)
            break;
        out.frames.insert(out.frames.end(), block.begin(), block.begin() + std::ptrdiff_t(2 * read));
        if (out.FrameCount() > kMaxSampleFrames)
            ok = false;
    }
    sf_close(file);
    if (out.frames.capacity() != out.frames.size())
        out.frames.shrink_to_fit();
    if (!ok)
        SetError(error, "it is longer than " + std::to_string(kMaxSampleFrames / 48000 / 60) + " minutes");
    else if (out.frames.empty())
    {
        SetError(error, "it holds no sound");
        ok = false;
    }
    else if (ExactFrameCount(info) && out.FrameCount() < std::uint64_t(info.frames))
    {
        SetError(error, "only " + std::to_string(out.FrameCount()) + " of its " +
                            std::to_string(info.frames) + " frames can be decoded");
        ok = false;
    }
    return ok;
}

class FileRangeStream : public StreamSource
{
  public:
    ~FileRangeStream() override
    {
        if (m_pSound)
            sf_close(m_pSound);
        if (m_Range.file)
            std::fclose(m_Range.file);
    }

    bool Open(const std::string& hostPath, std::uint64_t offset, std::uint64_t length, std::string* error)
    {
        // Regular files only (a named pipe would block); a stream is read in parts, so any length.
        m_Range.file = OpenHostFileForReading(hostPath, nullptr, UINT64_MAX);
        if (!m_Range.file || fseeko(m_Range.file, 0, SEEK_END) != 0)
        {
            SetError(error, "it cannot be opened");
            return false;
        }
        const sf_count_t fileLength = ftello(m_Range.file);
        if (fileLength < 0 || sf_count_t(offset) >= fileLength)
        {
            SetError(error, "it is empty");
            return false;
        }
        m_Range.begin = sf_count_t(offset);
        m_Range.length = fileLength - m_Range.begin;
        if (length > 0)
            m_Range.length = std::min(m_Range.length, sf_count_t(length));
        m_pSound = OpenRange(m_Range, m_Info, error);
        return m_pSound != nullptr;
    }

    int Rate() const override { return m_Info.samplerate; }

    std::size_t Read(float* out, std::size_t count) override
    {
        return ReadStereo(m_pSound, m_Info.channels, out, count, m_Scratch);
    }

    bool Rewind() override { return sf_seek(m_pSound, 0, SEEK_SET) == 0; }

    std::int64_t Frames() const override
    {
        return m_Info.frames > 0 && m_Info.frames < SF_COUNT_MAX ? std::int64_t(m_Info.frames) : -1;
    }

  private:
    ByteRange m_Range;
    SF_INFO m_Info{};
    SNDFILE* m_pSound = nullptr;
    std::vector<float> m_Scratch;
};

} // namespace

bool DecodeAudioFile(const std::string& hostPath, PcmData& out, std::string* error)
{
    // Read through our own opening, so a named pipe or a device is refused rather than waited on.
    ByteRange range;
    range.file = OpenHostFileForReading(hostPath);
    if (!range.file)
    {
        SetError(error, "it cannot be opened");
        return false;
    }
    if (fseeko(range.file, 0, SEEK_END) != 0 || (range.length = ftello(range.file)) < 0)
    {
        std::fclose(range.file);
        SetError(error, "it cannot be read");
        return false;
    }
    SF_INFO info{};
    SNDFILE* file = OpenRange(range, info, error);
    const bool ok = DecodeWhole(file, info, out, error);
    std::fclose(range.file);
    return ok;
}

bool DecodeAudioMemory(const void* data, std::size_t size, PcmData& out, std::string* error)
{
    if (!data || size == 0)
    {
        SetError(error, "it is empty");
        return false;
    }
    ByteRange range;
    range.data = static_cast<const unsigned char*>(data);
    range.length = sf_count_t(size);
    SF_INFO info{};
    SNDFILE* file = OpenRange(range, info, error);
    return DecodeWhole(file, info, out, error);
}

std::unique_ptr<StreamSource> OpenAudioStream(const std::string& hostPath, std::uint64_t offset,
                                              std::uint64_t length, std::string* error)
{
    auto stream = std::make_unique<FileRangeStream>();
    if (!stream->Open(hostPath, offset, length, error))
        return nullptr;
    return stream;
}

} // namespace plat
