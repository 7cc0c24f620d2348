// The game's own files in the per-user folder (profiles, high scores): read from there, else
// from the executable's folder (which the program never writes); a per-user file that exists
// but is refused is moved aside (".bad") before anything can write over it, so a damaged or
// foreign file is never silently replaced by an empty one.
#pragma once

#include <functional>
#include <string>

// The file the compact binary form of the document `path` is stored in ("...lbm").
std::string StoredXmlPath(const std::string& path);

// Tries `read` on the per-user folder + `relative` (such as "\Profiles\Profiles.xml"), then on
// the executable's folder + `relative`. A per-user file that `read` refused is kept as ".bad"
// with a level-1 log line naming `what` ("profiles"). True when one of the two was read.
bool ReadUserFile(const std::string& relative, const char* what,
                  const std::function<bool(const std::string& path)>& read);
