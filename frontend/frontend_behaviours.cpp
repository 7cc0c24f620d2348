#include "frontend/frontend_behaviours.h"

#include "entities/ai_boot.h"
#include "frontend/alpha_progress.h"
#include "frontend/button.h"
#include "frontend/check_box.h"
#include "frontend/dialog.h"
#include "frontend/edit_box.h"
#include "frontend/external_intro_dialog.h"
#include "frontend/frontend_starter.h"
#include "frontend/intro_dialog.h"
#include "frontend/list_box.h"
#include "frontend/mouse_abs.h"
#include "frontend/profiler_dialog.h"
#include "frontend/progress.h"
#include "frontend/scrolling_text_static.h"
#include "frontend/sector_progress.h"
#include "frontend/slider.h"
#include "frontend/static.h"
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
    g_AIBoot.Register("CAIListBox", &CreateAIOf<CAIListBox>);
    g_AIBoot.Register("CAISlider", &CreateAIOf<CAISlider>);
    g_AIBoot.Register("CAIProgress", &CreateAIOf<CAIProgress>);
    g_AIBoot.Register("CAISectorProgress", &CreateAIOf<CAISectorProgress>);
    g_AIBoot.Register("CAIAlphaProgress", &CreateAIOf<CAIAlphaProgress>);
    g_AIBoot.Register("CAIStatic", &CreateAIOf<CAIStatic>);
    g_AIBoot.Register("CAIEditBox", &CreateAIOf<CAIEditBox>);
    g_AIBoot.Register("CAIScrollingTextStatic", &CreateAIOf<CAIScrollingTextStatic>);
}
