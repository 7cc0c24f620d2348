// Times given in seconds in the field's documents become whole ticks: value x 60 in single
// precision, truncated toward zero (0.35 s is 21 ticks). Every such key goes through this one
// helper so that all of them round alike.
#pragma once

// A value outside the range of int (or not a number) cannot be truncated into one: it is held
// to the nearest end of the range (0 for not a number).
inline int TruncateToInt(double value)
{
    if (value != value)
        return 0;
    if (value >= 2147483647.0)
        return 2147483647;
    if (value <= -2147483648.0)
        return -2147483647 - 1;
    return static_cast<int>(value);
}

inline int SecondsToTicks(float seconds)
{
    return TruncateToInt(seconds * 60.0f);
}
