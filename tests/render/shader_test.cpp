// Custom shaders: the request forms, the registry's exact names, the alpha shader's parameters,
// and the texture-stage states each shader records into a model's state block.
#include "core/debug_log.h"
#include "render/alpha_shader.h"
#include "render/alpha_texture_shader.h"
#include "render/tfactor_saturate_shader.h"
#include "tests/render/model_fixture.h"

#include <algorithm>
#include <map>
#include <typeinfo>

namespace
{

using TSS = gfx::TextureStageState;

const char* const kPath = "Z:\\Models\\Ball.xml";

struct RequestCase
{
    const char* what;
    const char* request;
    const std::type_info* made; // null: refused
    const char* logged;
};
// Printed as its name, so the test list shows the case and not its bytes.
void PrintTo(const RequestCase& c, std::ostream* out) { *out << c.what; }

const RequestCase kRequestCases[] = {
    {"BareName", "enTFactorSaturateShader", &typeid(enTFactorSaturateShader), nullptr},
    {"EmptyParentheses", "enAlphaShader()", &typeid(enAlphaShader), nullptr},
    {"Parameters", "enAlphaShader(bUseTFactor=false)", &typeid(enAlphaShader), nullptr},
    {"MissingClosingParenthesis", "enAlphaShader(bUseTFactor=false", &typeid(enAlphaShader), nullptr},
    {"TwoParenthesisedParts", "enAlphaShader(a=1)(b=2)", nullptr,
     "WARNING! Failed to parse the following shader request: \"enAlphaShader(a=1)(b=2)\" (File: "
     "\"Z:\\Models\\Ball.xml\")."},
    {"TextAfterTheParameters", "enAlphaShader(a=1) x", nullptr,
     "WARNING! Failed to parse the following shader request: \"enAlphaShader(a=1) x\" (File: "
     "\"Z:\\Models\\Ball.xml\")."},
    {"Empty", "()", nullptr,
     "WARNING! Failed to parse the following shader request: \"()\" (File: \"Z:\\Models\\Ball.xml\")."},
    {"NamesAreCaseSensitive", "enalphashader", nullptr,
     "Failed to create shader instance by name: \"enalphashader\" -- unregistered class name. (File: "
     "\"Z:\\Models\\Ball.xml\")."},
};

class ShaderRequestTest : public ModelTest, public testing::WithParamInterface<RequestCase>
{
};

TEST_P(ShaderRequestTest, RequestForms)
{
    const RequestCase& c = GetParam();
    CDebugLog::Instance()->SetLevel(0); // the unregistered-name line is written whatever the level
    std::unique_ptr<enShader> shader = enShaderManager::CreateFromRequest(c.request, kPath);
    if (c.made)
    {
        ASSERT_NE(shader, nullptr);
        EXPECT_EQ(typeid(*shader), *c.made);
        EXPECT_EQ(exe.LogMessages().size(), 0u);
    }
    else
    {
        EXPECT_EQ(shader, nullptr);
        const std::vector<std::string> always = exe.LogMessages();
        const bool unregistered = std::string(c.logged).starts_with("Failed to create shader");
        EXPECT_EQ(std::find(always.begin(), always.end(), c.logged) != always.end(), unregistered);
        CDebugLog::Instance()->SetLevel(2);
        enShaderManager::CreateFromRequest(c.request, kPath);
        const std::vector<std::string> lines = exe.LogMessages();
        EXPECT_NE(std::find(lines.begin(), lines.end(), c.logged), lines.end()) << log.Text();
    }
}

INSTANTIATE_TEST_SUITE_P(Requests, ShaderRequestTest, testing::ValuesIn(kRequestCases),
                         [](const testing::TestParamInfo<RequestCase>& info) { return info.param.what; });

TEST_F(ModelTest, TheBuiltInShadersAreRegisteredAtTheFirstRequest)
{
    enShaderManager::GetRegistry().clear();
    EXPECT_NE(enShaderManager::CreateFromRequest("enAlphaTextureShader", kPath), nullptr);
    std::vector<std::string> names;
    for (const auto& [hash, entry] : enShaderManager::GetRegistry())
    {
        EXPECT_EQ(hash, HashString(entry.first.GetText()));
        names.push_back(entry.first.GetText());
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names,
              (std::vector<std::string>{"enAlphaShader", "enAlphaTextureShader", "enTFactorSaturateShader"}));
}

struct ParameterCase
{
    const char* what;
    const char* parameters;
    bool textureAlpha, tfactor, replicate, vertColor;
    const char* logged;
};
// Printed as its name, so the test list shows the case and not its bytes.
void PrintTo(const ParameterCase& c, std::ostream* out) { *out << c.what; }

const ParameterCase kParameterCases[] = {
    {"Defaults", "", true, true, false, true, nullptr},
    {"FalseInAnyCase", "bUseTextureAlpha=FALSE;bUseVertColor=False", false, true, false, false, nullptr},
    {"AnythingElseIsTrue", "bTFactorAlphaReplicate=no,bUseTFactor=0", true, true, true, true, nullptr},
    {"TheLaterPairWins", "bUseTFactor=false;bUseTFactor=true", true, true, false, true, nullptr},
    {"PairWithoutEquals", "bUseTFactor", true, true, false, true,
     "Warning! Wrong parameter for enAlphaShader: bUseTFactor. (Z:\\Models\\Ball.xml)"},
    {"TwoEquals", "bUseTFactor=false=true;bUseVertColor=false", true, true, false, false,
     "Warning! Wrong parameter for enAlphaShader: bUseTFactor=false=true. (Z:\\Models\\Ball.xml)"},
    {"NamesAreExact", "busetfactor=false", true, true, false, true,
     "Warning! Unknown parameter name for enAlphaShader: busetfactor. (Z:\\Models\\Ball.xml)"},
};

class AlphaShaderParameterTest : public ModelTest, public testing::WithParamInterface<ParameterCase>
{
};

TEST_P(AlphaShaderParameterTest, Parameters)
{
    const ParameterCase& c = GetParam();
    enAlphaShader shader(c.parameters, kPath);
    EXPECT_EQ(shader.bUseTextureAlpha, c.textureAlpha);
    EXPECT_EQ(shader.bUseTFactor, c.tfactor);
    EXPECT_EQ(shader.bTFactorAlphaReplicate, c.replicate);
    EXPECT_EQ(shader.bUseVertColor, c.vertColor);
    const std::vector<std::string> lines = exe.LogMessages();
    if (c.logged)
        EXPECT_NE(std::find(lines.begin(), lines.end(), c.logged), lines.end()) << log.Text();
    else
        EXPECT_TRUE(lines.empty()) << log.Text();
}

INSTANTIATE_TEST_SUITE_P(Parameters, AlphaShaderParameterTest, testing::ValuesIn(kParameterCases),
                         [](const testing::TestParamInfo<ParameterCase>& info) { return info.param.what; });

// Stage states as a map {stage, state} to value, read from the device.
using Stages = std::map<std::pair<std::uint32_t, TSS>, std::uint32_t>;

constexpr TSS kStates[] = {TSS::ColorOp, TSS::ColorArg0, TSS::ColorArg1, TSS::ColorArg2,
                           TSS::AlphaOp, TSS::AlphaArg1, TSS::AlphaArg2};

// Records the shader's states into a state block, as a model's recording does, over a device
// whose stages hold a marker value, applies the block and reads the stages back: the states the
// shader did not set keep the marker.
class ShaderStatesTest : public ModelTest
{
  protected:
    static constexpr std::uint32_t kUntouched = 0x77;

    Stages Record(enShader& shader, std::int32_t alphaFunction)
    {
        for (std::uint32_t stage = 0; stage < 3; ++stage)
            for (TSS state : kStates)
                device->SetTextureStageState(stage, state, kUntouched);
        CModel model;
        model.m_iAlphaFunction = alphaFunction;
        std::uint32_t block = 0;
        device->BeginStateBlock();
        shader.Apply(device, model);
        device->EndStateBlock(&block);
        // Nothing reaches the device while recording.
        std::uint32_t value = 0;
        device->GetTextureStageState(0, TSS::ColorOp, &value);
        EXPECT_EQ(value, kUntouched);
        device->ApplyStateBlock(block);
        device->DeleteStateBlock(block);

        Stages out;
        for (std::uint32_t stage = 0; stage < 3; ++stage)
            for (TSS state : kStates)
            {
                device->GetTextureStageState(stage, state, &value);
                if (value != kUntouched)
                    out[{stage, state}] = value;
            }
        return out;
    }
};

constexpr std::uint32_t kDisable = gfx::top::Disable, kModulate = gfx::top::Modulate;

TEST_F(ShaderStatesTest, AlphaShaderModulatesTheChosenSources)
{
    // All three sources: texture x factor on stage 0, current x diffuse on stage 1.
    enAlphaShader all("", kPath);
    EXPECT_EQ(Record(all, CModel::kAlphaNormal), (Stages{{{0, TSS::ColorOp}, kModulate},
                                                         {{0, TSS::ColorArg1}, gfx::ta::Texture},
                                                         {{0, TSS::ColorArg2}, gfx::ta::TFactor},
                                                         {{0, TSS::AlphaOp}, kModulate},
                                                         {{0, TSS::AlphaArg1}, gfx::ta::Texture},
                                                         {{0, TSS::AlphaArg2}, gfx::ta::TFactor},
                                                         {{1, TSS::ColorOp}, kModulate},
                                                         {{1, TSS::ColorArg1}, gfx::ta::Current},
                                                         {{1, TSS::ColorArg2}, gfx::ta::Diffuse},
                                                         {{1, TSS::AlphaOp}, kModulate},
                                                         {{1, TSS::AlphaArg1}, gfx::ta::Current},
                                                         {{1, TSS::AlphaArg2}, gfx::ta::Diffuse},
                                                         {{2, TSS::ColorOp}, kDisable},
                                                         {{2, TSS::AlphaOp}, kDisable}}));

    // The factor alone, alpha replicated: selected on stage 0.
    enAlphaShader factor("bUseTextureAlpha=false;bUseVertColor=false;bTFactorAlphaReplicate=true", kPath);
    constexpr std::uint32_t kFactorAlpha = gfx::ta::TFactor | gfx::ta::AlphaReplicate;
    EXPECT_EQ(Record(factor, CModel::kAlphaAdd), (Stages{{{0, TSS::ColorOp}, gfx::top::SelectArg1},
                                                         {{0, TSS::ColorArg1}, kFactorAlpha},
                                                         {{0, TSS::AlphaOp}, gfx::top::SelectArg1},
                                                         {{0, TSS::AlphaArg1}, kFactorAlpha},
                                                         {{1, TSS::ColorOp}, kDisable},
                                                         {{1, TSS::AlphaOp}, kDisable},
                                                         {{2, TSS::ColorOp}, kDisable},
                                                         {{2, TSS::AlphaOp}, kDisable}}));

    // Two sources with Saturate: texture x diffuse on stage 0 only.
    enAlphaShader two("bUseTFactor=false", kPath);
    const Stages saturate = Record(two, CModel::kAlphaSaturate);
    EXPECT_EQ(saturate.at({0, TSS::ColorArg2}), gfx::ta::Diffuse);
    EXPECT_EQ(saturate.at({0, TSS::AlphaArg2}), gfx::ta::Diffuse);
    EXPECT_EQ(saturate.at({1, TSS::ColorOp}), kDisable);

    // TFactor and Test, or no source at all: every stage disabled.
    const Stages disabled{{{0, TSS::ColorOp}, kDisable}, {{0, TSS::AlphaOp}, kDisable},
                          {{1, TSS::ColorOp}, kDisable}, {{1, TSS::AlphaOp}, kDisable},
                          {{2, TSS::ColorOp}, kDisable}, {{2, TSS::AlphaOp}, kDisable}};
    EXPECT_EQ(Record(all, CModel::kAlphaTFactor), disabled);
    EXPECT_EQ(Record(all, CModel::kAlphaTest), disabled);
    enAlphaShader none("bUseTextureAlpha=false;bUseTFactor=false;bUseVertColor=false", kPath);
    EXPECT_EQ(Record(none, CModel::kAlphaNormal), disabled);
}

TEST_F(ShaderStatesTest, AlphaTextureShaderMasksTheAlphaWithItsTexture)
{
    exe.WriteFile("Models/Masks/Round.tga", TgaImage(1, 1, {0x80FFFFFF}, true));
    enAlphaTextureShader shader("Masks\\Round.tga", kPath);
    ASSERT_NE(shader.m_pTexture, nullptr);
    EXPECT_EQ(CTextureCache::Instance()->GetTextureName(shader.m_pTexture), "z:\\models\\masks\\round.tga");
    const Stages expected{{{1, TSS::ColorOp}, gfx::top::SelectArg1},
                          {{1, TSS::ColorArg1}, gfx::ta::Current},
                          {{1, TSS::AlphaOp}, kModulate},
                          {{1, TSS::AlphaArg1}, gfx::ta::Texture},
                          {{1, TSS::AlphaArg2}, gfx::ta::Current}};
    EXPECT_EQ(Record(shader, CModel::kAlphaNormal), expected);
    gfx::Texture* bound = nullptr;
    device->GetTexture(1, &bound);
    EXPECT_EQ(bound, shader.m_pTexture);
    if (bound)
        bound->Release();

    // The shader outlives the cache's textures (a change of device deletes them): the next
    // recording binds the mask loaded anew, never the released one.
    CTextureCache::Instance()->ReleaseAll();
    EXPECT_EQ(Record(shader, CModel::kAlphaNormal), expected);
    device->GetTexture(1, &bound);
    ASSERT_NE(bound, nullptr);
    EXPECT_EQ(CTextureCache::Instance()->GetTextureName(bound), "z:\\models\\masks\\round.tga");
    bound->Release();

    // A mask that fails to load leaves stage 1 without a texture.
    enAlphaTextureShader missing("Masks\\Square.tga", kPath);
    EXPECT_EQ(missing.m_pTexture, nullptr);
    EXPECT_EQ(Record(missing, CModel::kAlphaNormal), expected);
    device->GetTexture(1, &bound);
    EXPECT_EQ(bound, nullptr);
}

TEST_F(ShaderStatesTest, TFactorSaturateShaderNeedsMultiplyAdd)
{
    enTFactorSaturateShader shader;
    frame.m_d3dCaps.TextureOpCaps = gfx::caps::TexOpMultiplyAdd;
    EXPECT_EQ(Record(shader, CModel::kAlphaNormal), (Stages{{{0, TSS::ColorOp}, gfx::top::MultiplyAdd},
                                                            {{0, TSS::ColorArg0}, gfx::ta::Texture},
                                                            {{0, TSS::ColorArg1}, gfx::ta::Texture},
                                                            {{0, TSS::ColorArg2}, gfx::ta::TFactor}}));
    // Without it (only a faked device lacks it), the bare texture.
    frame.m_d3dCaps.TextureOpCaps = 0;
    EXPECT_EQ(Record(shader, CModel::kAlphaNormal),
              (Stages{{{0, TSS::ColorOp}, gfx::top::SelectArg1}, {{0, TSS::ColorArg1}, gfx::ta::Texture}}));
}

} // namespace
