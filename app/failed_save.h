// A save of one of the player's own files (profiles, high scores, options, settings) that failed:
// one line in the debug log that tells the truth (the copy saved before is kept, or there was
// none), the file said on standard error once per run with its path and why, so a failed save
// never passes for a saved one, and the run remembered as one in which a save failed (the entry
// point then ends it with a failure status).
#pragma once

#include <string>

// `what` names the file ("profiles file"), `enginePath` the file written ("U:\...\Profiles.lbm"),
// `why` the system's reason.
void ReportFailedSave(const char* what, const std::string& enginePath, const std::string& why);
// The same for a file named by its host path (the settings file).
void ReportFailedHostSave(const char* what, const std::string& hostPath, const std::string& why);
// Whether any save has failed in this run.
bool AnySaveFailed();
// Forgets the failures recorded (tests: a new run).
void ForgetFailedSaves();
