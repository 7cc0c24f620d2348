// The local wall-clock time with milliseconds (log lines, file names, the dates of saves).
#pragma once

namespace plat
{

struct LocalTime
{
    int year, month, day; // month 1..12
    int hour, minute, second, millisecond;
};

LocalTime GetLocalTime();

// Where GetLocalTime reads the time: tests put a fixed date here; null gives the system's
// clock back.
using tLocalTimeSource = LocalTime (*)();
void SetLocalTimeSource(tLocalTimeSource source);

} // namespace plat
