#include "platform/numconv.h"

#include <charconv>
#include <climits>
#include <cstdlib>
#include <locale.h>

namespace plat
{
namespace
{

bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

locale_t CLocale()
{
    static locale_t loc = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return loc;
}

// Parses a double at the start of text (after blanks); `used` is how many bytes it took.
double ParseDoublePrefix(std::string_view text, size_t& used)
{
    // strtod needs a terminated string.
    std::string copy(text);
    char* end = nullptr;
    double v = strtod_l(copy.c_str(), &end, CLocale());
    used = size_t(end - copy.c_str());
    return v;
}

// Skips leading blanks and an optional sign; returns the index of what follows.
size_t SkipBlanksAndSign(std::string_view text, bool& negative)
{
    size_t i = 0;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    return i;
}

} // namespace

int ParseInt(std::string_view text)
{
    bool neg = false;
    size_t i = SkipBlanksAndSign(text, neg);
    long long v = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9')
    {
        if (v <= LLONG_MAX / 16)
            v = v * 10 + (text[i] - '0');
        ++i;
    }
    if (neg)
        v = -v;
    if (v > INT_MAX)
        return INT_MAX;
    if (v < INT_MIN)
        return INT_MIN;
    return int(v);
}

double ParseDouble(std::string_view text)
{
    size_t used = 0;
    return ParseDoublePrefix(text, used);
}

bool ParseHex(std::string_view text, std::uint32_t& value)
{
    bool neg = false;
    size_t i = SkipBlanksAndSign(text, neg);
    auto hexDigit = [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    };
    if (i + 2 < text.size() && text[i] == '0' && (text[i + 1] | 0x20) == 'x' && hexDigit(text[i + 2]))
        i += 2;
    if (i >= text.size() || !hexDigit(text[i]))
        return false;
    std::uint64_t v = 0;
    for (; i < text.size() && hexDigit(text[i]); ++i)
    {
        char c = text[i];
        unsigned d = c <= '9' ? unsigned(c - '0') : unsigned((c | 0x20) - 'a' + 10);
        v = v > 0xFFFFFFFFull ? v : v * 16 + d;
    }
    std::uint32_t r = v > 0xFFFFFFFFull ? 0xFFFFFFFFu : std::uint32_t(v);
    value = neg ? std::uint32_t(0u - r) : r;
    return true;
}

int ScanFloats(std::string_view text, float* out, int count)
{
    size_t pos = 0;
    for (int k = 0; k < count; ++k)
    {
        if (k > 0)
        {
            if (pos >= text.size() || text[pos] != ',')
                return k;
            ++pos;
        }
        size_t used = 0;
        double v = ParseDoublePrefix(text.substr(pos), used);
        if (used == 0)
            return k;
        out[k] = float(v);
        pos += used;
    }
    return count;
}

std::string IntToText(int value)
{
    char buf[16];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
}

std::string HexToText(std::uint32_t value)
{
    char buf[16];
    auto r = std::to_chars(buf, buf + sizeof buf, value, 16);
    return std::string(buf, r.ptr);
}

std::string FloatToText(double value)
{
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 6);
    return std::string(buf, r.ptr);
}

} // namespace plat
