// The game's hit manager: the one instance of enHitManager, with the game's table of hit-group
// names.
#pragma once

#include "entities/hit_manager.h"

class gaHitManager : public tmSingletonGD<gaHitManager, enHitManager>
{
  public:
    std::uint32_t GetHitGroupMask(const std::string& name) override;
};
