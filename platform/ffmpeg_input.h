// A media file opened through FFmpeg, with the decoders of its best video stream and, when asked,
// its best audio stream, and the conversion of decoded pictures into the packed bottom-up BGR24
// rows the video layer hands out. Internal to the platform layer: only its .cpp files include it.
#pragma once

extern "C"
{
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <cstdint>
#include <string>
#include <vector>

namespace plat
{

class FfmpegInput
{
  public:
    enum class OpenResult
    {
        Ok,
        NotFound, // no file at the path
        NotMedia, // a file FFmpeg cannot read as media, or media of another kind than its name says
    };

    FfmpegInput();
    ~FfmpegInput();
    FfmpegInput(const FfmpegInput&) = delete;
    FfmpegInput& operator=(const FfmpegInput&) = delete;

    // Opens the engine path and the decoders of the best video stream and (with `withAudio`) the
    // best audio stream; a stream whose decoder cannot open is left out (index -1). A file whose
    // contents are of another kind than the one its name's extension stands for (a WAV sound
    // named as an AVI film) is refused. A failure, and a stream left out, is told in words in
    // m_sProblem.
    OpenResult Open(const std::string& enginePath, bool withAudio);

    // Packed rows of 24-bit blue, green, red pixels, the bottom row first, each row padded to a
    // multiple of four bytes. False when the picture cannot be converted.
    bool ToBottomUpBgr(const AVFrame* picture, std::vector<std::uint8_t>& out);

    // Bytes of one row of the bottom-up BGR24 form of a picture `width` pixels wide.
    static int BgrStride(int width) { return (width * 3 + 3) & ~3; }

    AVFormatContext* m_pFormat = nullptr;
    int m_iVideoStream = -1;
    AVCodecContext* m_pVideo = nullptr;
    int m_iAudioStream = -1;
    AVCodecContext* m_pAudio = nullptr;
    AVPacket* m_pPacket = nullptr;
    AVFrame* m_pFrame = nullptr;
    // Why Open failed or left a stream out, in words (FFmpeg's own text where it has one); empty
    // when all went well.
    std::string m_sProblem;

  private:
    // The stream's decoder, opened; null with the reason in `problem`.
    static AVCodecContext* OpenDecoder(const AVStream* stream, std::string& problem);

    SwsContext* m_pScaler = nullptr;
    std::vector<std::uint8_t> m_TopDown;
};

// Keeps FFmpeg's own messages about damaged input off stderr: the callers log what failed.
void QuietFfmpegLogs();

} // namespace plat
