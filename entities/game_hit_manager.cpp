#include "entities/game_hit_manager.h"

#include "core/debug_log.h"
#include "platform/ascii.h"

namespace
{
struct tHitGroup
{
    const char* m_Name;
    std::uint32_t m_Mask;
};

// Compared ignoring ASCII case, in this order.
constexpr tHitGroup kHitGroups[] = {
    {"Ball", 0x2},      {"Shooting Ball", 0x4},  {"NonCollidable", 0x8}, {"Collidable", 0x10},
    {"Mouse", 0x10000}, {"Hitable", 0x10000000}, {"All", 0xFFFFFFFF},
};
} // namespace

std::uint32_t gaHitManager::GetHitGroupMask(const std::string& name)
{
    for (const tHitGroup& group : kHitGroups)
        if (plat::EqualsNoCaseAscii(name, group.m_Name))
            return group.m_Mask;
    CDebugLog::Instance()->Print(1, "Error: Wrong Hit Group name met: \"%s\".", name.c_str());
    return 0;
}
