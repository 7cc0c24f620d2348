#include "platform/video_writer.h"

#include "platform/ffmpeg_input.h"

extern "C"
{
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
}

#include <algorithm>

namespace plat
{

struct VideoWriter::State
{
    AVFormatContext* format = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* audio = nullptr;
    AVStream* videoStream = nullptr;
    AVStream* audioStream = nullptr;
    SwsContext* scaler = nullptr;
    AVFrame* picture = nullptr;
    AVFrame* sound = nullptr;
    AVPacket* packet = nullptr;
    std::int64_t pictures = 0, samples = 0;
    bool headerWritten = false;

    ~State()
    {
        sws_freeContext(scaler);
        av_frame_free(&picture);
        av_frame_free(&sound);
        av_packet_free(&packet);
        avcodec_free_context(&video);
        avcodec_free_context(&audio);
        if (format)
        {
            if (format->pb)
                avio_closep(&format->pb);
            avformat_free_context(format);
        }
    }

    // Sends `frame` (null: the end) and writes every packet that comes out.
    bool Encode(AVCodecContext* codec, AVStream* stream, const AVFrame* frame)
    {
        if (avcodec_send_frame(codec, frame) < 0)
            return false;
        for (;;)
        {
            const int got = avcodec_receive_packet(codec, packet);
            if (got == AVERROR(EAGAIN) || got == AVERROR_EOF)
                return true;
            if (got < 0)
                return false;
            av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            if (av_interleaved_write_frame(format, packet) < 0)
                return false;
        }
    }
};

VideoWriter::VideoWriter() = default;

VideoWriter::~VideoWriter()
{
    if (m_pState)
        Close();
}

bool VideoWriter::OpenVideo(int width, int height, int framesPerSecond, Codec codec, int keyInterval,
                            std::string* error)
{
    auto fail = [&](const char* why)
    {
        if (error)
            *error = why;
        m_pState.reset();
        return false;
    };
    State& s = *m_pState;
    const AVCodec* encoder =
        avcodec_find_encoder(codec == Codec::Lossless ? AV_CODEC_ID_FFV1 : AV_CODEC_ID_MPEG4);
    if (!encoder || !(s.video = avcodec_alloc_context3(encoder)))
        return fail("no video encoder");
    s.video->width = width;
    s.video->height = height;
    s.video->time_base = AVRational{1, framesPerSecond};
    s.video->framerate = AVRational{framesPerSecond, 1};
    s.video->pix_fmt = codec == Codec::Lossless ? AV_PIX_FMT_0RGB32 : AV_PIX_FMT_YUV420P;
    s.video->gop_size = std::max(keyInterval, 1);
    s.video->max_b_frames = 0;
    if (codec == Codec::Compressed)
    {
        s.video->flags |= AV_CODEC_FLAG_QSCALE;
        s.video->global_quality = FF_QP2LAMBDA * 2;
    }
    if (s.format->oformat->flags & AVFMT_GLOBALHEADER)
        s.video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(s.video, encoder, nullptr) < 0)
        return fail("the video encoder does not open");
    if (!(s.videoStream = avformat_new_stream(s.format, nullptr)) ||
        avcodec_parameters_from_context(s.videoStream->codecpar, s.video) < 0)
        return fail("no video stream");
    s.videoStream->time_base = s.video->time_base;
    s.videoStream->avg_frame_rate = s.video->framerate;
    s.picture = av_frame_alloc();
    if (!s.picture)
        return fail("out of memory");
    s.picture->format = s.video->pix_fmt;
    s.picture->width = width;
    s.picture->height = height;
    if (av_frame_get_buffer(s.picture, 0) < 0)
        return fail("out of memory");
    s.scaler = sws_getContext(width, height, AV_PIX_FMT_BGRA, width, height, s.video->pix_fmt, SWS_POINT,
                              nullptr, nullptr, nullptr);
    if (!s.scaler)
        return fail("no colour conversion");
    return true;
}

bool VideoWriter::Open(const std::string& hostPath, int width, int height, int framesPerSecond, Codec codec,
                       int keyInterval, int audioRate, int audioChannels, std::string* error)
{
    QuietFfmpegLogs();
    auto fail = [&](const char* why)
    {
        if (error)
            *error = why;
        m_pState.reset();
        return false;
    };
    const bool pictures = width != 0 || height != 0;
    if ((pictures && (width <= 0 || height <= 0 || framesPerSecond <= 0)) || (!pictures && audioRate <= 0))
        return fail("bad picture size or rate");
    m_pState = std::make_unique<State>();
    State& s = *m_pState;
    if (avformat_alloc_output_context2(&s.format, nullptr, nullptr, hostPath.c_str()) < 0 || !s.format)
        return fail("no container for this file name");
    if (pictures && !OpenVideo(width, height, framesPerSecond, codec, keyInterval, error))
        return false;

    if (audioRate > 0)
    {
        const AVCodec* pcm = avcodec_find_encoder(AV_CODEC_ID_PCM_S16LE);
        if (!pcm || !(s.audio = avcodec_alloc_context3(pcm)))
            return fail("no audio encoder");
        s.audio->sample_rate = audioRate;
        s.audio->sample_fmt = AV_SAMPLE_FMT_S16;
        av_channel_layout_default(&s.audio->ch_layout, std::max(audioChannels, 1));
        s.audio->time_base = AVRational{1, audioRate};
        if (avcodec_open2(s.audio, pcm, nullptr) < 0)
            return fail("the audio encoder does not open");
        if (!(s.audioStream = avformat_new_stream(s.format, nullptr)) ||
            avcodec_parameters_from_context(s.audioStream->codecpar, s.audio) < 0)
            return fail("no audio stream");
        s.audioStream->time_base = s.audio->time_base;
        if (!(s.sound = av_frame_alloc()))
            return fail("out of memory");
    }

    if (!(s.packet = av_packet_alloc()))
        return fail("out of memory");
    if (!(s.format->oformat->flags & AVFMT_NOFILE) &&
        avio_open(&s.format->pb, hostPath.c_str(), AVIO_FLAG_WRITE) < 0)
        return fail("the file cannot be written");
    if (avformat_write_header(s.format, nullptr) < 0)
        return fail("the container's header cannot be written");
    s.headerWritten = true;
    return true;
}

bool VideoWriter::WriteFrame(const std::uint32_t* argb)
{
    if (!m_pState || !m_pState->video || !argb)
        return false;
    State& s = *m_pState;
    if (av_frame_make_writable(s.picture) < 0)
        return false;
    // ARGB words in memory are blue, green, red, alpha bytes on the hosts we build for.
    const std::uint8_t* planes[4] = {reinterpret_cast<const std::uint8_t*>(argb), nullptr, nullptr, nullptr};
    const int strides[4] = {s.video->width * 4, 0, 0, 0};
    sws_scale(s.scaler, planes, strides, 0, s.video->height, s.picture->data, s.picture->linesize);
    s.picture->pts = s.pictures++;
    return s.Encode(s.video, s.videoStream, s.picture);
}

bool VideoWriter::WriteAudio(const std::int16_t* samples, int frames)
{
    if (!m_pState || !m_pState->audio || !samples || frames <= 0)
        return false;
    State& s = *m_pState;
    av_frame_unref(s.sound);
    s.sound->format = AV_SAMPLE_FMT_S16;
    s.sound->nb_samples = frames;
    s.sound->sample_rate = s.audio->sample_rate;
    if (av_channel_layout_copy(&s.sound->ch_layout, &s.audio->ch_layout) < 0 ||
        av_frame_get_buffer(s.sound, 0) < 0)
        return false;
    std::copy_n(samples, static_cast<std::size_t>(frames) * s.audio->ch_layout.nb_channels,
                reinterpret_cast<std::int16_t*>(s.sound->data[0]));
    s.sound->pts = s.samples;
    s.samples += frames;
    return s.Encode(s.audio, s.audioStream, s.sound);
}

bool VideoWriter::Close()
{
    if (!m_pState)
        return false;
    State& s = *m_pState;
    bool ok = s.headerWritten && (!s.video || s.Encode(s.video, s.videoStream, nullptr));
    if (ok && s.audio)
        ok = s.Encode(s.audio, s.audioStream, nullptr);
    if (s.headerWritten && av_write_trailer(s.format) < 0)
        ok = false;
    m_pState.reset();
    return ok;
}

} // namespace plat
