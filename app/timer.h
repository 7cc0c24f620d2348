// The one process-wide timer of the frame: application time, time between loop passes, and a
// stop that cuts the stopped interval out of both. It counts with the monotonic high-resolution
// clock and starts out stopped.
#pragma once

#include <cstdint>

enum TimerCommand : int
{
    TimerReset = 0,        // application time counts again from now (a stopped timer: its stop time); runs
    TimerStart = 1,        // runs again; the stopped interval does not count
    TimerStop = 2,         // stops (a second stop does nothing)
    TimerAdvance = 3,      // moves a stopped timer on by 0.1 s
    TimerAbsoluteTime = 4, // seconds on the clock
    TimerAppTime = 5,      // seconds of application time
    TimerElapsedTime = 6,  // seconds since the previous elapsed query
};

// Runs one command and returns its time in seconds (0 for the commands that return none, and
// -1 for a number that is not a command).
double AppTimer(int command);

// Makes the timer count with another clock and puts it back into its state at program start
// (tests drive it with a clock of their own; null restores the monotonic clock).
void SetAppTimerClock(std::int64_t (*counter)(), std::int64_t frequency);
