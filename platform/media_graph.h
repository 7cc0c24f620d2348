// A media file played at its own pace on a worker thread: the stand-in for a filter graph that
// ends in a video renderer of the program's own. The source's streams are its output pins;
// rendering the video pin offers the sink packed 24-bit RGB pictures, which it may refuse, and
// from Run on, the worker hands the sink every picture at its presentation time. Results are
// 32-bit codes with the documented numbers of the graph's failures; the end of the media is an
// event that the window thread polls without waiting.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct SwrContext;

namespace plat
{

class FfmpegInput;

namespace media_result
{
constexpr std::int32_t Ok = 0;
constexpr std::int32_t False = 1;
constexpr std::int32_t Pointer = static_cast<std::int32_t>(0x80004003);
constexpr std::int32_t Fail = static_cast<std::int32_t>(0x80004005);
constexpr std::int32_t Unexpected = static_cast<std::int32_t>(0x8000FFFF);
constexpr std::int32_t InvalidArg = static_cast<std::int32_t>(0x80070057);
constexpr std::int32_t NotConnected = static_cast<std::int32_t>(0x80040209);
constexpr std::int32_t NotFound = static_cast<std::int32_t>(0x80040216);
constexpr std::int32_t CannotRender = static_cast<std::int32_t>(0x80040218);
constexpr std::int32_t TypeNotAccepted = static_cast<std::int32_t>(0x8004022A);
constexpr std::int32_t UnknownFileType = static_cast<std::int32_t>(0x80040240);
} // namespace media_result

// The end of the media (the graph's "complete" event).
constexpr std::int32_t kMediaEventComplete = 1;

// What a video pin offers: a video major type, packed RGB24 as the subtype, a video-info format
// block, and the bitmap header's size (a positive height: rows bottom up).
struct VideoMediaType
{
    bool bVideo = true;
    bool bRgb24 = true;
    bool bVideoInfo = true;
    int Width = 0;
    int Height = 0;
};

// The renderer at the end of a graph's video pin.
class VideoSink
{
  public:
    virtual ~VideoSink() = default;
    // Called while the pin connects, on the caller's thread: the type is checked, then set.
    virtual std::int32_t CheckMediaType(const VideoMediaType* type) = 0;
    virtual std::int32_t SetMediaType(const VideoMediaType& type) = 0;
    // On the worker thread: one picture as packed bottom-up rows of blue, green, red bytes, each
    // row padded to a multiple of four bytes.
    virtual std::int32_t DoRenderSample(const std::uint8_t* bits, std::size_t size) = 0;
};

class MediaGraph
{
  public:
    MediaGraph();
    // Stops the worker (joined) first.
    ~MediaGraph();
    MediaGraph(const MediaGraph&) = delete;
    MediaGraph& operator=(const MediaGraph&) = delete;

    // Opens the file at the engine path as the source: NotFound without a file, UnknownFileType
    // for a file that holds no media or media of another kind than its name says.
    std::int32_t AddSourceFilter(const std::string& enginePath);
    // After AddSourceFilter, in words: why it failed, or the streams of the file that cannot be
    // decoded (empty when there are none).
    const std::string& SourceProblem() const { return m_sSourceProblem; }
    // The source's output pins (its streams); 0 without a source.
    int PinCount() const;
    // NotConnected until the pin was rendered, then Ok.
    std::int32_t ConnectedTo(int pin) const;
    // Connects the pin: the video pin to `sink` (its refusal of the type is returned; a sink that
    // refuses in CheckMediaType gives TypeNotAccepted); the sound pin to the audio output (see
    // SetAudioOutput), and without a video pin its stamps pace the media to its end; other
    // streams cannot be rendered (CannotRender).
    std::int32_t Render(int pin, VideoSink* sink);

    // Before Render: whether the sound pin plays through the audio system (as a pushed stream,
    // at full volume) or is only decoded for its pace. Off at creation.
    void SetAudioOutput(bool on) { m_bAudioOutput = on; }
    // Whether a video pin is connected to a sink.
    bool HasVideo() const { return m_bVideoConnected; }

    // Starts (or resumes) delivering from the current position; Stop halts the worker, keeping
    // the position.
    std::int32_t Run();
    std::int32_t Stop();
    // Back to the start of the media (the next picture delivered is the first).
    std::int32_t SetPositionToStart();
    // Takes the oldest pending event without waiting: false when there is none.
    bool GetEvent(std::int32_t* code);

    // Length of the media in seconds (0 when unknown).
    double Duration() const;

  private:
    void WorkerLoop();
    // Decodes the sound packet in the input's packet and pushes it to the audio output.
    void PushSound();
    void OpenAudioOutput();
    void CloseAudioOutput();
    // Waits until the steady-clock time `until`; false when a stop or a restart is asked first.
    bool WaitUntil(std::chrono::steady_clock::time_point until);
    // Seconds from the start of the media to `stamp` of stream `stream`.
    double Seconds(int stream, std::int64_t stamp) const;

    std::unique_ptr<FfmpegInput> m_pInput;
    std::string m_sSourceProblem;
    VideoSink* m_pSink = nullptr;
    bool m_bVideoConnected = false, m_bAudioConnected = false;
    bool m_bAudioOutput = false;
    std::uint32_t m_hSound = 0;           // the pushed stream, 0 for none
    ::SwrContext* m_pResampler = nullptr; // the sound into 16-bit stereo
    std::vector<std::int16_t> m_Samples;

    std::thread m_Thread;
    mutable std::mutex m_Mutex;
    std::condition_variable m_Wake;
    bool m_bStopWanted = false;
    bool m_bRestartWanted = false;
    bool m_bEnded = false;  // the worker reached the end and posted the event
    double m_dPosition = 0; // seconds of media presented (where a run resumes)
    std::deque<std::int32_t> m_Events;
};

} // namespace plat
