#pragma once

#include <cstddef>

namespace plat
{

// Asks the memory system for an object's bytes ahead of their use, one request per cache line,
// without waiting for any of them. A frame's step follows a sleep of most of a frame, after
// which its objects are mostly out of the processor's caches (the more so in a virtual
// machine): a walk that reads object after object waits on each in turn, where requests made
// together beforehand are fetched side by side.
inline void PrefetchBytes(const void* object, std::size_t bytes)
{
    const char* p = static_cast<const char*>(object);
    for (std::size_t offset = 0; offset < bytes; offset += 64)
        __builtin_prefetch(p + offset);
}

} // namespace plat
