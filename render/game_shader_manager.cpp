#include "render/game_shader_manager.h"

#include "render/alpha_shader.h"
#include "render/alpha_texture_shader.h"
#include "render/tfactor_saturate_shader.h"

namespace
{

template <class T> std::unique_ptr<enShader> Make(const std::string& parameters, const std::string& path)
{
    return std::make_unique<T>(parameters, path);
}

std::unique_ptr<enShader> MakeTFactorSaturate(const std::string&, const std::string&)
{
    return std::make_unique<enTFactorSaturateShader>();
}

} // namespace

void gaDummyenShaderManager::RegisterShaders()
{
    RegisterShader("enAlphaShader", Make<enAlphaShader>);
    RegisterShader("enAlphaTextureShader", Make<enAlphaTextureShader>);
    RegisterShader("enTFactorSaturateShader", MakeTFactorSaturate);
}
