// Fuzz target: decoding a sound held in memory (a pack entry), through the virtual reader over
// the bytes. Any bytes must decode to whole stereo frames at a real rate within the length limit,
// or be refused, never crash or read out of bounds.
#include "platform/audio_decoder.h"

#include <cstdlib>

// The library's own leak on damaged Ogg files is left out of the report by the platform layer.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    plat::PcmData pcm;
    if (plat::DecodeAudioMemory(data, size, pcm))
    {
        if (pcm.rate <= 0 || pcm.frames.empty() || pcm.frames.size() % 2 != 0 ||
            pcm.FrameCount() > plat::kMaxSampleFrames)
            std::abort();
    }
    return 0;
}
