#include "platform/gfx/gl_renderer.h"

#include "platform/gfx/gl_shaders.h"
#include "platform/gfx/math.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

namespace gfx
{
namespace
{

constexpr std::uint32_t kStreamBytes = 1u << 20; // each of a stream's buffers

// A texture's GL object and what was last set on it. The GL name is made when the texture is
// first drawn (a held draw attaches the object before any GL work).
class GlTextureObject : public DeviceObject
{
  public:
    GlTextureObject(std::shared_ptr<std::vector<std::uint32_t>> pending,
                    std::shared_ptr<std::function<void(const DeviceObject*)>> beforeWrite)
        : m_Pending(std::move(pending)), m_BeforeWrite(std::move(beforeWrite))
    {
    }
    ~GlTextureObject() override
    {
        if (name)
            m_Pending->push_back(name);
    }
    void BeforeWrite() override
    {
        if (*m_BeforeWrite)
            (*m_BeforeWrite)(this);
    }

    GLuint name = 0;
    std::uint32_t revision = 0;
    GLint minFilter = -1, magFilter = -1, wrapS = -1, wrapT = -1;
    std::uint32_t border = 0;

  private:
    std::shared_ptr<std::vector<std::uint32_t>> m_Pending;
    std::shared_ptr<std::function<void(const DeviceObject*)>> m_BeforeWrite;
};

struct GlFormat
{
    GLint internal;
    GLenum format, type;
    GLint swizzle[4];
};

GlFormat FormatOf(Format format)
{
    const GLint rgba[4] = {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA};
    GlFormat f{GL_RGBA8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, {rgba[0], rgba[1], rgba[2], rgba[3]}};
    switch (format)
    {
    case Format::X8R8G8B8:
        f.swizzle[3] = GL_ONE;
        break;
    case Format::R5G6B5:
        f = {GL_RGB8, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, {GL_RED, GL_GREEN, GL_BLUE, GL_ONE}};
        break;
    case Format::A1R5G5B5:
    case Format::X1R5G5B5:
        f = {GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA}};
        if (format == Format::X1R5G5B5)
            f.swizzle[3] = GL_ONE;
        break;
    case Format::A4R4G4B4:
    case Format::X4R4G4B4:
        f = {GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV, {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA}};
        if (format == Format::X4R4G4B4)
            f.swizzle[3] = GL_ONE;
        break;
    case Format::L8:
        f = {GL_R8, GL_RED, GL_UNSIGNED_BYTE, {GL_RED, GL_RED, GL_RED, GL_ONE}};
        break;
    case Format::A8:
        f = {GL_R8, GL_RED, GL_UNSIGNED_BYTE, {GL_ZERO, GL_ZERO, GL_ZERO, GL_RED}};
        break;
    case Format::A8L8:
        f = {GL_RG8, GL_RG, GL_UNSIGNED_BYTE, {GL_RED, GL_RED, GL_RED, GL_GREEN}};
        break;
    default:
        break;
    }
    return f;
}

GLenum CompareFunc(std::uint32_t func)
{
    static const GLenum funcs[] = {GL_NEVER,   GL_LESS,     GL_EQUAL,  GL_LEQUAL,
                                   GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
    return func >= 1 && func <= 8 ? funcs[func - 1] : GL_ALWAYS;
}

GLenum BlendFactor(std::uint32_t factor)
{
    switch (factor)
    {
    case blend::Zero:
        return GL_ZERO;
    case blend::SrcColor:
        return GL_SRC_COLOR;
    case blend::InvSrcColor:
        return GL_ONE_MINUS_SRC_COLOR;
    case blend::SrcAlpha:
        return GL_SRC_ALPHA;
    case blend::InvSrcAlpha:
        return GL_ONE_MINUS_SRC_ALPHA;
    case blend::DestAlpha:
        return GL_DST_ALPHA;
    case blend::InvDestAlpha:
        return GL_ONE_MINUS_DST_ALPHA;
    case blend::DestColor:
        return GL_DST_COLOR;
    case blend::InvDestColor:
        return GL_ONE_MINUS_DST_COLOR;
    case blend::SrcAlphaSat:
        return GL_SRC_ALPHA_SATURATE;
    default:
        return GL_ONE;
    }
}

GLenum BlendEquation(std::uint32_t op)
{
    switch (op)
    {
    case blend::OpSubtract:
        return GL_FUNC_SUBTRACT;
    case blend::OpRevSubtract:
        return GL_FUNC_REVERSE_SUBTRACT;
    case blend::OpMin:
        return GL_MIN;
    case blend::OpMax:
        return GL_MAX;
    default:
        return GL_FUNC_ADD;
    }
}

GLenum PrimitiveMode(PrimitiveType type)
{
    switch (type)
    {
    case PrimitiveType::PointList:
        return GL_POINTS;
    case PrimitiveType::LineList:
        return GL_LINES;
    case PrimitiveType::LineStrip:
        return GL_LINE_STRIP;
    case PrimitiveType::TriangleStrip:
        return GL_TRIANGLE_STRIP;
    case PrimitiveType::TriangleFan:
        return GL_TRIANGLE_FAN;
    default:
        return GL_TRIANGLES;
    }
}

GLint AddressMode(std::uint32_t mode)
{
    switch (mode)
    {
    case taddress::Mirror:
        return GL_MIRRORED_REPEAT;
    case taddress::Clamp:
        return GL_CLAMP_TO_EDGE;
    case taddress::Border:
        return GL_CLAMP_TO_BORDER;
    case taddress::MirrorOnce:
        return GL_MIRRORED_REPEAT;
    default:
        return GL_REPEAT;
    }
}

void ColorToFloats(Color color, float out[4])
{
    out[0] = ((color >> 16) & 0xFF) / 255.0f;
    out[1] = ((color >> 8) & 0xFF) / 255.0f;
    out[2] = (color & 0xFF) / 255.0f;
    out[3] = ((color >> 24) & 0xFF) / 255.0f;
}

} // namespace

struct GlRenderer::Uniforms
{
    GLint world, worldView, worldViewProjection, normalMatrix, textureMatrix, textureFlags, preTransformed,
        viewport, depthRange, hasNormal, hasDiffuse, hasSpecular, hasPointSize, pointSize, lighting,
        normalize, localViewer, specularEnable, materialSource, materialDiffuse, materialAmbient,
        materialSpecular, materialEmissive, materialPower, globalAmbient, lightCount, lightPosition,
        lightDirection, lightDiffuse, lightSpecular, lightAmbient, lightAttenuation, lightSpot,
        clipPlaneCount, clipPlane, textureFactor, alphaRef;
};

struct GlRenderer::Program
{
    GLuint name = 0;
    Uniforms uniforms{};
};

namespace
{

// The part of the state that the fragment program compiles in.
FixedFragmentState FragmentStateOf(const StateVector& s)
{
    FixedFragmentState f;
    // Values beyond a byte are no operation the program knows: it treats 0 the same way.
    auto byte = [](std::uint32_t value) { return static_cast<std::uint8_t>(value > 255 ? 0 : value); };
    for (std::uint32_t i = 0; i < kShaderStages; ++i)
    {
        std::uint32_t colorOp = s.Stage(i, TextureStageState::ColorOp);
        if (colorOp == 1) // DISABLE ends the cascade
            break;
        f.colorOp[i] = byte(colorOp);
        f.alphaOp[i] = byte(s.Stage(i, TextureStageState::AlphaOp));
        const TextureStageState colorArgs[3] = {TextureStageState::ColorArg0, TextureStageState::ColorArg1,
                                                TextureStageState::ColorArg2};
        const TextureStageState alphaArgs[3] = {TextureStageState::AlphaArg0, TextureStageState::AlphaArg1,
                                                TextureStageState::AlphaArg2};
        // The selector and its two modifiers (complement, alpha replicate).
        for (int k = 0; k < 3; ++k)
        {
            f.colorArg[i][k] = static_cast<std::uint8_t>(s.Stage(i, colorArgs[k]) & 0x3F);
            f.alphaArg[i][k] = static_cast<std::uint8_t>(s.Stage(i, alphaArgs[k]) & 0x3F);
        }
        f.textureBound[i] = s.textures[i] != nullptr;
    }
    f.specularAdd = s.Render(RenderState::SpecularEnable) != 0;
    // NEVER to GREATEREQUAL test; ALWAYS and unknown functions pass every pixel, as no test does.
    std::uint32_t func = s.Render(RenderState::AlphaFunc);
    if (s.Render(RenderState::AlphaTestEnable) && func >= 1 && func <= 7)
        f.alphaFunc = static_cast<std::uint8_t>(func);
    return f;
}

} // namespace

GlRenderer::GlRenderer() = default;

GlRenderer::~GlRenderer()
{
    *m_BeforeTextureWrite = nullptr; // textures may outlive the renderer
    DeletePending();
    for (auto& [state, program] : m_Programs)
        if (program)
            glDeleteProgram(program->name);
    if (m_VertexShader)
        glDeleteShader(m_VertexShader);
    m_Vertices.reset();
    m_Indices.reset();
    if (m_VertexArray)
        glDeleteVertexArrays(1, &m_VertexArray);
}

GlRenderer::Program* GlRenderer::ProgramFor(const FixedFragmentState& state)
{
    auto found = m_Programs.find(state);
    if (found != m_Programs.end())
        return found->second.get();
    // A refused program is remembered as null, so that it is not compiled again every draw.
    std::unique_ptr<Program>& slot = m_Programs[state];
    std::string source = FixedFunctionFragmentShader(state);
    GLuint fs = CompileGlShader(GL_FRAGMENT_SHADER, source.c_str(), "fixed-function");
    GLuint name = fs ? LinkGlProgram(m_VertexShader, fs, "fixed-function") : 0;
    if (fs)
        glDeleteShader(fs);
    if (!name)
        return nullptr;
    slot = std::make_unique<Program>();
    slot->name = name;
    glUseProgram(name);
    auto at = [name](const char* uniform) { return glGetUniformLocation(name, uniform); };
    slot->uniforms = Uniforms{at("uWorld"),
                              at("uWorldView"),
                              at("uWorldViewProjection"),
                              at("uNormalMatrix"),
                              at("uTextureMatrix"),
                              at("uTextureFlags"),
                              at("uPreTransformed"),
                              at("uViewport"),
                              at("uDepthRange"),
                              at("uHasNormal"),
                              at("uHasDiffuse"),
                              at("uHasSpecular"),
                              at("uHasPointSize"),
                              at("uPointSize"),
                              at("uLighting"),
                              at("uNormalize"),
                              at("uLocalViewer"),
                              at("uSpecularEnable"),
                              at("uMaterialSource"),
                              at("uMaterialDiffuse"),
                              at("uMaterialAmbient"),
                              at("uMaterialSpecular"),
                              at("uMaterialEmissive"),
                              at("uMaterialPower"),
                              at("uGlobalAmbient"),
                              at("uLightCount"),
                              at("uLightPosition"),
                              at("uLightDirection"),
                              at("uLightDiffuse"),
                              at("uLightSpecular"),
                              at("uLightAmbient"),
                              at("uLightAttenuation"),
                              at("uLightSpot"),
                              at("uClipPlaneCount"),
                              at("uClipPlane"),
                              at("uTextureFactor"),
                              at("uAlphaRef")};
    glUniform1i(at("uTexture0"), 0);
    glUniform1i(at("uTexture1"), 1);
    glUniform1i(at("uTexture2"), 2);
    return slot.get();
}

bool GlRenderer::Init()
{
    m_VertexShader = CompileGlShader(GL_VERTEX_SHADER, kFixedFunctionVertexShader, "fixed-function");
    // The program of the default state proves that the pair compiles and links here.
    if (!m_VertexShader || !ProgramFor(FixedFragmentState{}))
        return false;

    glGenVertexArrays(1, &m_VertexArray);
    glBindVertexArray(m_VertexArray);
    m_Vertices = std::make_unique<GlStreamBuffer>(GL_ARRAY_BUFFER);
    m_Indices = std::make_unique<GlStreamBuffer>(GL_ELEMENT_ARRAY_BUFFER);
    if (!m_Vertices->Init(kStreamBytes) || !m_Indices->Init(kStreamBytes))
        return false;
    glEnable(GL_PROGRAM_POINT_SIZE);
    glFrontFace(GL_CCW);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    return glGetError() == GL_NO_ERROR;
}

void GlRenderer::DeletePending()
{
    if (!m_PendingDeletes->empty())
    {
        // Deleting unbinds; a new texture may get the same name.
        for (std::uint32_t name : *m_PendingDeletes)
            for (auto& bound : m_BoundNames)
                if (bound == name)
                    bound = 0xFFFFFFFF;
        glDeleteTextures(static_cast<GLsizei>(m_PendingDeletes->size()), m_PendingDeletes->data());
        m_PendingDeletes->clear();
    }
}

void GlRenderer::ApplyRenderStates(const StateVector& s)
{
    const Uniforms& u = *m_Uniforms;
    if (s.Render(RenderState::ZEnable))
        glEnable(GL_DEPTH_TEST);
    else
        glDisable(GL_DEPTH_TEST);
    glDepthMask(s.Render(RenderState::ZWriteEnable) ? GL_TRUE : GL_FALSE);
    glDepthFunc(CompareFunc(s.Render(RenderState::ZFunc)));
    if (s.Render(RenderState::AlphaBlendEnable))
        glEnable(GL_BLEND);
    else
        glDisable(GL_BLEND);
    std::uint32_t src = s.Render(RenderState::SrcBlend), dst = s.Render(RenderState::DestBlend);
    if (src == blend::BothSrcAlpha) // source alpha, and the inverse for the destination
        src = blend::SrcAlpha, dst = blend::InvSrcAlpha;
    else if (src == blend::BothInvSrcAlpha)
        src = blend::InvSrcAlpha, dst = blend::SrcAlpha;
    glBlendFunc(BlendFactor(src), BlendFactor(dst));
    glBlendEquation(BlendEquation(s.Render(RenderState::BlendOp)));
    // Direct3D's front faces wind clockwise on screen; CW culls clockwise ones, CCW the others.
    std::uint32_t cullMode = s.Render(RenderState::CullMode);
    if (cullMode == cull::Cw || cullMode == cull::Ccw)
    {
        glEnable(GL_CULL_FACE);
        glCullFace(cullMode == cull::Cw ? GL_BACK : GL_FRONT);
    }
    else
        glDisable(GL_CULL_FACE);
    std::uint32_t mask = s.Render(RenderState::ColorWriteEnable);
    glColorMask(mask & colorwrite::Red ? GL_TRUE : GL_FALSE, mask & colorwrite::Green ? GL_TRUE : GL_FALSE,
                mask & colorwrite::Blue ? GL_TRUE : GL_FALSE, mask & colorwrite::Alpha ? GL_TRUE : GL_FALSE);
    std::uint32_t fillMode = s.Render(RenderState::FillMode);
    glPolygonMode(GL_FRONT_AND_BACK, fillMode == fill::Point       ? GL_POINT
                                     : fillMode == fill::Wireframe ? GL_LINE
                                                                   : GL_FILL);

    glUniform1i(u.lighting, s.Render(RenderState::Lighting) ? 1 : 0);
    glUniform1i(u.normalize, s.Render(RenderState::NormalizeNormals) ? 1 : 0);
    glUniform1i(u.localViewer, s.Render(RenderState::LocalViewer) ? 1 : 0);
    glUniform1i(u.specularEnable, s.Render(RenderState::SpecularEnable) ? 1 : 0);
    bool colorVertex = s.Render(RenderState::ColorVertex) != 0;
    auto source = [&](RenderState state) { return colorVertex ? static_cast<GLint>(s.Render(state)) : 0; };
    glUniform4i(u.materialSource, source(RenderState::DiffuseMaterialSource),
                source(RenderState::SpecularMaterialSource), source(RenderState::AmbientMaterialSource),
                source(RenderState::EmissiveMaterialSource));
    float color[4];
    ColorToFloats(s.Render(RenderState::Ambient), color);
    glUniform4fv(u.globalAmbient, 1, color);
    ColorToFloats(s.Render(RenderState::TextureFactor), color);
    glUniform4fv(u.textureFactor, 1, color);
    glUniform1i(u.alphaRef, static_cast<GLint>(s.Render(RenderState::AlphaRef) & 0xFF));
    glUniform1f(u.pointSize, BitsFloat(s.Render(RenderState::PointSize)));
}

void GlRenderer::ApplyTransforms(const StateVector& s, std::uint32_t backBufferHeight)
{
    const Uniforms& u = *m_Uniforms;
    const Matrix& world = s.Transform(TransformType::World);
    Matrix worldView = MatrixMultiply(world, s.Transform(TransformType::View));
    Matrix wvp = MatrixMultiply(worldView, s.Transform(TransformType::Projection));
    glUniformMatrix4fv(u.world, 1, GL_FALSE, &world.m[0][0]);
    glUniformMatrix4fv(u.worldView, 1, GL_FALSE, &worldView.m[0][0]);
    glUniformMatrix4fv(u.worldViewProjection, 1, GL_FALSE, &wvp.m[0][0]);
    // Normals go by the inverse transpose of the upper 3 x 3 of world x view (n x N for row
    // vectors); handed over row by row like every other matrix.
    Matrix upper = worldView;
    upper.m[3][0] = upper.m[3][1] = upper.m[3][2] = 0;
    upper.m[0][3] = upper.m[1][3] = upper.m[2][3] = 0;
    upper.m[3][3] = 1;
    Matrix inverse;
    if (!MatrixInverse(upper, &inverse))
        inverse = Matrix::Identity();
    Matrix normal = MatrixTranspose(inverse);
    float n3[9] = {normal.m[0][0], normal.m[0][1], normal.m[0][2], normal.m[1][0], normal.m[1][1],
                   normal.m[1][2], normal.m[2][0], normal.m[2][1], normal.m[2][2]};
    glUniformMatrix3fv(u.normalMatrix, 1, GL_FALSE, n3);
    float textures[3][16];
    for (int i = 0; i < 3; ++i)
        std::memcpy(textures[i], &s.transforms[3 + i].m[0][0], sizeof textures[i]);
    glUniformMatrix4fv(u.textureMatrix, 3, GL_FALSE, &textures[0][0]);

    const Viewport& vp = s.viewport;
    glViewport(static_cast<GLint>(vp.X),
               static_cast<GLint>(backBufferHeight) - static_cast<GLint>(vp.Y + vp.Height),
               static_cast<GLsizei>(vp.Width), static_cast<GLsizei>(vp.Height));
    glDepthRange(vp.MinZ, vp.MaxZ);
    glUniform4f(u.viewport, float(vp.X), float(vp.Y), float(vp.Width), float(vp.Height));
    glUniform2f(u.depthRange, vp.MinZ, vp.MaxZ);
}

void GlRenderer::ApplyLights(const StateVector& s)
{
    const Uniforms& u = *m_Uniforms;
    const Matrix& view = s.Transform(TransformType::View);
    float position[kMaxLights][4], direction[kMaxLights][4], diffuse[kMaxLights][4], specular[kMaxLights][4],
        ambient[kMaxLights][4], attenuation[kMaxLights][4], spot[kMaxLights][4];
    int count = 0;
    for (std::uint32_t i = 0; i < kMaxLights; ++i)
    {
        if (!s.lightEnabled[i])
            continue;
        const Light& l = s.lights[i];
        plat::Vec3 p = Vec3TransformCoord({l.Position.x, l.Position.y, l.Position.z}, view);
        plat::Vec3 d = Vec3TransformNormal({l.Direction.x, l.Direction.y, l.Direction.z}, view);
        float values[7][4] = {{p.x, p.y, p.z, float(static_cast<int>(l.Type))},
                              {d.x, d.y, d.z, 0},
                              {l.Diffuse.r, l.Diffuse.g, l.Diffuse.b, l.Diffuse.a},
                              {l.Specular.r, l.Specular.g, l.Specular.b, l.Specular.a},
                              {l.Ambient.r, l.Ambient.g, l.Ambient.b, l.Ambient.a},
                              {l.Attenuation0, l.Attenuation1, l.Attenuation2, l.Range},
                              {std::cos(l.Theta / 2), std::cos(l.Phi / 2), l.Falloff, 0}};
        float(*targets[7])[4] = {position, direction, diffuse, specular, ambient, attenuation, spot};
        for (int k = 0; k < 7; ++k)
            std::memcpy(targets[k][count], values[k], sizeof values[k]);
        ++count;
    }
    glUniform1i(u.lightCount, count);
    if (count == 0)
        return;
    glUniform4fv(u.lightPosition, count, &position[0][0]);
    glUniform4fv(u.lightDirection, count, &direction[0][0]);
    glUniform4fv(u.lightDiffuse, count, &diffuse[0][0]);
    glUniform4fv(u.lightSpecular, count, &specular[0][0]);
    glUniform4fv(u.lightAmbient, count, &ambient[0][0]);
    glUniform4fv(u.lightAttenuation, count, &attenuation[0][0]);
    glUniform4fv(u.lightSpot, count, &spot[0][0]);
}

void GlRenderer::ApplyMaterial(const StateVector& s)
{
    const Uniforms& u = *m_Uniforms;
    const Material& m = s.material;
    glUniform4f(u.materialDiffuse, m.Diffuse.r, m.Diffuse.g, m.Diffuse.b, m.Diffuse.a);
    glUniform4f(u.materialAmbient, m.Ambient.r, m.Ambient.g, m.Ambient.b, m.Ambient.a);
    glUniform4f(u.materialSpecular, m.Specular.r, m.Specular.g, m.Specular.b, m.Specular.a);
    glUniform4f(u.materialEmissive, m.Emissive.r, m.Emissive.g, m.Emissive.b, m.Emissive.a);
    glUniform1f(u.materialPower, m.Power);
}

void GlRenderer::ApplyStages(const StateVector& s)
{
    // The stages' operations are compiled into the program; only the texture-coordinate
    // transforms are the vertex program's uniforms.
    GLint flags[3];
    for (std::uint32_t i = 0; i < kShaderStages; ++i)
        flags[i] = static_cast<GLint>(s.Stage(i, TextureStageState::TextureTransformFlags));
    glUniform1iv(m_Uniforms->textureFlags, 3, flags);
}

void GlRenderer::ApplyTextures(const StateVector& s)
{
    for (std::uint32_t i = 0; i < kShaderStages; ++i)
    {
        Texture* texture = s.textures[i];
        if (!texture)
        {
            if (m_BoundNames[i])
            {
                glActiveTexture(GL_TEXTURE0 + i);
                glBindTexture(GL_TEXTURE_2D, m_BoundNames[i] = 0);
            }
            continue;
        }
        Attach(texture);
        auto* object = static_cast<GlTextureObject*>(texture->m_DeviceObject);
        if (!object->name)
            glGenTextures(1, &object->name);
        glActiveTexture(GL_TEXTURE0 + i);
        if (m_BoundNames[i] != object->name)
            glBindTexture(GL_TEXTURE_2D, m_BoundNames[i] = object->name);
        std::uint32_t levels = texture->GetLevelCount();
        if (object->revision != texture->Revision())
        {
            GlFormat f = FormatOf(texture->GetFormat());
            glTexImage2D(GL_TEXTURE_2D, 0, f.internal, static_cast<GLsizei>(texture->Width()),
                         static_cast<GLsizei>(texture->Height()), 0, f.format, f.type, texture->Bits());
            glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, f.swizzle);
            // Only the levels that exist count: a single-level texture is complete as it is.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(levels - 1));
            if (levels > 1)
                glGenerateMipmap(GL_TEXTURE_2D);
            object->revision = texture->Revision();
        }
        std::uint32_t minFilter = s.Stage(i, TextureStageState::MinFilter);
        std::uint32_t mipFilter = s.Stage(i, TextureStageState::MipFilter);
        bool linear = minFilter >= texf::Linear;
        GLint min = linear ? GL_LINEAR : GL_NEAREST;
        if (levels > 1 && mipFilter == texf::Point)
            min = linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
        else if (levels > 1 && mipFilter >= texf::Linear)
            min = linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
        GLint mag = s.Stage(i, TextureStageState::MagFilter) >= texf::Linear ? GL_LINEAR : GL_NEAREST;
        GLint wrapS = AddressMode(s.Stage(i, TextureStageState::AddressU));
        GLint wrapT = AddressMode(s.Stage(i, TextureStageState::AddressV));
        std::uint32_t border = s.Stage(i, TextureStageState::BorderColor);
        if (min != object->minFilter)
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, object->minFilter = min);
        if (mag != object->magFilter)
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, object->magFilter = mag);
        if (wrapS != object->wrapS)
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, object->wrapS = wrapS);
        if (wrapT != object->wrapT)
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, object->wrapT = wrapT);
        if (border != object->border)
        {
            float color[4];
            ColorToFloats(object->border = border, color);
            glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, color);
        }
    }
}

void GlRenderer::Attach(Texture* texture)
{
    if (!texture->m_DeviceObject)
        texture->m_DeviceObject = new GlTextureObject(m_PendingDeletes, m_BeforeTextureWrite);
}

void GlRenderer::ApplyClipPlanes(const StateVector& s)
{
    float planes[kMaxClipPlanes][4];
    int count = 0;
    std::uint32_t enabled = s.Render(RenderState::ClipPlaneEnable);
    for (std::uint32_t i = 0; i < kMaxClipPlanes; ++i)
        if (enabled & (1u << i))
            std::memcpy(planes[count++], s.clipPlanes[i], sizeof planes[0]);
    for (int i = 0; i < static_cast<int>(kMaxClipPlanes); ++i)
    {
        if (i < count)
            glEnable(GL_CLIP_DISTANCE0 + i);
        else
            glDisable(GL_CLIP_DISTANCE0 + i);
    }
    glUniform1i(m_Uniforms->clipPlaneCount, count);
    if (count)
        glUniform4fv(m_Uniforms->clipPlane, count, &planes[0][0]);
}

void GlRenderer::ApplyFormat(std::uint32_t fvf, std::uint32_t stride, std::uint32_t baseOffset)
{
    const Uniforms& u = *m_Uniforms;
    if (fvf != m_LastFvf)
    {
        glUniform1i(u.preTransformed, (fvf & fvf::PositionMask) == fvf::XyzRhw ? 1 : 0);
        glUniform1i(u.hasNormal, fvf & fvf::Normal ? 1 : 0);
        glUniform1i(u.hasDiffuse, fvf & fvf::Diffuse ? 1 : 0);
        glUniform1i(u.hasSpecular, fvf & fvf::Specular ? 1 : 0);
        glUniform1i(u.hasPointSize, fvf & fvf::PSize ? 1 : 0);
        m_LastFvf = fvf;
    }
    auto pointer = [&](GLuint location, bool present, GLint size, GLenum type, GLboolean normalized,
                       std::uint32_t& offset, std::uint32_t bytes)
    {
        if (!present)
        {
            glDisableVertexAttribArray(location);
            return;
        }
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(
            location, size, type, normalized, static_cast<GLsizei>(stride),
            reinterpret_cast<const void*>(static_cast<std::uintptr_t>(baseOffset + offset)));
        offset += bytes;
    };
    std::uint32_t offset = 0;
    bool rhw = (fvf & fvf::PositionMask) == fvf::XyzRhw;
    pointer(0, true, rhw ? 4 : 3, GL_FLOAT, GL_FALSE, offset, rhw ? 16 : 12);
    pointer(1, fvf & fvf::Normal, 3, GL_FLOAT, GL_FALSE, offset, 12);
    pointer(5, fvf & fvf::PSize, 1, GL_FLOAT, GL_FALSE, offset, 4);
    // Colours are bytes B, G, R, A in memory: GL's BGRA size reads them as red, green, blue, alpha.
    pointer(2, fvf & fvf::Diffuse, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, offset, 4);
    pointer(3, fvf & fvf::Specular, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, offset, 4);
    pointer(4, (fvf & fvf::TexCountMask) != 0, 2, GL_FLOAT, GL_FALSE, offset, 8);
}

void GlRenderer::Draw(const StateVector& s, std::uint32_t changed, const DrawCall& draw,
                      std::uint32_t backBufferHeight)
{
    DeletePending();
    FixedFragmentState fragment = FragmentStateOf(s);
    if (!m_Program || !(fragment == m_ProgramState))
    {
        Program* program = ProgramFor(fragment);
        if (!program)
            return; // logged when it was refused
        if (program != m_Program)
        {
            // Uniforms belong to their program: the new one gets the whole state.
            m_Program = program;
            m_Uniforms = &program->uniforms;
            changed = dirty::All;
            m_LastFvf = 0xFFFFFFFF;
        }
        m_ProgramState = fragment;
    }
    glUseProgram(m_Program->name);
    glBindVertexArray(m_VertexArray);
    if (!m_Valid)
    {
        changed = dirty::All;
        for (int i = 0; i < 3; ++i)
            m_BoundNames[i] = 0xFFFFFFFF;
        m_LastFvf = 0xFFFFFFFF;
        m_Valid = true;
    }
    if (changed & dirty::Render)
        ApplyRenderStates(s);
    if (changed & (dirty::Transforms | dirty::Viewport))
        ApplyTransforms(s, backBufferHeight);
    if (changed & (dirty::Lights | dirty::Transforms))
        ApplyLights(s);
    if (changed & dirty::Material)
        ApplyMaterial(s);
    if (changed & dirty::Stages)
        ApplyStages(s);
    // Textures are looked at every draw: a locked and rewritten texture uploads again.
    ApplyTextures(s);
    if (changed & (dirty::ClipPlanes | dirty::Render))
        ApplyClipPlanes(s);

    std::uint32_t bytes = draw.vertexCount * draw.stride;
    std::uint32_t vertexOffset =
        m_Vertices->Append(draw.vertices + std::size_t(draw.firstVertex) * draw.stride, bytes);
    ApplyFormat(draw.fvf, draw.stride, vertexOffset);
    GLenum mode = PrimitiveMode(draw.type);
    if (draw.indices)
    {
        std::uint32_t indexOffset = m_Indices->Append(draw.indices, draw.indexCount * 2);
        glDrawElementsBaseVertex(mode, static_cast<GLsizei>(draw.indexCount), GL_UNSIGNED_SHORT,
                                 reinterpret_cast<const void*>(static_cast<std::uintptr_t>(indexOffset)),
                                 -static_cast<GLint>(draw.firstVertex));
    }
    else
        glDrawArrays(mode, 0, static_cast<GLsizei>(draw.vertexCount));
}

} // namespace gfx
