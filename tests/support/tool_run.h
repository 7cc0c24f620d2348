// Running a command-line tool from a test: its exit code and everything it printed.
#pragma once

#include <filesystem>
#include <string>

struct ToolRun
{
    int status;         // the exit code, or -1 when it did not exit normally
    std::string output; // standard output and standard error together
};

// Runs `command` through the shell.
ToolRun Tool(const std::string& command);

// A path quoted for the shell (single quotes).
std::string Q(const std::filesystem::path& p);
