// The monotonic high-resolution clock: a counter that never goes back, and its frequency in
// counts per second (the frame's timer measures loop passes with it).
#pragma once

#include <cstdint>

namespace plat
{

// The current counter value; 0 is an arbitrary point before the program started.
std::int64_t QueryCounter();
// Counts per second of QueryCounter (constant for the run).
std::int64_t CounterFrequency();
// Suspends the calling thread for the given milliseconds. 0 gives the processor up for a fraction
// of a millisecond (kZeroSleepMicroseconds) rather than returning at once: a loop that waits for
// a moment less than a millisecond away (the frame's, sleeping 90 % of what is left in whole
// milliseconds) would otherwise spin through its last millisecond. Less than 0 returns at once.
void SleepMilliseconds(int milliseconds);
inline constexpr int kZeroSleepMicroseconds = 500;

} // namespace plat
