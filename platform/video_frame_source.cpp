#include "platform/video_frame_source.h"

#include "platform/ffmpeg_input.h"

#include <algorithm>

namespace plat
{
namespace
{

std::int64_t PacketTimestamp(const AVPacket* packet)
{
    return packet->pts != AV_NOPTS_VALUE ? packet->pts : packet->dts;
}

} // namespace

VideoFrameSource::VideoFrameSource() = default;

VideoFrameSource::~VideoFrameSource() = default;

void VideoFrameSource::Close()
{
    m_pInput.reset();
    m_Timestamps.clear();
    m_KeyTimestamps.clear();
    m_uRate = m_uScale = 0;
    m_iLastFrame = -1;
    m_iNextFrame = 0;
    m_bDrained = false;
    m_Bits.clear();
}

bool VideoFrameSource::Open(const std::string& enginePath)
{
    Close();
    m_sProblem.clear();
    auto input = std::make_unique<FfmpegInput>();
    if (input->Open(enginePath, false) != FfmpegInput::OpenResult::Ok || input->m_iVideoStream < 0)
    {
        m_sProblem = !input->m_sProblem.empty() ? input->m_sProblem : "it holds no video";
        return false;
    }

    // The frames' stamps from the packets alone (nothing is decoded): the count and the key
    // frames to seek to.
    const int stream = input->m_iVideoStream;
    std::vector<std::int64_t> stamps, keys;
    while (av_read_frame(input->m_pFormat, input->m_pPacket) >= 0)
    {
        const std::int64_t stamp = PacketTimestamp(input->m_pPacket);
        if (input->m_pPacket->stream_index == stream && stamp != AV_NOPTS_VALUE)
        {
            stamps.push_back(stamp);
            if (input->m_pPacket->flags & AV_PKT_FLAG_KEY)
                keys.push_back(stamp);
        }
        av_packet_unref(input->m_pPacket);
    }
    if (keys.empty())
    {
        m_sProblem = "it holds no picture";
        return false;
    }
    std::sort(stamps.begin(), stamps.end());
    stamps.erase(std::unique(stamps.begin(), stamps.end()), stamps.end());
    std::sort(keys.begin(), keys.end());
    // Frames before the first key frame cannot be decoded: counting starts at it.
    stamps.erase(stamps.begin(), std::lower_bound(stamps.begin(), stamps.end(), keys.front()));
    if (stamps.empty())
    {
        m_sProblem = "it holds no picture";
        return false;
    }

    const AVStream* video = input->m_pFormat->streams[stream];
    AVRational rate = video->avg_frame_rate;
    if (rate.num <= 0 || rate.den <= 0)
        rate = video->r_frame_rate;
    m_uRate = rate.num > 0 ? static_cast<std::uint32_t>(rate.num) : 0;
    m_uScale = rate.den > 0 ? static_cast<std::uint32_t>(rate.den) : 0;
    m_Timestamps = std::move(stamps);
    m_KeyTimestamps = std::move(keys);
    m_pInput = std::move(input);
    if (!Seek(m_KeyTimestamps.front()))
    {
        Close();
        m_sProblem = "its first picture cannot be found";
        return false;
    }
    return true;
}

bool VideoFrameSource::Seek(std::int64_t keyTimestamp)
{
    if (av_seek_frame(m_pInput->m_pFormat, m_pInput->m_iVideoStream, keyTimestamp, AVSEEK_FLAG_BACKWARD) <
            0 &&
        avformat_seek_file(m_pInput->m_pFormat, m_pInput->m_iVideoStream, INT64_MIN, keyTimestamp,
                           keyTimestamp, 0) < 0)
        return false;
    avcodec_flush_buffers(m_pInput->m_pVideo);
    m_bDrained = false;
    m_iNextFrame = static_cast<int>(std::lower_bound(m_Timestamps.begin(), m_Timestamps.end(), keyTimestamp) -
                                    m_Timestamps.begin());
    return true;
}

const VideoFrame* VideoFrameSource::GetFrame(int index)
{
    if (!IsOpen() || index < 0 || index >= Length())
        return nullptr;
    if (index == m_iLastFrame)
        return &m_Frame;
    const std::int64_t target = m_Timestamps[static_cast<std::size_t>(index)];
    const auto key = std::upper_bound(m_KeyTimestamps.begin(), m_KeyTimestamps.end(), target) - 1;
    const int keyIndex = static_cast<int>(std::lower_bound(m_Timestamps.begin(), m_Timestamps.end(), *key) -
                                          m_Timestamps.begin());
    // Forward from where the decoder stands, unless a key frame after it is nearer.
    if (m_bDrained || index < m_iNextFrame || keyIndex > m_iNextFrame)
        if (!Seek(*key))
            return nullptr;
    m_iLastFrame = -1;
    if (!DecodeUntil(target))
        return nullptr;
    m_Frame.Width = m_pInput->m_pFrame->width;
    m_Frame.Height = m_pInput->m_pFrame->height;
    m_Frame.BitCount = 24;
    m_Frame.ImageSize = static_cast<std::uint32_t>(m_Bits.size());
    m_Frame.Bits = m_Bits.data();
    return &m_Frame;
}

bool VideoFrameSource::DecodeUntil(std::int64_t target)
{
    AVCodecContext* decoder = m_pInput->m_pVideo;
    AVFrame* picture = m_pInput->m_pFrame;
    AVPacket* packet = m_pInput->m_pPacket;
    for (;;)
    {
        const int received = avcodec_receive_frame(decoder, picture);
        if (received == 0)
        {
            std::int64_t stamp = picture->best_effort_timestamp;
            if (stamp == AV_NOPTS_VALUE)
                stamp =
                    m_iNextFrame < Length() ? m_Timestamps[static_cast<std::size_t>(m_iNextFrame)] : target;
            const int number = static_cast<int>(
                std::lower_bound(m_Timestamps.begin(), m_Timestamps.end(), stamp) - m_Timestamps.begin());
            m_iNextFrame = number + 1;
            if (stamp < target)
                continue;
            if (!m_pInput->ToBottomUpBgr(picture, m_Bits))
                return false;
            m_iLastFrame = std::min(number, Length() - 1);
            return true;
        }
        if (received != AVERROR(EAGAIN))
            return false; // the end, or a broken stream
        const int read = av_read_frame(m_pInput->m_pFormat, packet);
        if (read < 0)
        {
            // The end of the file: the decoder gives out what it still holds.
            m_bDrained = true;
            if (avcodec_send_packet(decoder, nullptr) < 0)
                return false;
            continue;
        }
        const bool ours = packet->stream_index == m_pInput->m_iVideoStream;
        const int sent = ours ? avcodec_send_packet(decoder, packet) : 0;
        av_packet_unref(packet);
        if (sent < 0 && sent != AVERROR_INVALIDDATA)
            return false;
    }
}

} // namespace plat
