// Starting other programs and asking about this one. Programs are started directly (never
// through a shell), with the given arguments and this process's environment.
#pragma once

#include <functional>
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
// The full path of `name` in one of the folders of PATH where it is executable; empty when
// there is none.
std::string FindProgramOnPath(const std::string& name);
// Opens a web address in the user's browser through "xdg-open", started directly. False when it
// could not be started, or when the environment variable ZEPHON_NO_BROWSER is set to anything
// but "" or "0" (tests and CI runs switch the browser off this way).
bool OpenInBrowser(const std::string& url);
// Collects a finished child without waiting: true when `pid` has ended (and is collected).
bool ReapProcess(int pid);
// Waits up to `timeoutMs` for the child `pid` to end and collects it; false on timeout or
// when it is not our child. Its exit status (or -1 after a signal) goes to `status`.
bool WaitProcess(int pid, int timeoutMs, int& status);

// Ends the program at once with `code` through the C library's exit (its exit handlers run,
// nothing of the program's own shutdown does). A hook, when set, is called instead; should it
// return, the program still exits.
[[noreturn]] void ExitProgram(int code);
// Replaces the exit with a function (tests, which throw from it); an empty one restores it.
using ExitHook = std::function<void(int code)>;
void SetExitHook(ExitHook hook);

} // namespace plat
