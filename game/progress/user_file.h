// The game's own files in the per-user folder (profiles, high scores): read from there, else
// from the executable's folder (which the program never writes while it has a per-user folder);
// the file the program writes, when it exists but is refused, is moved aside (".bad", then
// ".bad.1", ...) before anything can write over it, so a damaged or foreign file is never
// silently replaced by an empty one.
#pragma once

#include <functional>
#include <string>
#include <vector>

// The file the compact binary form of the document `path` is stored in ("...lbm").
std::string StoredXmlPath(const std::string& path);

// Tries `read` on the per-user folder + `relative` (such as "\Profiles\Profiles.xml"), then on
// the executable's folder + `relative`. A per-user file that `read` refused is kept aside with a
// level-1 log line naming `what` ("profiles"); without a per-user folder that is the executable
// folder's file, and nothing else is tried. True when one was read.
bool ReadUserFile(const std::string& relative, const char* what,
                  const std::function<bool(const std::string& path)>& read);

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
