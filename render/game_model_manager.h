// The game's model manager: the one instance of enModelManager. Its models start with point
// filtering for both the mip and the minification and magnification filters.
#pragma once

#include "render/model_manager.h"

class gaModelManager : public tmSingletonGD<gaModelManager, enModelManager>
{
  public:
    std::unique_ptr<CModel> CreateModel() override;
};
