// The renderer at the end of a streamed video: it accepts packed 24-bit RGB pictures, converts
// each one on the media's worker thread into the pixel format of its target texture, and hands
// the newest complete picture to the window thread, which alone copies it into the texture. With
// two target textures the pictures alternate between them, so the one shown is never the one
// being written.
#pragma once

#include "platform/gfx/resources.h"
#include "platform/media_graph.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

class CTextureRenderer : public plat::VideoSink
{
  public:
    // Stores the names; the textures are acquired when the video pin connects. `result` gets Ok.
    CTextureRenderer(std::int32_t* result, const std::string& texture1, const std::string& texture2);
    ~CTextureRenderer() override;

    // Ok for RGB24 video in a video-info block; Pointer for none, InvalidArg for another block,
    // Fail for another type.
    std::int32_t CheckMediaType(const plat::VideoMediaType* type) override;
    // Takes the picture's size and acquires the textures: the first one's failure refuses the
    // connection, the second one is optional.
    std::int32_t SetMediaType(const plat::VideoMediaType& type) override;
    // Worker thread: converts the picture for the write texture and publishes it.
    std::int32_t DoRenderSample(const std::uint8_t* bits, std::size_t size) override;

    // A texture of the cache by name: Ok with its format, False (1) when there is none, the
    // level description's failure, or TypeNotAccepted for a format a video cannot go into.
    std::int32_t AcquireTargetTexture(const std::string& name, gfx::Texture*& texture, gfx::Format& format);

    // Window thread: copies the newest published picture (if it was not copied yet) into its
    // texture, as much of it as fits.
    void PresentFrame();
    // The texture that holds the newest complete picture (texture 1 before the first one).
    gfx::Texture* GetCurrentTexture();

    int m_iVideoWidth = 0;
    int m_iVideoHeight = 0;
    int m_iSourceStride = 0;
    std::string m_sTexture1Name, m_sTexture2Name;
    gfx::Texture* m_pTexture1 = nullptr; // the texture cache's, not owned
    gfx::Format m_Format1 = gfx::Format::Unknown;
    gfx::Texture* m_pTexture2 = nullptr;
    gfx::Format m_Format2 = gfx::Format::Unknown;
    gfx::Texture* m_pWriteTexture = nullptr;
    gfx::Format m_WriteFormat = gfx::Format::Unknown;
    int m_iWriteIndex = 0;     // the texture the next picture goes to (worker thread)
    int m_iPublishedIndex = 0; // the texture that holds the newest copied picture

  private:
    std::mutex m_Mutex;                  // guards the pending picture and the indices
    std::vector<std::uint8_t> m_Scratch; // worker thread only: the picture being converted
    std::vector<std::uint8_t> m_Pending; // the newest complete picture, in its texture's format
    int m_iPendingIndex = 0;
    gfx::Format m_PendingFormat = gfx::Format::Unknown;
    bool m_bPending = false;
    bool m_bSmallerLogged = false;
};
