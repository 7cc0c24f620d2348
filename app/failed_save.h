// A save of one of the player's own files (profiles, high scores, options, settings) that failed:
// one line in the debug log that tells the truth (the copy saved before is kept, or there was
// none), the file said on standard error once per run with its path and why, so a failed save
// never passes for a saved one, and the run remembered as one in which a save failed (the entry
// point then ends it with a failure status). Also the files no save of the run may write over: a
// file that was there at the start but could not be read (no permission) holds what the run never
// saw, so writing the run's defaults over it would lose it; each save refused for it is a failed
// save, said the same way.
#pragma once

#include <string>

// `what` names the file ("profiles file"), `enginePath` the file written ("U:\...\Profiles.lbm"),
// `why` the system's reason.
void ReportFailedSave(const char* what, const std::string& enginePath, const std::string& why);
// The same for a file named by its host path (the settings file).
void ReportFailedHostSave(const char* what, const std::string& hostPath, const std::string& why);
// Marks the file at `hostPath` as left as it was found for the rest of the run; `why` says why it
// was not taken ("it could not be read at the start (Permission denied)").
void KeepFileUnwritten(const std::string& hostPath, const std::string& why);
// True when the file at `enginePath` (or `hostPath`) was so marked: its save is then reported as a
// failed save, with that reason, and the caller writes nothing.
bool SaveRefusedForKeptFile(const char* what, const std::string& enginePath);
bool SaveRefusedForKeptHostFile(const char* what, const std::string& hostPath);
// Whether any save has failed in this run.
bool AnySaveFailed();
// Forgets the failures and the files kept unwritten (tests: a new run).
void ForgetFailedSaves();
