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
// Suspends the calling thread for the given milliseconds; 0 or less returns at once.
void SleepMilliseconds(int milliseconds);
// Suspends the calling thread for the given seconds, to the precision of the system's timers (a
// wait shorter than a millisecond sleeps rather than spins); 0 or less returns at once.
void SleepSeconds(double seconds);

} // namespace plat
