#include "platform/flash_control.h"

namespace plat
{
namespace
{

std::function<std::unique_ptr<FlashControl>()>& Factory()
{
    static std::function<std::unique_ptr<FlashControl>()> factory;
    return factory;
}

} // namespace

std::unique_ptr<FlashControl> CreateFlashControl()
{
    // No movie player exists on this system.
    return Factory() ? Factory()() : nullptr;
}

void SetFlashControlFactory(std::function<std::unique_ptr<FlashControl>()> factory)
{
    Factory() = std::move(factory);
}

} // namespace plat
