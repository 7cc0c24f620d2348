#include "render/shader.h"

void enShader::Apply(gfx::Device*, const CModel&) {}
