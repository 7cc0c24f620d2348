// The behaviour that plays a media file over the whole game picture (intro films): while it
// plays, the application's video-playing flag is set, so the frame shows the video instead of
// the scene. At the end of the media it stops and, by default, kills its owner. A file with
// sound only plays with the flag set too, so the scene stays hidden until it ends.
#pragma once

#include "entities/ai.h"
#include "media/video_window.h"
#include "platform/media_graph.h"

#include <cstdint>
#include <memory>
#include <string>

class enXml;

class CAIPlayVideoFile : public C_AI
{
  public:
    // Keys: sFileName (relative to the behaviour's own document), bDieOnFinish (default true).
    explicit CAIPlayVideoFile(const enXml* element);
    ~CAIPlayVideoFile() override;

    void Tick() override;

    // Builds the graph over the video window and starts it: Ok, or the failing step's code,
    // logged as "FAILED(hr=0x%x) in %s" with the step's text.
    std::int32_t InitVideoWindow();
    // The video window placed over the whole picture (it always is: nothing to fail).
    std::int32_t UpdateVideoWindowPosition();
    // Hides the window and lets the graph (its worker joined) and the window go.
    void ReleaseInterfaces();

    // How many players hold the application's video-playing flag: it is cleared only when the
    // last one lets go.
    static int PlayingCount();

    std::string m_sFileName;
    bool m_bDieOnFinish = true;
    bool m_bAudioOnly = false;
    bool m_bWindowed = true;
    // The graph feeds the window: it goes first.
    std::unique_ptr<CVideoWindow> m_pVideoWindow;
    std::unique_ptr<plat::MediaGraph> m_pGraph;

  private:
    // This player's share of the flag, taken and given back once each.
    void HoldVideoFlag();
    void ReleaseVideoFlag();
    // Stop, release, forget the file and give the flag back (the end or a failure).
    void Finish();

    bool m_bHoldsFlag = false;
};
