// Text encodings at the edge of the data tools: the engine keeps text as Windows-1252 bytes,
// authored files are UTF-8.
#pragma once

#include <string>
#include <string_view>

// UTF-8 to Windows-1252. False, with the offending code point, when a character has no
// Windows-1252 byte (or the UTF-8 is malformed: the code point is then 0xFFFD).
bool Utf8ToWindows1252(std::string_view utf8, std::string& out, char32_t& bad);
// Windows-1252 to UTF-8. The five bytes Windows-1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90,
// 0x9D) become the control characters of the same number.
std::string Windows1252ToUtf8(std::string_view text);
