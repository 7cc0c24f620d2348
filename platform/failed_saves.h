// The saves of the player's own files (profiles, high scores, options, settings) that failed in
// this run. Each file is said on standard error once per run, with its path and why, so a failed
// save never passes for a saved one; the entry point ends a run in which any save failed with a
// failure status.
#pragma once

#include <string>

namespace plat
{

// Records that the file at `hostPath` (`what`: "profiles file") could not be saved, `why` being
// the system's reason and `oldKept` whether an earlier copy of it still stands. The first
// report of a file in a run goes to standard error; true then.
bool ReportFailedSave(const std::string& what, const std::string& hostPath, const std::string& why,
                      bool oldKept);
// Whether any save has failed in this run.
bool AnySaveFailed();
// Forgets the failures recorded (tests: a new run).
void ForgetFailedSaves();

} // namespace plat
