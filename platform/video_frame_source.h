// Frames of a video file one at a time, by number: the stand-in for reading frames out of an AVI
// stream. Frames are counted from the first one that decodes (so the first frame is number 0),
// and each comes as a packed bitmap of 24-bit blue, green, red pixels, bottom row first, with
// rows padded to a multiple of four bytes. The source remembers the last frame it decoded, so
// playing forward decodes each frame once; other jumps seek to the key frame before the wanted
// one and decode forward from there.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace plat
{

class FfmpegInput;

// One decoded frame: what a packed bitmap's header says of it, and its bits.
struct VideoFrame
{
    int Width = 0;
    int Height = 0; // positive: rows stored bottom up
    int BitCount = 24;
    std::uint32_t ImageSize = 0; // bytes of Bits
    const std::uint8_t* Bits = nullptr;
};

class VideoFrameSource
{
  public:
    VideoFrameSource();
    ~VideoFrameSource();
    VideoFrameSource(const VideoFrameSource&) = delete;
    VideoFrameSource& operator=(const VideoFrameSource&) = delete;

    // Opens the first video stream of the file at the engine path and counts its frames. False
    // (and closed) for a missing file, one that holds no decodable video, or no frame at all.
    bool Open(const std::string& enginePath);
    // Why the last Open failed, in words; empty after a success.
    const std::string& Problem() const { return m_sProblem; }
    void Close();
    bool IsOpen() const { return m_pInput != nullptr; }

    // The first frame's number (always 0) and the number of frames; -1 while closed.
    int Start() const { return IsOpen() ? 0 : -1; }
    int Length() const { return IsOpen() ? static_cast<int>(m_Timestamps.size()) : -1; }
    // Frames per second as the fraction Rate / Scale, as the file states it (either may be 0
    // when the file states none).
    std::uint32_t Rate() const { return m_uRate; }
    std::uint32_t Scale() const { return m_uScale; }

    // Frame `index` (0 .. Length() - 1), valid until the next call; null when it is out of range
    // or cannot be decoded.
    const VideoFrame* GetFrame(int index);

  private:
    // Decodes forward until the frame of timestamp `target` (or the next one after it) is out.
    bool DecodeUntil(std::int64_t target);
    bool Seek(std::int64_t keyTimestamp);

    std::unique_ptr<FfmpegInput> m_pInput;
    std::string m_sProblem;
    std::vector<std::int64_t> m_Timestamps;    // presentation stamps of the frames, in order
    std::vector<std::int64_t> m_KeyTimestamps; // of the key frames, in order
    std::uint32_t m_uRate = 0, m_uScale = 0;
    int m_iLastFrame = -1;   // the frame in m_Bits, -1 for none
    int m_iNextFrame = 0;    // the frame the decoder gives next
    bool m_bDrained = false; // the decoder was flushed at the end: the next frame needs a seek
    std::vector<std::uint8_t> m_Bits;
    VideoFrame m_Frame;
};

} // namespace plat
