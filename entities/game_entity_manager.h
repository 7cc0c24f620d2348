// The game's entity manager: the one instance of enEntityManager. It makes an entity from an
// entity document (its class by the root's sClassID, CMQEntity by default) and by class ID.
#pragma once

#include "entities/entity_manager.h"

class gaEntityManager : public tmSingletonGD<gaEntityManager, enEntityManager>
{
  public:
    CEntity* CreateEntityFromFile(const std::string& path) override;
    CEntity* CreateEntityByClassID(const std::string& classID) override;
};
