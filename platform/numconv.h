// Numbers as text, independent of the process locale. The readers keep the C library's
// results (atoi, atof, "%x", "%f" scanning) but never overflow; the writers produce the
// C library's "%d", "%x" and "%g" forms.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace plat
{

// atoi: leading blanks, optional sign, decimal digits; 0 without digits; clamped to int.
int ParseInt(std::string_view text);
// atof: strtod's syntax in the C locale; 0 without a number.
double ParseDouble(std::string_view text);
// sscanf "%x": blanks, optional sign, optional 0x, hexadecimal digits. False (value
// unchanged) without digits; large values clamp to 0xFFFFFFFF.
bool ParseHex(std::string_view text, std::uint32_t& value);
// sscanf "%f,%f,...": reads up to `count` floats separated by single commas into `out`, each
// after optional blanks; stops at the first field that does not parse. Returns the number read;
// the fields after it are left unchanged.
int ScanFloats(std::string_view text, float* out, int count);

std::string IntToText(int value);
std::string HexToText(std::uint32_t value); // lower case, no prefix, no padding
std::string FloatToText(double value);      // "%g": six significant digits

} // namespace plat
