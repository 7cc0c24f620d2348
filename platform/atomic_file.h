// Writing a whole file so that a failure never leaves it half written: the bytes go to a
// temporary file beside the target ("NAME.tmp-XXXXXX"), are flushed to the disk, the temporary
// file is renamed over the target and the folder is flushed, so the new name survives a power
// cut. On any failure the temporary file is removed and the old file stays whole. Also the other
// two halves of keeping a file safe: moving a file that could not be read out of the way of the
// next save, and removing the temporary files a killed save left behind.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace plat
{

// `enginePath` is an engine path ("Z:\Options.lbm"). True when the new content is in place;
// otherwise `why`, when given, receives the system's reason ("No space left on device").
bool WriteFileAtomically(const std::string& enginePath, const void* data, std::size_t size,
                         std::string* why = nullptr);
// The same on a host path (the data tools work on host paths).
bool WriteHostFileAtomically(const std::string& hostPath, const void* data, std::size_t size,
                             std::string* why = nullptr);
// Whether a file can be written into the host folder now: a small file is written there and
// removed. False with the system's reason in `why` (the folder missing, a file in its place, no
// permission, a full disk).
bool CanWriteInHostFolder(const std::string& hostFolder, std::string* why = nullptr);
bool CanWriteInFolder(const std::string& engineFolder, std::string* why = nullptr);

// Moves a file aside to "NAME.bad", or to "NAME.bad.1", "NAME.bad.2", ... when earlier copies
// stand there, so no kept copy is ever replaced. Returns the suffix it was kept under (".bad",
// ".bad.1"), "" when it could not be moved.
std::string KeepHostFileAside(const std::string& hostPath);
std::string KeepFileAside(const std::string& enginePath);

// Removes the temporary files of unfinished saves ("NAME.tmp-XXXXXX", regular files only) from
// a host folder; returns their names. Run at start-up, before anything is saved.
std::vector<std::string> RemoveStaleTemporaryFiles(const std::string& hostFolder);
std::vector<std::string> RemoveStaleTemporaryFilesIn(const std::string& engineFolder);

} // namespace plat
