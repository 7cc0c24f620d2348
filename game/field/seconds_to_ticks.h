// Times given in seconds in the field's documents become whole ticks: value x 60 in single
// precision, truncated toward zero (0.35 s is 21 ticks). Every such key goes through this one
// helper so that all of them round alike.
#pragma once

inline int SecondsToTicks(float seconds)
{
    return static_cast<int>(seconds * 60.0f);
}
