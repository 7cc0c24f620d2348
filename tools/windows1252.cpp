#include "tools/windows1252.h"

namespace
{

// Code points of the bytes 0x80..0x9F; 0 where Windows-1252 defines no character.
constexpr char32_t kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

void AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80)
        out += char(c);
    else if (c < 0x800)
    {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    }
    else if (c < 0x10000)
    {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
    else
    {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// Decodes one UTF-8 sequence at `i`; 0xFFFD (and one byte consumed) when malformed.
char32_t Decode(std::string_view s, std::size_t& i)
{
    const unsigned char b = static_cast<unsigned char>(s[i]);
    std::size_t extra;
    char32_t c;
    if (b < 0x80)
    {
        ++i;
        return b;
    }
    if (b >= 0xC2 && b < 0xE0)
        extra = 1, c = b & 0x1F;
    else if (b >= 0xE0 && b < 0xF0)
        extra = 2, c = b & 0x0F;
    else if (b >= 0xF0 && b < 0xF5)
        extra = 3, c = b & 0x07;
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
        const unsigned char n = static_cast<unsigned char>(s[i + k]);
        if ((n & 0xC0) != 0x80)
        {
            ++i;
            return 0xFFFD;
        }
        c = (c << 6) | (n & 0x3F);
    }
    i += extra + 1;
    return c;
}

} // namespace

bool Utf8ToWindows1252(std::string_view utf8, std::string& out, char32_t& bad)
{
    out.clear();
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();)
    {
        const char32_t c = Decode(utf8, i);
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        {
            out += char(c);
            continue;
        }
        int byte = -1;
        for (int k = 0; k < 32; ++k)
            if (kHigh[k] && kHigh[k] == c)
                byte = 0x80 + k;
        if (byte < 0)
        {
            bad = c;
            return false;
        }
        out += char(byte);
    }
    return true;
}

std::string Windows1252ToUtf8(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char ch : text)
    {
        const unsigned char b = static_cast<unsigned char>(ch);
        if (b >= 0x80 && b < 0xA0)
            AppendUtf8(out, kHigh[b - 0x80] ? kHigh[b - 0x80] : char32_t(b));
        else
            AppendUtf8(out, b);
    }
    return out;
}
