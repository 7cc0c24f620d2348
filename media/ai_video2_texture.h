// The behaviour that plays a video file into a texture of the texture cache frame by frame,
// timed by the game tick, so every model using that texture shows the video. It loops (or runs
// back and forth), or plays once and stays on its last frame, optionally killing its owner then.
// Only 24-bit frames are shown, into textures of 32-bit or 16-bit colour formats.
#pragma once

#include "entities/ai.h"
#include "platform/gfx/resources.h"
#include "platform/video_frame_source.h"

#include <cstdint>
#include <string>

class enXml;

class CAIVideo2Texture : public C_AI
{
  public:
    // Keys: sSourceFile, sTargetTexture (both made full paths), bLooped (default true),
    // bDieOnFinish, bPingPong.
    explicit CAIVideo2Texture(const enXml* element);
    ~CAIVideo2Texture() override;

    void Tick() override;

    // Frames per second from a file's rate and scale; false when they make no positive, finite
    // rate (a zero rate or scale), which counts as a video that did not open.
    static bool FramesPerSecondOf(std::uint32_t rate, std::uint32_t scale, float& framesPerSecond);

    std::string m_sSourceFile;
    std::string m_sTargetTexture;
    bool m_bLooped = true;
    bool m_bDieOnFinish = false;
    bool m_bPingPong = false;
    bool m_bForward = true;
    bool m_bReady = false;

    gfx::Texture* m_pTexture = nullptr; // the texture cache's, not owned
    gfx::Format m_Format = gfx::Format::Unknown;
    std::uint32_t m_uWidth = 0, m_uHeight = 0;

    plat::VideoFrameSource m_Video;
    int m_iStreamStart = -1;
    int m_iStreamLength = -1;
    float m_fFramesPerSecond = 0;
    float m_fPlayTime = 0;
    int m_iLastFrame = 0;

  private:
    bool OpenVideo();
    bool FetchTexture();
    void CopyFrame(int frame);
};
