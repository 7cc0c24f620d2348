#include "platform/local_time.h"

#include <ctime>

namespace plat
{

namespace
{

tLocalTimeSource g_Source = nullptr;

LocalTime SystemLocalTime()
{
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    std::tm tm{};
    localtime_r(&ts.tv_sec, &tm);
    return LocalTime{tm.tm_year + 1900, tm.tm_mon + 1,         tm.tm_mday,
                     tm.tm_hour,        tm.tm_min,             tm.tm_sec,
                     int(ts.tv_nsec / 1000000)};
}

} // namespace

LocalTime GetLocalTime()
{
    return g_Source ? g_Source() : SystemLocalTime();
}

void SetLocalTimeSource(tLocalTimeSource source)
{
    g_Source = source;
}

} // namespace plat
