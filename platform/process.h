// Starting other programs and asking about this one. Programs are started directly (never
// through a shell), with the given arguments and this process's environment.
#pragma once

#include <string>
#include <vector>

namespace plat
{

// This process's id.
int CurrentProcessId();
// True when `hostPath` is a regular file that this process may execute.
bool IsExecutableFile(const std::string& hostPath);
// Starts `hostPath` with `args` (after the program's own name). On success sets `pid` and
// returns true; false when the program could not be started.
bool SpawnProcess(const std::string& hostPath, const std::vector<std::string>& args, int& pid);
// Collects a finished child without waiting: true when `pid` has ended (and is collected).
bool ReapProcess(int pid);
// Waits up to `timeoutMs` for the child `pid` to end and collects it; false on timeout or
// when it is not our child. Its exit status (or -1 after a signal) goes to `status`.
bool WaitProcess(int pid, int timeoutMs, int& status);

} // namespace plat
