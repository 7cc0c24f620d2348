#include "platform/terminal_text.h"

#include <cstdint>
#include <cstdio>

namespace plat
{
namespace
{

// The length of the well-formed UTF-8 sequence of a character that starts at `at`, 0 when the
// bytes there form none (a stray continuation byte, a sequence cut short, an overlong form, a
// surrogate or a code point beyond U+10FFFF).
std::size_t Utf8SequenceAt(std::string_view text, std::size_t at)
{
    const auto byte = [&](std::size_t i) { return std::uint8_t(text[at + i]); };
    const std::uint8_t lead = byte(0);
    std::size_t length = 0;
    std::uint8_t low = 0x80, high = 0xBF; // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
    {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    }
    else if (lead >= 0xF0 && lead <= 0xF4)
    {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    }
    if (length == 0 || text.size() - at < length || byte(1) < low || byte(1) > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (byte(i) < 0x80 || byte(i) > 0xBF)
            return 0;
    return length;
}

void AppendEscaped(std::uint8_t c, std::string& out)
{
    switch (c)
    {
    case '\n':
        out += "\\n";
        return;
    case '\r':
        out += "\\r";
        return;
    case '\t':
        out += "\\t";
        return;
    default:
        char hex[5];
        std::snprintf(hex, sizeof hex, "\\x%02X", unsigned(c));
        out += hex;
    }
}

} // namespace

std::string TerminalText(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();)
    {
        const std::uint8_t c = std::uint8_t(text[i]);
        if (c < 0x80)
        {
            if (c < 0x20 || c == 0x7F)
                AppendEscaped(c, out);
            else
                out += char(c);
            ++i;
            continue;
        }
        const std::size_t length = Utf8SequenceAt(text, i);
        if (length == 0)
        {
            AppendEscaped(c, out);
            ++i;
            continue;
        }
        // C1 controls (U+0080..U+009F) would act on a terminal as the ASCII ones do.
        if (c == 0xC2 && std::uint8_t(text[i + 1]) < 0xA0)
        {
            AppendEscaped(c, out);
            AppendEscaped(std::uint8_t(text[i + 1]), out);
        }
        else
            out.append(text.substr(i, length));
        i += length;
    }
    return out;
}

} // namespace plat
