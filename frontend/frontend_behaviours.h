// The frontend's behaviour classes entered into the behaviour factory.
#pragma once

// Registers "CAIDialog", "CAIProfilerDialog", "CAIStatisticsDialog", "CAIIntroDialog",
// "CAIExternalIntroDialog" and "CAIFrontendStarter". Safe to call more than once.
void RegisterFrontendBehaviours();
