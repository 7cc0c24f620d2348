// A save of one of the player's own files (profiles, high scores, options, settings) that failed:
// one line in the debug log that tells the truth (the copy saved before is kept, or there was
// none), and the failed-save record of the platform (standard error once per file per run, and
// a failure status at the end of the run).
#pragma once

#include <string>

// `what` names the file ("profiles file"), `enginePath` the file written ("U:\...\Profiles.lbm"),
// `why` the system's reason.
void ReportFailedSave(const char* what, const std::string& enginePath, const std::string& why);
// The same for a file named by its host path (the settings file).
void ReportFailedHostSave(const char* what, const std::string& hostPath, const std::string& why);
