// Small services of the application frame: bounded text copies, conversions between the 8-bit
// Windows-1252 text and 16-bit wide text, filling material and light records, and the names of
// the device formats (shown by the device settings and written to the log).
#pragma once

#include "platform/gfx/types.h"

#include <cstdint>

// Copies at most `size` characters and always ends the destination with a zero in its last
// character. InvalidArg for a null pointer or a size below 1.
gfx::Result SafeStrCopy(char* destination, const char* source, int size);

// Windows-1252 to wide text into at most size / 2 wide characters (size in bytes), always
// terminated in the last one. Fail when the text did not fit; InvalidArg for a null pointer or a
// size below 2.
gfx::Result AnsiToWide(char16_t* destination, const char* source, int size);
// Wide text to Windows-1252 into at most `size` bytes, always terminated in the last byte;
// characters the code page lacks become '?'. Fail when the text did not fit; InvalidArg for a
// null pointer or a size below 1.
gfx::Result WideToAnsi(char* destination, const char16_t* source, int size);

// Diffuse and ambient (r, g, b, a); everything else 0.
void InitMaterial(gfx::Material& material, float r, float g, float b, float a = 1.0f);
// A white light of the given type at (x, y, z), pointing along (x, y, z) normalised, range 1000.
void InitLight(gfx::Light& light, gfx::LightType type, float x = 0.0f, float y = 0.0f, float z = 0.0f);

// "D3DFMT_X8R8G8B8" and so on; "Unknown format" for a value without a name.
const char* FormatToString(gfx::Format format);
