// The local high-score table: one row per entry (place, name, score), the entry just made
// highlighted and held there, and "Publish", which posts that entry to the score server and
// opens the on-line table whether or not the post went through. "Close" is always there to go
// back, also while there is something to publish. A grey "Publish" says why with one of two
// notes: only a new score from level 49 on can be published, or the newest score is published.
// A post that did not go through says so in a third note, beside the "Publish" still there for
// another try: the score could not be sent and can be published later.
#pragma once

#include "frontend/dialog.h"

class CAIHighScoresDialog : public CAIDialog
{
  public:
    // The notes shown with the grey "Publish", one at a time.
    static constexpr const char* kPublishNoteID = "HighScores\\PublishNote";
    static constexpr const char* kPublishedNoteID = "HighScores\\PublishedNote";
    // Shown with "Publish" while the last post from this page failed.
    static constexpr const char* kPublishLaterNoteID = "HighScores\\PublishLaterNote";

    explicit CAIHighScoresDialog(const enXml* element);
    void Tick() override;

  private:
    // False when there is no list box (yet) to fill.
    static bool FillList();
    bool m_bListFilled = false;
    // The newest entry went to the score server from this page; a new one comes only with a new
    // game, which loads the page afresh.
    bool m_bPublished = false;
    // The last post from this page did not go through; the score is still there to publish.
    bool m_bPostFailed = false;
};
