// Test videos drawn by code: frame k of a video shows the colour `colours[k]` over its top half
// and black below, so a test can tell the frames, their order and which way up they arrived.
#pragma once

#include "platform/video_writer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// A few colours far apart from each other in every channel pair (ARGB).
inline const std::vector<std::uint32_t>& TestVideoColours()
{
    static const std::vector<std::uint32_t> colours = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00,
                                                       0xFF00FFFF, 0xFFFF00FF, 0xFFFFFFFF, 0xFF808080};
    return colours;
}

// Writes `frames` frames of width x height cycling through TestVideoColours, at `fps`.
inline void WriteTestVideo(const std::filesystem::path& file, int frames, int fps, int width = 32,
                           int height = 32,
                           plat::VideoWriter::Codec codec = plat::VideoWriter::Codec::Lossless,
                           int keyInterval = 12)
{
    std::filesystem::create_directories(file.parent_path());
    plat::VideoWriter writer;
    std::string error;
    ASSERT_TRUE(writer.Open(file.string(), width, height, fps, codec, keyInterval, 0, 0, &error)) << error;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
    for (int k = 0; k < frames; ++k)
    {
        const std::uint32_t colour =
            TestVideoColours()[static_cast<std::size_t>(k) % TestVideoColours().size()];
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                pixels[static_cast<std::size_t>(y) * width + x] = y < height / 2 ? colour : 0xFF000000;
        ASSERT_TRUE(writer.WriteFrame(pixels.data()));
    }
    ASSERT_TRUE(writer.Close());
}

// Whether two ARGB colours agree in every channel within `tolerance` (lossy codecs).
inline bool NearColour(std::uint32_t a, std::uint32_t b, int tolerance = 0)
{
    for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) >
            tolerance)
            return false;
    return true;
}

// Writes a file of sound alone (a quiet tone) lasting `seconds` (".wav", ".mka", ...).
inline void WriteTestSound(const std::filesystem::path& file, double seconds, int rate = 22050)
{
    std::filesystem::create_directories(file.parent_path());
    plat::VideoWriter writer;
    std::string error;
    ASSERT_TRUE(writer.Open(file.string(), 0, 0, 0, plat::VideoWriter::Codec::Lossless, 1, rate, 2, &error))
        << error;
    const int frames = static_cast<int>(seconds * rate);
    std::vector<std::int16_t> samples(static_cast<std::size_t>(frames) * 2);
    for (int i = 0; i < frames; ++i)
        samples[2 * i] = samples[2 * i + 1] = static_cast<std::int16_t>((i / 50) % 2 ? 1000 : -1000);
    for (int at = 0; at < frames; at += 1024)
        ASSERT_TRUE(writer.WriteAudio(samples.data() + 2 * at, std::min(1024, frames - at)));
    ASSERT_TRUE(writer.Close());
}

// Writes a test video whose codec tag is damaged in both places the file names it ("ZZZ9"): the
// pictures are there, but nothing can decode them.
inline void WriteTestVideoOfUnknownCodec(const std::filesystem::path& file, int frames, int fps)
{
    WriteTestVideo(file, frames, fps);
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    int tags = 0;
    for (std::size_t at = bytes.find("FFV1"); at != std::string::npos;
         at = bytes.find("FFV1", at + 4), ++tags)
        bytes.replace(at, 4, "ZZZ9");
    ASSERT_EQ(tags, 2);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}
