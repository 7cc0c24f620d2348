// The behaviour that streams a media file into one or two textures at the media's own pace (the
// pictures come on a worker thread) and puts the texture holding the newest complete picture on
// every mesh of its owner's model each tick. At the end the media starts again, or with
// bDieOnFinish (and not looped) the owner is killed.
#pragma once

#include "entities/ai.h"
#include "media/texture_renderer.h"
#include "platform/media_graph.h"

#include <cstdint>
#include <memory>
#include <string>

class enXml;

class CAIVideo2TextureDS : public C_AI
{
  public:
    // Keys: sSourceFile, sTargetTexture, sTargetTexture2 (optional; all made full paths), bLooped
    // (default true), bDieOnFinish.
    explicit CAIVideo2TextureDS(const enXml* element);
    // Stops the worker (and waits for it) before the renderer goes.
    ~CAIVideo2TextureDS() override;

    void Tick() override;

    // Builds and starts the graph: Ok, or the failing step's code (logged).
    std::int32_t BuildGraph();
    std::int32_t RenderOutputPins();
    // Handles at most one pending event of the graph.
    void PollEvents();

    std::string m_sSourceFile;
    std::string m_sTargetTexture;
    std::string m_sTargetTexture2;
    bool m_bLooped = true;
    bool m_bDieOnFinish = false;
    bool m_bRunning = false;

    // The renderer outlives the graph that feeds it (members go in reverse order).
    std::unique_ptr<CTextureRenderer> m_pRenderer;
    std::unique_ptr<plat::MediaGraph> m_pGraph;
};
