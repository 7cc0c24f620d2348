// Windows-1252, the program's 8-bit text encoding, to and from Unicode: window titles, typed
// characters and message-box texts cross this edge.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace plat
{

// The Unicode code point of a Windows-1252 byte (the five unassigned bytes map to themselves).
char32_t Cp1252ToUnicode(std::uint8_t byte);
// The Windows-1252 byte of a code point; false when the encoding has none.
bool UnicodeToCp1252(char32_t code, std::uint8_t& byte);

std::string Cp1252ToUtf8(std::string_view text);
// Characters without a Windows-1252 byte are dropped; malformed UTF-8 bytes are dropped too.
std::string Utf8ToCp1252(std::string_view text);
// For messages, where every byte a text names must stay findable (a path in another encoding): a
// character without a Windows-1252 byte, and a byte that is no UTF-8, is shown as "\xHH" for each
// of its bytes, as plat::TerminalText shows a byte ("dir\xFF\xFEname", "\xE4\xB8\xAD").
std::string Utf8ToCp1252Shown(std::string_view text);
// For authored files, where nothing may be lost: false, with the offending code point, when a
// character has no Windows-1252 byte, is one of the five controls it leaves undefined, or the
// UTF-8 is malformed (the code point is then 0xFFFD).
bool Utf8ToCp1252Strict(std::string_view text, std::string& out, char32_t& bad);

} // namespace plat
