// Writes a video file from pictures drawn by code (and, optionally, 16-bit PCM sound): what the
// data tools and the tests make their videos with. The container follows the file's extension
// (".avi", ".mkv", ...); pictures are encoded losslessly or with a key frame every so many.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace plat
{

class VideoWriter
{
  public:
    enum class Codec
    {
        Lossless,   // every colour comes back exactly (FFV1)
        Compressed, // MPEG-4 part 2 at a high quality, key frames every `keyInterval` pictures
    };

    VideoWriter();
    ~VideoWriter(); // closes (finishing the file) when still open
    VideoWriter(const VideoWriter&) = delete;
    VideoWriter& operator=(const VideoWriter&) = delete;

    // A new file at the host path with `framesPerSecond` pictures of width x height (even sizes
    // for Compressed; 0 x 0 for sound alone), and with `audioRate` > 0 a sound track of that
    // rate and channel count. False with the reason in `error`.
    bool Open(const std::string& hostPath, int width, int height, int framesPerSecond, Codec codec,
              int keyInterval = 12, int audioRate = 0, int audioChannels = 0, std::string* error = nullptr);
    // One picture: width x height ARGB pixels, rows from the top (alpha is ignored).
    bool WriteFrame(const std::uint32_t* argb);
    // `frames` interleaved samples per channel.
    bool WriteAudio(const std::int16_t* samples, int frames);
    // Flushes the encoders and writes the file's trailer.
    bool Close();

  private:
    bool OpenVideo(int width, int height, int framesPerSecond, Codec codec, int keyInterval,
                   std::string* error);

    struct State;
    std::unique_ptr<State> m_pState;
};

} // namespace plat
