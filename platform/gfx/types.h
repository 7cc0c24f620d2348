// Values and records of the graphics layer, with Direct3D 8's meaning: the display system and
// the device speak in these. Every number that data files, logs or the frame's choices carry
// (formats, result codes, device types, capability bits, present intervals, creation flags)
// keeps its documented Direct3D 8 value.
#pragma once

#include <cstdint>
#include <string>

namespace plat
{
class Window;
}

namespace gfx
{

// Result codes: 0 success, negative failure.
using Result = std::int32_t;
namespace result
{
constexpr Result Ok = 0;
constexpr Result Fail = static_cast<Result>(0x80004005);
constexpr Result OutOfMemory = static_cast<Result>(0x8007000E);
constexpr Result InvalidArg = static_cast<Result>(0x80070057);
constexpr Result FileNotFound = static_cast<Result>(0x80070002);
constexpr Result OutOfVideoMemory = static_cast<Result>(0x8876017C);
constexpr Result NotFound = static_cast<Result>(0x88760866);
constexpr Result DeviceLost = static_cast<Result>(0x88760868);
constexpr Result DeviceNotReset = static_cast<Result>(0x88760869);
constexpr Result NotAvailable = static_cast<Result>(0x8876086A);
constexpr Result InvalidDevice = static_cast<Result>(0x8876086B);
constexpr Result InvalidCall = static_cast<Result>(0x8876086C);
} // namespace result

constexpr std::uint32_t MakeFourCC(char a, char b, char c, char d)
{
    return std::uint32_t(std::uint8_t(a)) | std::uint32_t(std::uint8_t(b)) << 8 |
           std::uint32_t(std::uint8_t(c)) << 16 | std::uint32_t(std::uint8_t(d)) << 24;
}

enum class Format : std::int32_t
{
    Unknown = 0,
    R8G8B8 = 20,
    A8R8G8B8 = 21,
    X8R8G8B8 = 22,
    R5G6B5 = 23,
    X1R5G5B5 = 24,
    A1R5G5B5 = 25,
    A4R4G4B4 = 26,
    R3G3B2 = 27,
    A8 = 28,
    A8R3G3B2 = 29,
    X4R4G4B4 = 30,
    A2B10G10R10 = 31,
    G16R16 = 34,
    A8P8 = 40,
    P8 = 41,
    L8 = 50,
    A8L8 = 51,
    A4L4 = 52,
    V8U8 = 60,
    L6V5U5 = 61,
    X8L8V8U8 = 62,
    Q8W8V8U8 = 63,
    V16U16 = 64,
    W11V11U10 = 65,
    A2W10V10U10 = 67,
    D16_LOCKABLE = 70,
    D32 = 71,
    D15S1 = 73,
    D24S8 = 75,
    D24X8 = 77,
    D24X4S4 = 79,
    D16 = 80,
    VERTEXDATA = 100,
    INDEX16 = 101,
    INDEX32 = 102,
    UYVY = static_cast<std::int32_t>(MakeFourCC('U', 'Y', 'V', 'Y')),
    YUY2 = static_cast<std::int32_t>(MakeFourCC('Y', 'U', 'Y', '2')),
    DXT1 = static_cast<std::int32_t>(MakeFourCC('D', 'X', 'T', '1')),
    DXT2 = static_cast<std::int32_t>(MakeFourCC('D', 'X', 'T', '2')),
    DXT3 = static_cast<std::int32_t>(MakeFourCC('D', 'X', 'T', '3')),
    DXT4 = static_cast<std::int32_t>(MakeFourCC('D', 'X', 'T', '4')),
    DXT5 = static_cast<std::int32_t>(MakeFourCC('D', 'X', 'T', '5')),
};

enum class DevType : std::int32_t
{
    Hal = 1,
    Ref = 2,
    Sw = 3,
};

enum class MultiSampleType : std::int32_t
{
    None = 0,
    Samples2 = 2,
    Samples16 = 16,
};

enum class SwapEffect : std::int32_t
{
    Discard = 1,
    Flip = 2,
    Copy = 3,
    CopyVsync = 4,
};

enum class ResourceType : std::int32_t
{
    Surface = 1,
    Volume = 2,
    Texture = 3,
    VolumeTexture = 4,
    CubeTexture = 5,
    VertexBuffer = 6,
    IndexBuffer = 7,
};

enum class Pool : std::int32_t
{
    Default = 0,
    Managed = 1,
    SystemMem = 2,
};

// Present intervals (as flags in DeviceCaps::PresentationIntervals).
namespace present
{
constexpr std::uint32_t IntervalDefault = 0;
constexpr std::uint32_t IntervalOne = 0x1;
constexpr std::uint32_t IntervalTwo = 0x2;
constexpr std::uint32_t IntervalThree = 0x4;
constexpr std::uint32_t IntervalFour = 0x8;
constexpr std::uint32_t IntervalImmediate = 0x80000000;
} // namespace present

// Resource usage flags.
namespace usage
{
constexpr std::uint32_t RenderTarget = 0x1;
constexpr std::uint32_t DepthStencil = 0x2;
constexpr std::uint32_t Dynamic = 0x200;
} // namespace usage

// Behaviour flags given to CreateDevice.
namespace create
{
constexpr std::uint32_t FpuPreserve = 0x02;
constexpr std::uint32_t MultiThreaded = 0x04;
constexpr std::uint32_t PureDevice = 0x10;
constexpr std::uint32_t SoftwareVertexProcessing = 0x20;
constexpr std::uint32_t HardwareVertexProcessing = 0x40;
constexpr std::uint32_t MixedVertexProcessing = 0x80;
} // namespace create

// Bits of DeviceCaps::DevCaps, DeviceCaps::PrimitiveMiscCaps and DeviceCaps::TextureOpCaps that
// the frame and the drawing code test.
namespace caps
{
constexpr std::uint32_t DevHwTransformAndLight = 0x00010000;
constexpr std::uint32_t DevPureDevice = 0x00100000;
constexpr std::uint32_t DevHwRasterization = 0x00080000;
constexpr std::uint32_t DevDrawPrimTlVertex = 0x00000400;
constexpr std::uint32_t MiscMaskZ = 0x00000002;
constexpr std::uint32_t MiscCullNone = 0x00000010;
constexpr std::uint32_t MiscCullCw = 0x00000020;
constexpr std::uint32_t MiscCullCcw = 0x00000040;
constexpr std::uint32_t MiscColorWriteEnable = 0x00000080;
constexpr std::uint32_t MiscClipPlaneScaledPoints = 0x00000100;
constexpr std::uint32_t MiscTssArgTemp = 0x00000400;
constexpr std::uint32_t MiscBlendOp = 0x00000800;
constexpr std::uint32_t MiscNullReference = 0x00001000;
// A bit of DeviceCaps::TextureOpCaps.
constexpr std::uint32_t TexOpMultiplyAdd = 0x01000000;
} // namespace caps

// Clear flags.
namespace clear
{
constexpr std::uint32_t Target = 0x1;
constexpr std::uint32_t ZBuffer = 0x2;
constexpr std::uint32_t Stencil = 0x4;
} // namespace clear

struct DisplayMode
{
    std::uint32_t Width = 0;
    std::uint32_t Height = 0;
    std::uint32_t RefreshRate = 0; // 0: the display's default
    gfx::Format Format = gfx::Format::Unknown;
};

struct AdapterIdentifier
{
    std::string Driver;
    std::string Description;
    std::uint32_t DriverVersionHighPart = 0; // product and version, 16 bits each
    std::uint32_t DriverVersionLowPart = 0;  // sub-version and build, 16 bits each
    std::uint32_t VendorId = 0, DeviceId = 0, SubSysId = 0, Revision = 0;
    std::uint32_t WHQLLevel = 0;
};

// What a device can do, field for field as Direct3D 8 reports it.
struct DeviceCaps
{
    gfx::DevType DeviceType = gfx::DevType::Hal;
    std::uint32_t AdapterOrdinal = 0;
    std::uint32_t Caps = 0, Caps2 = 0, Caps3 = 0;
    std::uint32_t PresentationIntervals = 0;
    std::uint32_t CursorCaps = 0;
    std::uint32_t DevCaps = 0;
    std::uint32_t PrimitiveMiscCaps = 0;
    std::uint32_t RasterCaps = 0;
    std::uint32_t ZCmpCaps = 0, SrcBlendCaps = 0, DestBlendCaps = 0, AlphaCmpCaps = 0, ShadeCaps = 0;
    std::uint32_t TextureCaps = 0, TextureFilterCaps = 0, CubeTextureFilterCaps = 0,
                  VolumeTextureFilterCaps = 0;
    std::uint32_t TextureAddressCaps = 0, VolumeTextureAddressCaps = 0;
    std::uint32_t LineCaps = 0;
    std::uint32_t MaxTextureWidth = 0, MaxTextureHeight = 0;
    std::uint32_t MaxVolumeExtent = 0, MaxTextureRepeat = 0, MaxTextureAspectRatio = 0, MaxAnisotropy = 0;
    float MaxVertexW = 0;
    float GuardBandLeft = 0, GuardBandTop = 0, GuardBandRight = 0, GuardBandBottom = 0;
    float ExtentsAdjust = 0;
    std::uint32_t StencilCaps = 0;
    std::uint32_t FVFCaps = 0;
    std::uint32_t TextureOpCaps = 0;
    std::uint32_t MaxTextureBlendStages = 0, MaxSimultaneousTextures = 0;
    std::uint32_t VertexProcessingCaps = 0;
    std::uint32_t MaxActiveLights = 0, MaxUserClipPlanes = 0;
    std::uint32_t MaxVertexBlendMatrices = 0, MaxVertexBlendMatrixIndex = 0;
    float MaxPointSize = 0;
    std::uint32_t MaxPrimitiveCount = 0, MaxVertexIndex = 0;
    std::uint32_t MaxStreams = 0, MaxStreamStride = 0;
    std::uint32_t VertexShaderVersion = 0, MaxVertexShaderConst = 0;
    std::uint32_t PixelShaderVersion = 0;
    float MaxPixelShaderValue = 0;
};

struct PresentParameters
{
    std::uint32_t BackBufferWidth = 0; // 0 in a window: the window's client size
    std::uint32_t BackBufferHeight = 0;
    gfx::Format BackBufferFormat = gfx::Format::Unknown;
    std::uint32_t BackBufferCount = 0;
    gfx::MultiSampleType MultiSampleType = gfx::MultiSampleType::None;
    gfx::SwapEffect SwapEffect = gfx::SwapEffect::Discard;
    plat::Window* hDeviceWindow = nullptr;
    bool Windowed = true;
    bool EnableAutoDepthStencil = false;
    gfx::Format AutoDepthStencilFormat = gfx::Format::Unknown;
    std::uint32_t Flags = 0;
    std::uint32_t FullScreen_RefreshRateInHz = 0;
    std::uint32_t FullScreen_PresentationInterval = 0;
};

struct SurfaceDesc
{
    gfx::Format Format = gfx::Format::Unknown;
    gfx::ResourceType Type = gfx::ResourceType::Surface;
    std::uint32_t Usage = 0;
    gfx::Pool Pool = gfx::Pool::Default;
    std::uint32_t Size = 0;
    gfx::MultiSampleType MultiSampleType = gfx::MultiSampleType::None;
    std::uint32_t Width = 0;
    std::uint32_t Height = 0;
};

struct ColorValue
{
    float r = 0, g = 0, b = 0, a = 0;
};

struct Vector3
{
    float x = 0, y = 0, z = 0;
};

struct Material
{
    ColorValue Diffuse, Ambient, Specular, Emissive;
    float Power = 0;
};

enum class LightType : std::int32_t
{
    Point = 1,
    Spot = 2,
    Directional = 3,
};

struct Light
{
    gfx::LightType Type = gfx::LightType::Point;
    ColorValue Diffuse, Specular, Ambient;
    Vector3 Position, Direction;
    float Range = 0, Falloff = 0;
    float Attenuation0 = 0, Attenuation1 = 0, Attenuation2 = 0;
    float Theta = 0, Phi = 0;
};

// A 32-bit colour as Direct3D packs it: alpha in the top byte, then red, green, blue.
using Color = std::uint32_t;
constexpr Color MakeArgb(unsigned a, unsigned r, unsigned g, unsigned b)
{
    return Color((a & 0xFF) << 24 | (r & 0xFF) << 16 | (g & 0xFF) << 8 | (b & 0xFF));
}

} // namespace gfx
