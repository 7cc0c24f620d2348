#include "frontend/frontend_behaviours.h"

#include "entities/ai_boot.h"
#include "frontend/button.h"
#include "frontend/check_box.h"
#include "frontend/dialog.h"
#include "frontend/external_intro_dialog.h"
#include "frontend/frontend_starter.h"
#include "frontend/intro_dialog.h"
#include "frontend/mouse_abs.h"
#include "frontend/profiler_dialog.h"
#include "frontend/statistics_dialog.h"
#include "frontend/tool_tip.h"

void RegisterFrontendBehaviours()
{
    // The factory keeps the first creator of a name, so a second call changes nothing.
    g_AIBoot.Register("CAIDialog", &CreateAIOf<CAIDialog>);
    g_AIBoot.Register("CAIProfilerDialog", &CreateAIOf<CAIProfilerDialog>);
    g_AIBoot.Register("CAIStatisticsDialog", &CreateAIOf<CAIStatisticsDialog>);
    g_AIBoot.Register("CAIIntroDialog", &CreateAIOf<CAIIntroDialog>);
    g_AIBoot.Register("CAIExternalIntroDialog", &CreateAIOf<CAIExternalIntroDialog>);
    g_AIBoot.Register("CAIFrontendStarter", &CreateAIOf<CAIFrontendStarter>);
    g_AIBoot.Register("CAIButton", &CreateAIOf<CAIButton>);
    g_AIBoot.Register("CAICheckBox", &CreateAIOf<CAICheckBox>);
    g_AIBoot.Register("CAIToolTip", &CreateAIOf<CAIToolTip>);
    g_AIBoot.Register("CAIMouseAbs", &CreateAIOf<CAIMouseAbs>);
}
