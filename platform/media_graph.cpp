#include "platform/media_graph.h"

#include "platform/audio.h"
#include "platform/ffmpeg_input.h"

extern "C"
{
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <vector>

namespace plat
{
namespace
{

// How far ahead of its time a sound without pictures is pushed to the audio output.
constexpr double kSoundLead = 0.25;

} // namespace

MediaGraph::MediaGraph() = default;

MediaGraph::~MediaGraph()
{
    Stop();
    CloseAudioOutput();
    swr_free(&m_pResampler);
}

void MediaGraph::OpenAudioOutput()
{
    CloseAudioOutput();
    const AVCodecContext* audio = m_pInput->m_pAudio;
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    AVChannelLayout source{};
    swr_free(&m_pResampler);
    const bool made = av_channel_layout_copy(&source, &audio->ch_layout) >= 0 &&
                      swr_alloc_set_opts2(&m_pResampler, &stereo, AV_SAMPLE_FMT_S16, audio->sample_rate,
                                          &source, audio->sample_fmt, audio->sample_rate, 0, nullptr) >= 0 &&
                      swr_init(m_pResampler) >= 0;
    av_channel_layout_uninit(&source);
    if (!made)
    {
        swr_free(&m_pResampler);
        return;
    }
    m_hSound = GetAudio()->StreamCreatePush(audio->sample_rate, 2);
    if (m_hSound)
        GetAudio()->ChannelPlay(m_hSound, false);
}

void MediaGraph::CloseAudioOutput()
{
    if (m_hSound)
        GetAudio()->StreamFree(m_hSound);
    m_hSound = 0;
}

void MediaGraph::PushSound()
{
    FfmpegInput& in = *m_pInput;
    if (avcodec_send_packet(in.m_pAudio, in.m_pPacket) < 0)
        return;
    while (avcodec_receive_frame(in.m_pAudio, in.m_pFrame) == 0)
    {
        if (!m_pResampler || !m_hSound)
            continue;
        const int room = swr_get_out_samples(m_pResampler, in.m_pFrame->nb_samples);
        if (room <= 0)
            continue;
        m_Samples.resize(static_cast<std::size_t>(room) * 2);
        auto* out = reinterpret_cast<std::uint8_t*>(m_Samples.data());
        const int got = swr_convert(m_pResampler, &out, room,
                                    const_cast<const std::uint8_t**>(in.m_pFrame->extended_data),
                                    in.m_pFrame->nb_samples);
        if (got > 0)
            GetAudio()->StreamPutData(m_hSound, m_Samples.data(), static_cast<std::size_t>(got));
    }
}

std::int32_t MediaGraph::AddSourceFilter(const std::string& enginePath)
{
    if (m_pInput)
        return media_result::Unexpected;
    auto input = std::make_unique<FfmpegInput>();
    const FfmpegInput::OpenResult opened = input->Open(enginePath, true);
    m_sSourceProblem = input->m_sProblem;
    switch (opened)
    {
    case FfmpegInput::OpenResult::NotFound:
        return media_result::NotFound;
    case FfmpegInput::OpenResult::NotMedia:
        return media_result::UnknownFileType;
    case FfmpegInput::OpenResult::Ok:
        break;
    }
    m_pInput = std::move(input);
    return media_result::Ok;
}

int MediaGraph::PinCount() const
{
    return m_pInput ? static_cast<int>(m_pInput->m_pFormat->nb_streams) : 0;
}

std::int32_t MediaGraph::ConnectedTo(int pin) const
{
    if (pin < 0 || pin >= PinCount())
        return media_result::InvalidArg;
    const bool connected = (pin == m_pInput->m_iVideoStream && m_bVideoConnected) ||
                           (pin == m_pInput->m_iAudioStream && m_bAudioConnected);
    return connected ? media_result::Ok : media_result::NotConnected;
}

std::int32_t MediaGraph::Render(int pin, VideoSink* sink)
{
    if (pin < 0 || pin >= PinCount())
        return media_result::InvalidArg;
    if (ConnectedTo(pin) == media_result::Ok)
        return media_result::Unexpected;
    if (pin == m_pInput->m_iAudioStream)
    {
        m_bAudioConnected = true;
        if (m_bAudioOutput)
            OpenAudioOutput();
        return media_result::Ok;
    }
    if (pin != m_pInput->m_iVideoStream)
        return media_result::CannotRender;
    if (!sink)
        return media_result::Pointer;
    VideoMediaType type;
    type.Width = m_pInput->m_pVideo->width;
    type.Height = m_pInput->m_pVideo->height;
    if (sink->CheckMediaType(&type) != media_result::Ok)
        return media_result::TypeNotAccepted;
    const std::int32_t set = sink->SetMediaType(type);
    if (set < 0)
        return set;
    m_pSink = sink;
    m_bVideoConnected = true;
    return media_result::Ok;
}

std::int32_t MediaGraph::Run()
{
    if (!m_pInput)
        return media_result::Unexpected;
    if (m_hSound)
        GetAudio()->ChannelPlay(m_hSound, false);
    if (!m_Thread.joinable())
    {
        m_bStopWanted = false;
        m_Thread = std::thread(&MediaGraph::WorkerLoop, this);
    }
    return media_result::Ok;
}

std::int32_t MediaGraph::Stop()
{
    if (m_Thread.joinable())
    {
        {
            std::lock_guard lock(m_Mutex);
            m_bStopWanted = true;
        }
        m_Wake.notify_all();
        m_Thread.join();
    }
    if (m_hSound)
        GetAudio()->ChannelStop(m_hSound);
    return media_result::Ok;
}

std::int32_t MediaGraph::SetPositionToStart()
{
    if (!m_pInput)
        return media_result::Unexpected;
    {
        std::lock_guard lock(m_Mutex);
        m_bRestartWanted = true;
    }
    m_Wake.notify_all();
    return media_result::Ok;
}

bool MediaGraph::GetEvent(std::int32_t* code)
{
    std::lock_guard lock(m_Mutex);
    if (m_Events.empty() || !code)
        return false;
    *code = m_Events.front();
    m_Events.pop_front();
    return true;
}

double MediaGraph::Duration() const
{
    if (!m_pInput || m_pInput->m_pFormat->duration == AV_NOPTS_VALUE)
        return 0;
    return std::max(0.0, static_cast<double>(m_pInput->m_pFormat->duration) / AV_TIME_BASE);
}

double MediaGraph::Seconds(int stream, std::int64_t stamp) const
{
    const AVStream* s = m_pInput->m_pFormat->streams[stream];
    const std::int64_t start = s->start_time != AV_NOPTS_VALUE ? s->start_time : 0;
    return std::max(0.0, static_cast<double>(stamp - start) * av_q2d(s->time_base));
}

bool MediaGraph::WaitUntil(std::chrono::steady_clock::time_point until)
{
    std::unique_lock lock(m_Mutex);
    return !m_Wake.wait_until(lock, until, [this] { return m_bStopWanted || m_bRestartWanted; });
}

void MediaGraph::WorkerLoop()
{
    using Clock = std::chrono::steady_clock;
    FfmpegInput& in = *m_pInput;
    const auto at = [](Clock::time_point start, double seconds)
    { return start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds)); };
    Clock::time_point start;
    double end = 0; // where the media ends, in seconds
    {
        std::lock_guard lock(m_Mutex);
        start = at(Clock::now(), -m_dPosition);
        end = m_dPosition;
    }
    const int video = m_bVideoConnected ? in.m_iVideoStream : -1;
    // Without a picture to show, the sound's stamps give the pace.
    const int pacing = video >= 0 ? video : (m_bAudioConnected ? in.m_iAudioStream : -1);
    const double frameSeconds = video >= 0 && in.m_pFormat->streams[video]->avg_frame_rate.num > 0
                                    ? 1.0 / av_q2d(in.m_pFormat->streams[video]->avg_frame_rate)
                                    : 0.0;
    std::vector<std::uint8_t> bits;
    bool flushed = false;

    // Hands the sink every picture the decoder holds, each at its time; false when a stop or a
    // restart interrupts.
    const auto deliver = [&]
    {
        while (avcodec_receive_frame(in.m_pVideo, in.m_pFrame) == 0)
        {
            const std::int64_t stamp = in.m_pFrame->best_effort_timestamp;
            const double t = stamp == AV_NOPTS_VALUE ? end : Seconds(video, stamp);
            if (!WaitUntil(at(start, t)))
                return false;
            if (in.ToBottomUpBgr(in.m_pFrame, bits))
                m_pSink->DoRenderSample(bits.data(), bits.size());
            std::lock_guard lock(m_Mutex);
            m_dPosition = t;
            end = std::max(end, t + frameSeconds);
        }
        return true;
    };

    for (;;)
    {
        {
            std::unique_lock lock(m_Mutex);
            if (m_bEnded)
                m_Wake.wait(lock, [this] { return m_bStopWanted || m_bRestartWanted; });
            if (m_bStopWanted)
                return;
            if (m_bRestartWanted)
            {
                m_bRestartWanted = false;
                m_bEnded = false;
                m_dPosition = end = 0;
                flushed = false;
                lock.unlock();
                av_seek_frame(in.m_pFormat, -1,
                              in.m_pFormat->start_time != AV_NOPTS_VALUE ? in.m_pFormat->start_time : 0,
                              AVSEEK_FLAG_BACKWARD);
                if (in.m_pVideo)
                    avcodec_flush_buffers(in.m_pVideo);
                if (in.m_pAudio)
                    avcodec_flush_buffers(in.m_pAudio);
                if (m_hSound)
                    OpenAudioOutput(); // the old stream was told its end
                start = Clock::now();
                continue;
            }
        }

        if (av_read_frame(in.m_pFormat, in.m_pPacket) < 0)
        {
            // The end of the file: the last pictures, then the event once the last one's time
            // (or the sound's) is over.
            if (video >= 0 && !flushed)
            {
                flushed = true;
                avcodec_send_packet(in.m_pVideo, nullptr);
                if (!deliver())
                    continue;
            }
            if (m_hSound)
                GetAudio()->StreamPutData(m_hSound, nullptr, 0);
            if (!WaitUntil(at(start, end)))
                continue;
            std::lock_guard lock(m_Mutex);
            m_bEnded = true;
            m_Events.push_back(kMediaEventComplete);
            continue;
        }
        const int stream = in.m_pPacket->stream_index;
        if (stream == video)
        {
            const int sent = avcodec_send_packet(in.m_pVideo, in.m_pPacket);
            av_packet_unref(in.m_pPacket);
            if (sent >= 0 || sent == AVERROR_INVALIDDATA)
                deliver();
            continue;
        }
        if (stream == pacing && in.m_pPacket->pts != AV_NOPTS_VALUE)
        {
            const double t = Seconds(stream, in.m_pPacket->pts);
            const double length = static_cast<double>(in.m_pPacket->duration) *
                                  av_q2d(in.m_pFormat->streams[stream]->time_base);
            // Sound alone is handed to the audio output a little ahead of its time.
            const bool waited = WaitUntil(at(start, t - kSoundLead));
            if (waited && m_hSound)
                PushSound();
            av_packet_unref(in.m_pPacket);
            if (!waited)
                continue;
            std::lock_guard lock(m_Mutex);
            m_dPosition = t;
            end = std::max(end, t + length);
            continue;
        }
        if (stream == in.m_iAudioStream && m_bAudioConnected && m_hSound)
            PushSound(); // with pictures, the sound goes out as it is read
        av_packet_unref(in.m_pPacket);
    }
}

} // namespace plat
