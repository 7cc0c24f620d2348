// Maps the engine's Windows-form paths ("Z:\Scenes\Game.lbm") to host paths and back, and
// performs the few host file operations the engine needs on such paths.
//
// Drives: "Z:" is the executable's folder, "C:" the host root "/"; more drives can be mapped
// (the per-user folder). Below a drive root every folder and file name is matched without
// regard to case: the exact name first, then a scan of the folder (remembered). The drive
// roots themselves keep their real case. A path without a drive is relative to the current
// folder; one that starts with a separator is relative to drive C.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace plat
{

// The running executable's full host path ("" when the system does not tell).
std::string ExecutablePathHost();
// The executable's folder as a host path, ending in '/'.
std::string ExeFolderHost();
// Replaces the executable's folder (tests, tools). An empty text restores the real one.
void SetExeFolderOverride(const std::string& hostFolder);

// Maps drive letter (case-insensitive) to a host folder; an empty folder removes the mapping.
// 'Z' follows the executable's folder and cannot be remapped.
void MapDrive(char letter, const std::string& hostFolder);

// The host path of an engine path. Existing names are found regardless of case; names that
// do not exist are kept as written, so the result can be used to create them. Returns false
// when the path names an unmapped drive.
bool ToHostPath(const std::string& enginePath, std::string& hostPath);
// The path to name a file by in a message: its host path, or the engine path itself when it names
// an unmapped drive, as plat::TerminalText shows it: a byte that is no UTF-8 as "\xFF", a control
// character as "\n" or "\x1B", so that the message keeps every byte that finds the file and no
// line breaks inside the path, on standard error, in the log and in a box alike. Not a path to
// open: ToHostPath gives that.
std::string HostPathForMessage(const std::string& enginePath);
// The engine form of a host path: under the executable's folder "Z:\...", under another
// mapped drive that drive, else "C:\...".
std::string ToEnginePath(const std::string& hostPath);

struct FileInfo
{
    bool isFolder = false;
    std::uint64_t size = 0;
    std::int64_t modTime = 0; // seconds since 1970, UTC
};

bool StatPath(const std::string& enginePath, FileInfo& info);

// The largest file the program reads whole; nothing it reads comes near it.
constexpr std::uint64_t kMaxReadFileSize = std::uint64_t(64) << 20;
// Why a file that exists was not opened for reading.
enum class ReadRefusal
{
    None,
    NotRegular, // a folder, a named pipe, a device
    TooLarge,   // more than kMaxReadFileSize bytes
};
// Opens a host file for reading ("rb") when it is a regular file of at most kMaxReadFileSize
// bytes; never blocks on a named pipe or a device. Null on any failure, with the refusal (None
// when the file is missing or cannot be opened).
std::FILE* OpenHostFileForReading(const std::string& hostPath, ReadRefusal* refusal = nullptr,
                                  std::uint64_t maxSize = kMaxReadFileSize);
// Opens a file with fopen modes ("rb", "wb", "ab"); a mode that only reads opens as
// OpenHostFileForReading does (with `maxSize`: a file read in parts, such as the pack, may be larger).
std::FILE* OpenFile(const std::string& enginePath, const char* mode, ReadRefusal* refusal = nullptr,
                    std::uint64_t maxSize = kMaxReadFileSize);
// Creates one folder; true when it was created or already is a folder. Otherwise `why`, when
// given, receives the system's reason ("Read-only file system", "Not a directory").
bool MakeFolder(const std::string& enginePath, std::string* why = nullptr);
bool RemoveFile(const std::string& enginePath);
// Renames a file, replacing what stands at the new name.
bool RenameFile(const std::string& engineFrom, const std::string& engineTo);

} // namespace plat
