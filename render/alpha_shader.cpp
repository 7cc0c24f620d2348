#include "render/alpha_shader.h"

#include "core/debug_log.h"
#include "core/split_string.h"
#include "platform/ascii.h"
#include "render/model.h"

#include <vector>

enAlphaShader::enAlphaShader(const std::string& parameters, const std::string& path)
{
    std::vector<std::string> pairs;
    SplitString(parameters, ",;", pairs);
    for (const std::string& piece : pairs)
    {
        std::vector<std::string> parts;
        SplitString(piece, "=", parts);
        if (parts.size() != 2)
        {
            CDebugLog::Instance()->Print(1, "Warning! Wrong parameter for enAlphaShader: %s. (%s)",
                                         piece.c_str(), path.c_str());
            continue;
        }
        const std::string& name = parts[0];
        const bool value = !plat::EqualsNoCaseAscii(parts[1], "false");
        if (name == "bUseTextureAlpha")
            bUseTextureAlpha = value;
        else if (name == "bUseTFactor")
            bUseTFactor = value;
        else if (name == "bTFactorAlphaReplicate")
            bTFactorAlphaReplicate = value;
        else if (name == "bUseVertColor")
            bUseVertColor = value;
        else
            CDebugLog::Instance()->Print(1, "Warning! Unknown parameter name for enAlphaShader: %s. (%s)",
                                         name.c_str(), path.c_str());
    }
}

void enAlphaShader::Apply(gfx::Device* device, const CModel& model)
{
    using TSS = gfx::TextureStageState;
    for (std::uint32_t stage = 0; stage < 3; ++stage)
        device->SetTextureStageState(stage, TSS::ColorOp, gfx::top::Disable);
    for (std::uint32_t stage = 0; stage < 3; ++stage)
        device->SetTextureStageState(stage, TSS::AlphaOp, gfx::top::Disable);

    std::uint32_t args[3] = {};
    std::size_t count = 0;
    if (bUseTextureAlpha)
        args[count++] = gfx::ta::Texture;
    if (bUseTFactor)
        args[count++] =
            bTFactorAlphaReplicate ? (gfx::ta::TFactor | gfx::ta::AlphaReplicate) : gfx::ta::TFactor;
    if (bUseVertColor)
        args[count++] = gfx::ta::Diffuse;

    const std::int32_t function = model.m_iAlphaFunction;
    if (function != CModel::kAlphaNormal && function != CModel::kAlphaAdd &&
        function != CModel::kAlphaSaturate)
        return; // TFactor and Test keep every stage disabled
    if (count == 1)
    {
        device->SetTextureStageState(0, TSS::ColorOp, gfx::top::SelectArg1);
        device->SetTextureStageState(0, TSS::ColorArg1, args[0]);
        device->SetTextureStageState(0, TSS::AlphaOp, gfx::top::SelectArg1);
        device->SetTextureStageState(0, TSS::AlphaArg1, args[0]);
    }
    if (count >= 2)
    {
        device->SetTextureStageState(0, TSS::ColorOp, gfx::top::Modulate);
        device->SetTextureStageState(0, TSS::ColorArg1, args[0]);
        device->SetTextureStageState(0, TSS::ColorArg2, args[1]);
        device->SetTextureStageState(0, TSS::AlphaOp, gfx::top::Modulate);
        device->SetTextureStageState(0, TSS::AlphaArg1, args[0]);
        device->SetTextureStageState(0, TSS::AlphaArg2, args[1]);
    }
    if (count == 3)
    {
        device->SetTextureStageState(1, TSS::ColorOp, gfx::top::Modulate);
        device->SetTextureStageState(1, TSS::ColorArg1, gfx::ta::Current);
        device->SetTextureStageState(1, TSS::ColorArg2, args[2]);
        device->SetTextureStageState(1, TSS::AlphaOp, gfx::top::Modulate);
        device->SetTextureStageState(1, TSS::AlphaArg1, gfx::ta::Current);
        device->SetTextureStageState(1, TSS::AlphaArg2, args[2]);
    }
}
