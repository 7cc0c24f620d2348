#include "platform/random.h"

namespace plat
{
namespace
{
std::uint32_t g_State = 1;
}

void SeedRandom(std::uint32_t seed) { g_State = seed; }

int Random()
{
    g_State = g_State * 214013u + 2531011u;
    return int((g_State >> 16) & 0x7FFF);
}

} // namespace plat
