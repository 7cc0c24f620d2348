// The particle-name list and the choice of the next name, shared by the sparks and stars
// generators: names are split at "," and ";", and each spawn takes the only name, a random one
// or the next in turn (the first spawn in turn takes the second name).
#pragma once

#include "platform/random.h"

#include <string>
#include <vector>

namespace effects
{

// The index of the name to spawn among `count` (at least 1) names; `last` is the index used
// before, and receives the new one.
inline int ChooseParticleName(int count, bool random, int& last)
{
    int index;
    if (count == 1)
        index = 0;
    else if (random)
        index = static_cast<int>(static_cast<long long>(count) * plat::Random() / plat::kRandomMax);
    else
        index = last + 1 >= count ? 0 : last + 1;
    if (index >= count)
        index = count - 1;
    last = index;
    return index;
}

} // namespace effects
