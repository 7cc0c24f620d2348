// How the program runs Lua chunks: a file (loose beside the program, else in the pack), a
// buffer or a string is loaded and then called in protected mode; a failure is handed to the
// state's global `_ALERT` with the error message and answered with the status numbers the
// scripts and the logs know (run 1, file 2, syntax 3, memory 4, error handler 5). Text chunks
// and precompiled chunks of this Lua version are both accepted, but a script file beside the
// program only as text: Lua runs a precompiled chunk unchecked, so those (the game's own scripts)
// come from the pack alone, whose entries are checked.
//
// A script file is read as every other file is (CMediaFiles): a loose copy that does not load
// (empty, cut short, precompiled, not Lua at all, failing as it runs, or leaving undefined a
// function its caller needs) gives way to the pack's copy, and is said once a run on standard
// error with its path on this machine and why. Only when no copy loads does the failure reach
// `_ALERT`.
//
// Also the one bridge for C++ exceptions across Lua: a C function called by Lua must not let an
// exception run through Lua's frames, so RunGuarded keeps it, turns it into a Lua error, and the
// protected call that catches that error throws it again on the C++ side (RethrowKeptException).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct lua_State;

namespace script
{

// Status numbers of a failed run.
constexpr int kStatusOk = 0, kStatusRun = 1, kStatusFile = 2, kStatusSyntax = 3, kStatusMemory = 4,
              kStatusErrorHandler = 5;
// What RunFile answers when neither a loose file nor a pack entry exists.
constexpr int kFileNotFound = -10;

// The status number of a status of the Lua library.
int StatusFromLua(int luaStatus);

// Loads and runs a chunk; on failure its message goes to `_ALERT` (or stderr when `_ALERT` is
// not a function). The stack is left as it was.
int DoBuffer(lua_State* L, const char* data, std::size_t size, const std::string& chunkName);
int DoString(lua_State* L, const std::string& code);
// Runs the first copy of the script file at the engine path that loads: the loose file (text
// only), else the pack entry of that path. A copy loads when it compiles, runs without error
// and leaves each of `functions` a global function (what the caller goes on to call).
// kFileNotFound when there is no loose file and no pack entry with data; when no copy loads, the status of the last one
// tried, the first Lua error having gone to `_ALERT`. A refused copy may have defined globals
// before it failed: the copy run after it defines its own over them.
int DoFile(lua_State* L, const std::string& path, const std::vector<std::string>& functions = {});

// `name` with its last three characters replaced by "lub" (names shorter stay as they are).
std::string ScriptFileName(const std::string& name);

// Calls `body` for a C function bound into Lua; an exception leaving it is kept and raised as a
// Lua error instead.
int RunGuarded(lua_State* L, int (*body)(lua_State*));
// Throws the exception kept by RunGuarded, if any (called after a protected call failed).
void RethrowKeptException();

} // namespace script
