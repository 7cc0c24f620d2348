// The drawing state's vocabulary with Direct3D 8's numbers: render states, texture-stage states,
// transform slots, primitive types, flexible vertex format bits, lock flags and the values the
// states take (blend factors, comparisons, cull modes, texture operations and arguments,
// filters, address modes, material sources); and the records the draw calls take (matrix,
// viewport, locked rectangle).
#pragma once

#include <cstdint>

namespace gfx
{

// A 4 x 4 matrix as Direct3D keeps it: row-major, for row vectors (v' = v x M), translation in
// the fourth row.
struct Matrix
{
    float m[4][4] = {};
    static Matrix Identity()
    {
        Matrix r;
        r.m[0][0] = r.m[1][1] = r.m[2][2] = r.m[3][3] = 1.0f;
        return r;
    }
};

struct Viewport
{
    std::uint32_t X = 0, Y = 0, Width = 0, Height = 0;
    float MinZ = 0.0f, MaxZ = 1.0f;
};

struct LockedRect
{
    std::int32_t Pitch = 0;
    void* pBits = nullptr;
};

struct Rect
{
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
};

enum class RenderState : std::uint32_t
{
    ZEnable = 7,
    FillMode = 8,
    ShadeMode = 9,
    LinePattern = 10,
    ZWriteEnable = 14,
    AlphaTestEnable = 15,
    LastPixel = 16,
    SrcBlend = 19,
    DestBlend = 20,
    CullMode = 22,
    ZFunc = 23,
    AlphaRef = 24,
    AlphaFunc = 25,
    DitherEnable = 26,
    AlphaBlendEnable = 27,
    FogEnable = 28,
    SpecularEnable = 29,
    ZVisible = 30,
    FogColor = 34,
    FogTableMode = 35,
    FogStart = 36,
    FogEnd = 37,
    FogDensity = 38,
    EdgeAntialias = 40,
    ZBias = 47,
    RangeFogEnable = 48,
    StencilEnable = 52,
    StencilFail = 53,
    StencilZFail = 54,
    StencilPass = 55,
    StencilFunc = 56,
    StencilRef = 57,
    StencilMask = 58,
    StencilWriteMask = 59,
    TextureFactor = 60,
    Wrap0 = 128,
    Clipping = 136,
    Lighting = 137,
    Ambient = 139,
    FogVertexMode = 140,
    ColorVertex = 141,
    LocalViewer = 142,
    NormalizeNormals = 143,
    DiffuseMaterialSource = 145,
    SpecularMaterialSource = 146,
    AmbientMaterialSource = 147,
    EmissiveMaterialSource = 148,
    VertexBlend = 151,
    ClipPlaneEnable = 152,
    SoftwareVertexProcessing = 153,
    PointSize = 154,
    PointSizeMin = 155,
    PointSpriteEnable = 156,
    PointScaleEnable = 157,
    PointScaleA = 158,
    PointScaleB = 159,
    PointScaleC = 160,
    MultisampleAntialias = 161,
    MultisampleMask = 162,
    PatchEdgeStyle = 163,
    PatchSegments = 164,
    PointSizeMax = 166,
    IndexedVertexBlendEnable = 167,
    ColorWriteEnable = 168,
    TweenFactor = 170,
    BlendOp = 171,
};
constexpr std::uint32_t kRenderStateCount = 176; // one past the largest number

enum class TextureStageState : std::uint32_t
{
    ColorOp = 1,
    ColorArg1 = 2,
    ColorArg2 = 3,
    AlphaOp = 4,
    AlphaArg1 = 5,
    AlphaArg2 = 6,
    BumpEnvMat00 = 7,
    BumpEnvMat01 = 8,
    BumpEnvMat10 = 9,
    BumpEnvMat11 = 10,
    TexCoordIndex = 11,
    AddressU = 13,
    AddressV = 14,
    BorderColor = 15,
    MagFilter = 16,
    MinFilter = 17,
    MipFilter = 18,
    MipMapLodBias = 19,
    MaxMipLevel = 20,
    MaxAnisotropy = 21,
    BumpEnvLScale = 22,
    BumpEnvLOffset = 23,
    TextureTransformFlags = 24,
    AddressW = 25,
    ColorArg0 = 26,
    AlphaArg0 = 27,
    ResultArg = 28,
};
constexpr std::uint32_t kStageStateCount = 29;
// Texture stages the device keeps state for; the shader combines the first kShaderStages.
constexpr std::uint32_t kMaxTextureStages = 8;
constexpr std::uint32_t kShaderStages = 3;
constexpr std::uint32_t kMaxLights = 8;
constexpr std::uint32_t kMaxClipPlanes = 6;

enum class TransformType : std::uint32_t
{
    View = 2,
    Projection = 3,
    Texture0 = 16,
    Texture1 = 17,
    Texture2 = 18,
    Texture3 = 19,
    Texture4 = 20,
    Texture5 = 21,
    Texture6 = 22,
    Texture7 = 23,
    World = 256,
};

enum class PrimitiveType : std::uint32_t
{
    PointList = 1,
    LineList = 2,
    LineStrip = 3,
    TriangleList = 4,
    TriangleStrip = 5,
    TriangleFan = 6,
};

enum class StateBlockType : std::uint32_t
{
    All = 1,
    PixelState = 2,
    VertexState = 3,
};

// Flexible vertex format bits.
namespace fvf
{
constexpr std::uint32_t Xyz = 0x002;
constexpr std::uint32_t XyzRhw = 0x004;
constexpr std::uint32_t PositionMask = 0x00E;
constexpr std::uint32_t Normal = 0x010;
constexpr std::uint32_t PSize = 0x020;
constexpr std::uint32_t Diffuse = 0x040;
constexpr std::uint32_t Specular = 0x080;
constexpr std::uint32_t TexCountMask = 0xF00;
constexpr std::uint32_t Tex1 = 0x100;
} // namespace fvf

namespace lock
{
constexpr std::uint32_t ReadOnly = 0x10;
constexpr std::uint32_t NoSysLock = 0x800;
constexpr std::uint32_t NoOverwrite = 0x1000;
constexpr std::uint32_t Discard = 0x2000;
} // namespace lock

namespace usage
{
constexpr std::uint32_t WriteOnly = 0x8;
}

namespace blend
{
constexpr std::uint32_t Zero = 1, One = 2, SrcColor = 3, InvSrcColor = 4, SrcAlpha = 5, InvSrcAlpha = 6,
                        DestAlpha = 7, InvDestAlpha = 8, DestColor = 9, InvDestColor = 10, SrcAlphaSat = 11,
                        BothSrcAlpha = 12, BothInvSrcAlpha = 13;
constexpr std::uint32_t OpAdd = 1, OpSubtract = 2, OpRevSubtract = 3, OpMin = 4, OpMax = 5;
} // namespace blend

namespace cmp
{
constexpr std::uint32_t Never = 1, Less = 2, Equal = 3, LessEqual = 4, Greater = 5, NotEqual = 6,
                        GreaterEqual = 7, Always = 8;
}

namespace cull
{
constexpr std::uint32_t None = 1, Cw = 2, Ccw = 3;
}

namespace fill
{
constexpr std::uint32_t Point = 1, Wireframe = 2, Solid = 3;
}

// Texture operations.
namespace top
{
constexpr std::uint32_t Disable = 1, SelectArg1 = 2, SelectArg2 = 3, Modulate = 4, Modulate2x = 5,
                        Modulate4x = 6, Add = 7, AddSigned = 8, AddSigned2x = 9, Subtract = 10,
                        AddSmooth = 11, BlendDiffuseAlpha = 12, BlendTextureAlpha = 13, BlendFactorAlpha = 14,
                        BlendCurrentAlpha = 16, MultiplyAdd = 24, Lerp = 25;
}

// Texture arguments and their modifiers.
namespace ta
{
constexpr std::uint32_t SelectMask = 0x0F, Diffuse = 0, Current = 1, Texture = 2, TFactor = 3, Specular = 4,
                        Temp = 5, Complement = 0x10, AlphaReplicate = 0x20;
}

namespace texf
{
constexpr std::uint32_t None = 0, Point = 1, Linear = 2, Anisotropic = 3;
}

namespace taddress
{
constexpr std::uint32_t Wrap = 1, Mirror = 2, Clamp = 3, Border = 4, MirrorOnce = 5;
}

// Texture transform flags.
namespace ttff
{
constexpr std::uint32_t Disable = 0, Count1 = 1, Count2 = 2, Count3 = 3, Count4 = 4, Projected = 256;
}

// Material colour sources.
namespace mcs
{
constexpr std::uint32_t Material = 0, Color1 = 1, Color2 = 2;
}

// Colour write mask bits.
namespace colorwrite
{
constexpr std::uint32_t Red = 1, Green = 2, Blue = 4, Alpha = 8;
}

// A float render state (fog, point size) travels as its bits.
inline std::uint32_t FloatBits(float f)
{
    std::uint32_t u;
    __builtin_memcpy(&u, &f, sizeof u);
    return u;
}
inline float BitsFloat(std::uint32_t u)
{
    float f;
    __builtin_memcpy(&f, &u, sizeof f);
    return f;
}

} // namespace gfx
