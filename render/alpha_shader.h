// The alpha shader: colour and alpha become the product of the chosen sources (texture,
// texture factor, vertex colour), alike for both, for models blended with the alpha functions
// Normal, Add and Saturate.
#pragma once

#include "render/shader.h"

#include <string>

class enAlphaShader : public enShader
{
  public:
    // The parameters are "name=value" pairs separated by ',' or ';' naming the four members
    // below; a value is false when it reads "false" in any case. Bad pairs are logged and
    // skipped; `path` is the model document's, for the log.
    enAlphaShader(const std::string& parameters, const std::string& path);

    // Disables colour and alpha on stages 0-2, then modulates the sources chosen on stage 0
    // (and the third on stage 1).
    void Apply(gfx::Device* device, const CModel& model) override;

    bool bUseTextureAlpha = true;
    bool bUseTFactor = true;
    bool bTFactorAlphaReplicate = false;
    bool bUseVertColor = true;
};
