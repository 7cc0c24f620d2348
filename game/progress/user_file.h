// The game's own files in the per-user folder (profiles, high scores), read through
// ReadUserFile (app/user_file_read.h), and the temporary files that saves cut off left beside them.
#pragma once

#include "app/user_file_read.h"

#include <string>
#include <vector>

// A temporary file of a cut-off save that was removed: its folder and its name.
struct tRemovedSave
{
    std::string sFolder;
    std::string sName;
};

// Removes the temporary files that saves cut off (a crash, a kill) left beside the per-user
// files: in the per-user folder (options), its "Profiles" and "HighScores" folders and the
// settings folder. Run at start-up, before anything is read or saved; that is before the options
// set the log level, so it returns what it removed for LogRemovedSaves to tell afterwards.
std::vector<tRemovedSave> RemoveUnfinishedSaves();
// Logs each removal at level 2.
void LogRemovedSaves(const std::vector<tRemovedSave>& removed);
