// The game's default entity class: an entity that may carry a second model, the 2D hit mask
// against which point queries decide exactly which pixels can be hit. It is 2D from
// construction, and its update leaves out the model's frame step and the billboard.
#pragma once

#include "entities/entity.h"

class CMQEntity : public CEntity
{
  public:
    CMQEntity();
    ~CMQEntity() override;

    bool CreateFromXml(const enXml* root) override;
    void Update() override;

    std::unique_ptr<CModel> m_p2DHitMaskModel;
};
