#include "platform/cp1252.h"

#include <cstdio>

namespace plat
{
namespace
{

// Code points of the bytes 0x80..0x9F; the rest of the range equals Latin-1.
constexpr char32_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

void AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80)
        out += static_cast<char>(c);
    else if (c < 0x800)
    {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    else if (c < 0x10000)
    {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    else
    {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

} // namespace

char32_t Cp1252ToUnicode(std::uint8_t byte)
{
    if (byte >= 0x80 && byte < 0xA0)
        return kHigh[byte - 0x80];
    return byte;
}

bool UnicodeToCp1252(char32_t code, std::uint8_t& byte)
{
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF))
    {
        byte = static_cast<std::uint8_t>(code);
        return true;
    }
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == code)
        {
            byte = static_cast<std::uint8_t>(0x80 + i);
            return true;
        }
    return false;
}

std::string Cp1252ToUtf8(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char ch : text)
        AppendUtf8(out, Cp1252ToUnicode(static_cast<std::uint8_t>(ch)));
    return out;
}

namespace
{

// Decodes one UTF-8 sequence at `i`; 0xFFFD (one byte consumed) when it is malformed or cut: an
// overlong form, a surrogate and a code point past U+10FFFF are malformed too.
char32_t DecodeUtf8(std::string_view s, std::size_t& i)
{
    const auto b = static_cast<std::uint8_t>(s[i]);
    std::size_t extra;
    char32_t c;
    std::uint8_t low = 0x80, high = 0xBF; // the range of the second byte
    if (b < 0x80)
    {
        ++i;
        return b;
    }
    if (b >= 0xC2 && b < 0xE0)
        extra = 1, c = b & 0x1F;
    else if (b >= 0xE0 && b < 0xF0)
    {
        extra = 2, c = b & 0x0F;
        low = b == 0xE0 ? 0xA0 : 0x80;
        high = b == 0xED ? 0x9F : 0xBF;
    }
    else if (b >= 0xF0 && b < 0xF5)
    {
        extra = 3, c = b & 0x07;
        low = b == 0xF0 ? 0x90 : 0x80;
        high = b == 0xF4 ? 0x8F : 0xBF;
    }
    else
    {
        ++i;
        return 0xFFFD;
    }
    if (s.size() - i <= extra)
    {
        ++i;
        return 0xFFFD;
    }
    for (std::size_t k = 1; k <= extra; ++k)
    {
        const auto n = static_cast<std::uint8_t>(s[i + k]);
        if (n < (k == 1 ? low : 0x80) || n > (k == 1 ? high : 0xBF))
        {
            ++i;
            return 0xFFFD;
        }
        c = (c << 6) | (n & 0x3F);
    }
    i += extra + 1;
    return c;
}

// The five bytes Windows-1252 leaves undefined stand for the control characters of their number.
bool IsUndefinedControl(char32_t c) { return c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D; }

} // namespace

std::string Utf8ToCp1252(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();)
    {
        std::uint8_t byte;
        if (UnicodeToCp1252(DecodeUtf8(text, i), byte))
            out += static_cast<char>(byte);
    }
    return out;
}

std::string Utf8ToCp1252Shown(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();)
    {
        const std::size_t start = i;
        const char32_t c = DecodeUtf8(text, i);
        std::uint8_t byte;
        // U+FFFD itself has no Windows-1252 byte either: its bytes are shown as a malformed one's.
        if (UnicodeToCp1252(c, byte))
            out += static_cast<char>(byte);
        else
            for (std::size_t k = start; k < i; ++k)
            {
                char hex[5];
                std::snprintf(hex, sizeof hex, "\\x%02X", unsigned(static_cast<std::uint8_t>(text[k])));
                out += hex;
            }
    }
    return out;
}

bool Utf8ToCp1252Strict(std::string_view text, std::string& out, char32_t& bad)
{
    out.clear();
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();)
    {
        const char32_t c = DecodeUtf8(text, i);
        std::uint8_t byte;
        if (IsUndefinedControl(c) || !UnicodeToCp1252(c, byte))
        {
            bad = c;
            return false;
        }
        out += static_cast<char>(byte);
    }
    return true;
}

} // namespace plat
