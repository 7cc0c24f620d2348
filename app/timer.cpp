#include "app/timer.h"

#include "platform/clock.h"

namespace
{

struct TimerState
{
    std::int64_t (*counter)() = nullptr;
    std::int64_t frequency = 0;
    bool stopped = true;
    std::int64_t stopTime = 0; // where a stopped timer stands; 0 while it runs
    // Whether a stop gave the timer its stop time: at program start it is stopped without one.
    bool hasStopTime = false;
    std::int64_t lastElapsedTime = 0;
    std::int64_t baseTime = 0;
};

TimerState g_Timer;

} // namespace

double AppTimer(int command)
{
    TimerState& t = g_Timer;
    if (!t.counter)
    {
        t.counter = plat::QueryCounter;
        t.frequency = plat::CounterFrequency();
    }

    // A stopped timer stands at its stop time, for a reset too (it starts again from where it
    // stopped). The flag decides, not the stop time: a clock may well read 0 when it is
    // stopped, and an advance must not freeze a running timer. Only the timer as the program
    // starts, stopped without ever having been stopped, resets from the clock.
    bool live =
        command == TimerStart || command == TimerAbsoluteTime || (command == TimerReset && !t.hasStopTime);
    std::int64_t now = t.stopped && !live ? t.stopTime : t.counter();
    auto seconds = [&t](std::int64_t counts)
    { return static_cast<double>(counts) / static_cast<double>(t.frequency); };

    switch (command)
    {
    case TimerReset:
        t.baseTime = now;
        t.lastElapsedTime = now;
        t.stopTime = 0;
        t.hasStopTime = false;
        t.stopped = false;
        return 0.0;
    case TimerStart:
        if (t.stopped)
            t.baseTime += now - t.stopTime;
        t.stopTime = 0;
        t.hasStopTime = false;
        t.lastElapsedTime = now;
        t.stopped = false;
        return 0.0;
    case TimerStop:
        if (!t.stopped)
        {
            t.stopTime = now;
            t.hasStopTime = true;
            t.lastElapsedTime = now;
            t.stopped = true;
        }
        return 0.0;
    case TimerAdvance:
        t.stopTime += t.frequency / 10;
        return 0.0;
    case TimerAbsoluteTime:
        return seconds(now);
    case TimerAppTime:
        return seconds(now - t.baseTime);
    case TimerElapsedTime:
    {
        double elapsed = seconds(now - t.lastElapsedTime);
        t.lastElapsedTime = now;
        return elapsed;
    }
    default:
        return -1.0;
    }
}

void SetAppTimerClock(std::int64_t (*counter)(), std::int64_t frequency)
{
    g_Timer = TimerState{};
    if (counter && frequency > 0)
    {
        g_Timer.counter = counter;
        g_Timer.frequency = frequency;
    }
}
