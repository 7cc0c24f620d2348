// Fuzz target: decoding a sound held in memory (a pack entry), through the virtual reader over
// the bytes. Any bytes must decode to whole stereo frames at a real rate within the length limit,
// or be refused, never crash or read out of bounds.
#include "platform/audio_decoder.h"

#include <cstdlib>

// The system's Vorbis decoding leaks its stream header on some damaged Ogg files (inside the
// library, after it has refused the file); that is theirs to fix and is not reported here.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:vorbis_info_init\n";
}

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
