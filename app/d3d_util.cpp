#include "app/d3d_util.h"

#include "platform/cp1252.h"

#include <cmath>
#include <cstring>

gfx::Result SafeStrCopy(char* destination, const char* source, int size)
{
    if (!destination || !source || size < 1)
        return gfx::result::InvalidArg;
    std::strncpy(destination, source, static_cast<std::size_t>(size));
    destination[size - 1] = 0;
    return gfx::result::Ok;
}

gfx::Result AnsiToWide(char16_t* destination, const char* source, int size)
{
    if (!destination || !source || size < 2)
        return gfx::result::InvalidArg;
    int capacity = size / 2;
    int i = 0;
    for (; i < capacity; ++i)
    {
        destination[i] = static_cast<char16_t>(plat::Cp1252ToUnicode(static_cast<std::uint8_t>(source[i])));
        if (source[i] == 0)
            break;
    }
    destination[capacity - 1] = 0;
    return i < capacity ? gfx::result::Ok : gfx::result::Fail;
}

gfx::Result WideToAnsi(char* destination, const char16_t* source, int size)
{
    if (!destination || !source || size < 1)
        return gfx::result::InvalidArg;
    int i = 0;
    for (; i < size; ++i)
    {
        std::uint8_t byte = '?';
        if (!plat::UnicodeToCp1252(source[i], byte))
            byte = '?';
        destination[i] = static_cast<char>(byte);
        if (source[i] == 0)
            break;
    }
    destination[size - 1] = 0;
    return i < size ? gfx::result::Ok : gfx::result::Fail;
}

void InitMaterial(gfx::Material& material, float r, float g, float b, float a)
{
    material = gfx::Material{};
    material.Diffuse = gfx::ColorValue{r, g, b, a};
    material.Ambient = gfx::ColorValue{r, g, b, a};
}

void InitLight(gfx::Light& light, gfx::LightType type, float x, float y, float z)
{
    light = gfx::Light{};
    light.Type = type;
    light.Diffuse = gfx::ColorValue{1.0f, 1.0f, 1.0f, 0.0f};
    light.Position = gfx::Vector3{x, y, z};
    float length = std::sqrt(x * x + y * y + z * z);
    // The zero vector has no direction; it stays zero rather than becoming NaN.
    if (length > 0.0f)
        light.Direction = gfx::Vector3{x / length, y / length, z / length};
    light.Range = 1000.0f;
}

const char* FormatToString(gfx::Format format)
{
    using F = gfx::Format;
    switch (format)
    {
    case F::Unknown:
        return "D3DFMT_UNKNOWN";
    case F::R8G8B8:
        return "D3DFMT_R8G8B8";
    case F::A8R8G8B8:
        return "D3DFMT_A8R8G8B8";
    case F::X8R8G8B8:
        return "D3DFMT_X8R8G8B8";
    case F::R5G6B5:
        return "D3DFMT_R5G6B5";
    case F::X1R5G5B5:
        return "D3DFMT_X1R5G5B5";
    case F::A1R5G5B5:
        return "D3DFMT_A1R5G5B5";
    case F::A4R4G4B4:
        return "D3DFMT_A4R4G4B4";
    case F::R3G3B2:
        return "D3DFMT_R3G3B2";
    case F::A8:
        return "D3DFMT_A8";
    case F::A8R3G3B2:
        return "D3DFMT_A8R3G3B2";
    case F::X4R4G4B4:
        return "D3DFMT_X4R4G4B4";
    case F::A2B10G10R10:
        return "D3DFMT_A2B10G10R10";
    case F::G16R16:
        return "D3DFMT_G16R16";
    case F::A8P8:
        return "D3DFMT_A8P8";
    case F::P8:
        return "D3DFMT_P8";
    case F::L8:
        return "D3DFMT_L8";
    case F::A8L8:
        return "D3DFMT_A8L8";
    case F::A4L4:
        return "D3DFMT_A4L4";
    case F::V8U8:
        return "D3DFMT_V8U8";
    case F::L6V5U5:
        return "D3DFMT_L6V5U5";
    case F::X8L8V8U8:
        return "D3DFMT_X8L8V8U8";
    case F::Q8W8V8U8:
        return "D3DFMT_Q8W8V8U8";
    case F::V16U16:
        return "D3DFMT_V16U16";
    case F::A2W10V10U10:
        return "D3DFMT_A2W10V10U10";
    case F::D16_LOCKABLE:
        return "D3DFMT_D16_LOCKABLE";
    case F::D32:
        return "D3DFMT_D32";
    case F::D15S1:
        return "D3DFMT_D15S1";
    case F::D24S8:
        return "D3DFMT_D24S8";
    case F::D24X8:
        return "D3DFMT_D24X8";
    case F::D24X4S4:
        return "D3DFMT_D24X4S4";
    case F::D16:
        return "D3DFMT_D16";
    case F::VERTEXDATA:
        return "D3DFMT_VERTEXDATA";
    case F::INDEX16:
        return "D3DFMT_INDEX16";
    case F::INDEX32:
        return "D3DFMT_INDEX32";
    case F::DXT1:
        return "D3DFMT_DXT1";
    case F::DXT2:
        return "D3DFMT_DXT2";
    case F::YUY2:
        return "D3DFMT_YUY2";
    case F::DXT3:
        return "D3DFMT_DXT3";
    case F::DXT4:
        return "D3DFMT_DXT4";
    case F::DXT5:
        return "D3DFMT_DXT5";
    case F::UYVY:
        return "D3DFMT_UYVY";
    default:
        return "Unknown format";
    }
}
