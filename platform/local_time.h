// The local wall-clock time with milliseconds (log lines, file names).
#pragma once

namespace plat
{

struct LocalTime
{
    int year, month, day; // month 1..12
    int hour, minute, second, millisecond;
};

LocalTime GetLocalTime();

} // namespace plat
