// The behaviour that plays a vector movie into a texture through the movie player: into a
// texture of the cache, or into one it makes at the screen's depth and puts on its model. It
// kills its owner when the player cannot start, and by default when the movie has finished.
// No movie control exists on this system, so here it always takes the first way out; the game
// shows no such movies.
#pragma once

#include "entities/ai.h"
#include "media/flash_listener.h"
#include "media/flash_player.h"

#include <string>

class enXml;

class CAIPlaySWFFile : public C_AI, public enFlashListener
{
  public:
    // Keys: sFileName and sTargetTextureFileName (relative to the behaviour's own document),
    // bDieOnFinish (default true), bAutoCreateTargetTexture, iTargetTextureWidth and
    // iTargetTextureHeight (default 1024), iForceAnimationWidth and iForceAnimationHeight.
    explicit CAIPlaySWFFile(const enXml* element);
    ~CAIPlaySWFFile() override;

    void Tick() override;
    bool Initialize();

    void OnMovieFinished(void* owner) override;
    void OnFSCommand(void* owner, std::string command, std::string arguments) override;

    std::string m_sFileName;
    bool m_bDieOnFinish = true;
    bool m_bAutoCreateTargetTexture = false;
    int m_iTargetTextureWidth = 1024;
    int m_iTargetTextureHeight = 1024;
    std::string m_sTargetTextureFileName;
    gfx::Texture* m_pTargetTexture = nullptr; // owned when auto-created, else the cache's
    int m_iForceAnimationWidth = 0;
    int m_iForceAnimationHeight = 0;
    bool m_bInitialized = false;
    enFlashPlayer m_Player;
};
