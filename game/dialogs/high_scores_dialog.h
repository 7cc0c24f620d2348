// The local high-score table: one row per entry (place, name, score), the entry just made
// highlighted and held there, and "Publish", which posts that entry to the score server and
// opens the on-line table whether or not the post went through.
#pragma once

#include "frontend/dialog.h"

class CAIHighScoresDialog : public CAIDialog
{
  public:
    explicit CAIHighScoresDialog(const enXml* element);
    void Tick() override;

  private:
    // False when there is no list box (yet) to fill.
    static bool FillList();
    bool m_bListFilled = false;
};
