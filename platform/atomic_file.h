// Writing a whole file so that a failure never leaves it half written: the bytes go to a
// temporary file beside the target, are flushed to the disk, and the temporary file is renamed
// over the target. On any failure the temporary file is removed and the old file stays whole.
#pragma once

#include <cstddef>
#include <string>

namespace plat
{

// `enginePath` is an engine path ("Z:\Options.lbm"). True when the new content is in place.
bool WriteFileAtomically(const std::string& enginePath, const void* data, std::size_t size);
// The same on a host path (the data tools work on host paths).
bool WriteHostFileAtomically(const std::string& hostPath, const void* data, std::size_t size);

} // namespace plat
