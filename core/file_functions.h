// Paths and small file-system queries. Engine paths are Windows paths: a drive letter and colon
// start an absolute path and both '\' and '/' separate folders. Here paths are made absolute,
// resolved against the document that names them and normalised (lower case, single
// backslashes) into the key form that the caches and the pack file compare byte for byte.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// The executable's folder, ending in '\' ("Z:\": the host folder is mapped by the platform).
std::string GetExeFolder();
// The per-user data folder when set, else the executable's folder.
std::string GetUserFolder();
void SetUserFolder(const std::string& folder);

bool PathExists(const std::string& path);
// Opens a file to be read whole: only a regular file of at most 64 MB, so a named pipe or a
// device put in a file's place neither blocks nor exhausts memory. A file that exists but is
// refused for that is logged at level 1; null when it is refused, missing or unreadable, with
// `why`, when given, saying which ("it is not a regular file", "Permission denied").
std::FILE* OpenFileForReading(const std::string& path, std::string* why = nullptr);
// A folder and a name within it with one '\' between them, whether or not the folder ends in
// one or the name begins with one (the executable's folder ends in '\', the user's does not).
std::string JoinPath(const std::string& folder, const std::string& name);
// `fileName` made absolute: against the folder of `base` (a base with a '.' names a file), or
// without a base against the executable's folder unless it already has a drive.
std::string MakeFullPath(const std::string& fileName, const char* base = nullptr);
// `path` taken relative to `basePath` (the referring document); "." and ".." pieces at its
// front are resolved, never above the drive.
std::string ResolveRelativePath(const std::string& path, const std::string& basePath);
// In place: one leading '\' dropped, 'A'-'Z' lowered, '/' to '\', runs of '\' collapsed.
void NormalisePath(std::string& path);
// Last-write time in seconds since 1970 (UTC); 0 when the file does not exist.
std::int64_t GetFileModTime(const std::string& path);
// True when the folder was created or already exists; its parent must exist.
bool CreateFolder(const std::string& path);
// The whole contents of the loose file at `path` into `bytes`; false when it cannot be opened
// (then `*opened` is false) or read, with `why`, when given, saying why.
bool ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes, bool* opened = nullptr,
                   std::string* why = nullptr);
