#include "platform/ffmpeg_input.h"

#include "platform/host_paths.h"
#include "platform/riff.h"

extern "C"
{
#include <libavutil/imgutils.h>
#include <libavutil/log.h>
}

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace plat
{

void QuietFfmpegLogs()
{
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_level(AV_LOG_FATAL); });
}

namespace
{

// FFmpeg's own words for one of its error codes.
std::string FfmpegErrorText(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// A kind of file as messages name it: FFmpeg's long name up to its note in brackets ("WAV /
// WAVE"), else its short name.
std::string KindName(const AVInputFormat* format)
{
    std::string name = format->long_name ? format->long_name : format->name;
    const std::size_t note = name.find(" (");
    return note != std::string::npos && note > 0 ? name.substr(0, note) : name;
}

// Why the file at `host`, which FFmpeg read as `found`, is not the kind its name says: the
// formats that claim the name's extension, when there are any and `found` is none of them
// ("it is WAV / WAVE, not AVI as its name says"). Empty when they agree, or when no format
// claims the extension.
std::string OtherKind(const std::string& host, const AVInputFormat* found)
{
    const std::size_t slash = host.find_last_of('/');
    const std::string file = slash == std::string::npos ? host : host.substr(slash + 1);
    if (file.find('.') == std::string::npos)
        return {};
    std::string named;
    void* at = nullptr;
    for (const AVInputFormat* format; (format = av_demuxer_iterate(&at));)
        if (format->extensions && av_match_ext(file.c_str(), format->extensions))
        {
            if (format == found)
                return {};
            if (named.empty())
                named = KindName(format);
        }
    return named.empty() ? std::string()
                         : "it is " + KindName(found) + ", not " + named + " as its name says";
}

} // namespace

FfmpegInput::FfmpegInput() = default;

FfmpegInput::~FfmpegInput()
{
    sws_freeContext(m_pScaler);
    av_frame_free(&m_pFrame);
    av_packet_free(&m_pPacket);
    avcodec_free_context(&m_pVideo);
    avcodec_free_context(&m_pAudio);
    avformat_close_input(&m_pFormat);
}

AVCodecContext* FfmpegInput::OpenDecoder(const AVStream* stream, std::string& problem)
{
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!codec)
    {
        char tag[AV_FOURCC_MAX_STRING_SIZE] = {};
        problem = stream->codecpar->codec_id != AV_CODEC_ID_NONE
                      ? std::string("no decoder for ") + avcodec_get_name(stream->codecpar->codec_id)
                      : std::string("an unknown codec, tag ") +
                            av_fourcc_make_string(tag, stream->codecpar->codec_tag);
        return nullptr;
    }
    AVCodecContext* context = avcodec_alloc_context3(codec);
    if (!context)
    {
        problem = FfmpegErrorText(AVERROR(ENOMEM));
        return nullptr;
    }
    // One thread: pictures come out in order and the worker is the only one decoding.
    context->thread_count = 1;
    int code = avcodec_parameters_to_context(context, stream->codecpar);
    if (code >= 0)
        code = avcodec_open2(context, codec, nullptr);
    if (code < 0)
    {
        problem = FfmpegErrorText(code);
        avcodec_free_context(&context);
    }
    return context;
}

FfmpegInput::OpenResult FfmpegInput::Open(const std::string& enginePath, bool withAudio)
{
    QuietFfmpegLogs();
    m_sProblem.clear();
    std::string host;
    struct stat info
    {
    };
    if (!ToHostPath(enginePath, host))
    {
        m_sProblem = "its drive is not mapped";
        return OpenResult::NotFound;
    }
    if (stat(host.c_str(), &info) != 0)
    {
        m_sProblem = std::strerror(errno);
        return OpenResult::NotFound;
    }
    if (!S_ISREG(info.st_mode))
    {
        m_sProblem = "not a regular file";
        return OpenResult::NotFound;
    }
    // FFmpeg plays a film cut short as far as it goes: one that holds fewer bytes than its header
    // counts is refused here.
    if (std::FILE* file = std::fopen(host.c_str(), "rb"))
    {
        unsigned char head[12] = {};
        const std::size_t headLength = std::fread(head, 1, sizeof head, file);
        std::fclose(file);
        m_sProblem = RiffCutShort(head, headLength, std::uint64_t(info.st_size));
        if (!m_sProblem.empty())
            return OpenResult::NotMedia;
    }
    int code = avformat_open_input(&m_pFormat, host.c_str(), nullptr, nullptr);
    // A file of another kind than its name says (a sound named as a film) is not what was meant
    // to play there: it is refused, not played for whatever it holds.
    if (code >= 0)
    {
        m_sProblem = OtherKind(host, m_pFormat->iformat);
        if (!m_sProblem.empty())
            return OpenResult::NotMedia;
    }
    if (code >= 0)
        code = avformat_find_stream_info(m_pFormat, nullptr);
    if (code >= 0 && (!(m_pPacket = av_packet_alloc()) || !(m_pFrame = av_frame_alloc())))
        code = AVERROR(ENOMEM);
    if (code < 0)
    {
        m_sProblem = FfmpegErrorText(code);
        return OpenResult::NotMedia;
    }

    const int video = av_find_best_stream(m_pFormat, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    std::string problem;
    if (video >= 0 && (m_pVideo = OpenDecoder(m_pFormat->streams[video], problem)) && m_pVideo->width > 0 &&
        m_pVideo->height > 0)
        m_iVideoStream = video;
    else if (video >= 0)
    {
        avcodec_free_context(&m_pVideo);
        m_sProblem =
            "its pictures cannot be decoded (" + (problem.empty() ? "no picture size" : problem) + ")";
    }
    if (withAudio)
    {
        const int audio = av_find_best_stream(m_pFormat, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
        problem.clear();
        if (audio >= 0 && (m_pAudio = OpenDecoder(m_pFormat->streams[audio], problem)))
            m_iAudioStream = audio;
        else if (audio >= 0)
            m_sProblem +=
                (m_sProblem.empty() ? "" : "; ") + ("its sound cannot be decoded (" + problem + ")");
    }
    return OpenResult::Ok;
}

bool FfmpegInput::ToBottomUpBgr(const AVFrame* picture, std::vector<std::uint8_t>& out)
{
    const int width = picture->width, height = picture->height;
    if (width <= 0 || height <= 0)
        return false;
    m_pScaler = sws_getCachedContext(m_pScaler, width, height, static_cast<AVPixelFormat>(picture->format),
                                     width, height, AV_PIX_FMT_BGR24, SWS_POINT, nullptr, nullptr, nullptr);
    if (!m_pScaler)
        return false;
    const int stride = BgrStride(width);
    m_TopDown.resize(static_cast<std::size_t>(stride) * height);
    std::uint8_t* planes[4] = {m_TopDown.data(), nullptr, nullptr, nullptr};
    int strides[4] = {stride, 0, 0, 0};
    if (sws_scale(m_pScaler, picture->data, picture->linesize, 0, height, planes, strides) != height)
        return false;
    out.resize(m_TopDown.size());
    for (int row = 0; row < height; ++row)
        std::copy_n(m_TopDown.data() + static_cast<std::size_t>(row) * stride, stride,
                    out.data() + static_cast<std::size_t>(height - 1 - row) * stride);
    return true;
}

} // namespace plat
