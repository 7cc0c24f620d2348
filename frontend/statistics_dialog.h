// The factory's "CAIStatisticsDialog": a dialog that registers like any other and kills its owner
// entity on its first tick, so a scene naming it is left without it after one update.
#pragma once

#include "frontend/dialog.h"

class CAIStatisticsDialog : public CAIDialog
{
  public:
    using CAIDialog::CAIDialog;

    void Tick() override;
};
