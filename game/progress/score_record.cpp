#include "game/progress/score_record.h"

namespace
{

constexpr std::array<std::uint8_t, 96> kTable = {
    97, 46, 121, 91, 74, 114, 44, 94, 72, 104, 92, 111,
    119, 93, 42, 58, 82, 38, 115, 116, 100, 96, 85, 90,
    34, 35, 59, 62, 51, 83, 112, 41, 124, 122, 77, 37,
    103, 48, 66, 68, 123, 45, 32, 65, 109, 113, 127, 43,
    125, 54, 64, 117, 87, 57, 49, 106, 108, 89, 71, 105,
    76, 99, 70, 61, 95, 86, 110, 33, 118, 75, 107, 47,
    98, 69, 88, 126, 78, 60, 39, 81, 52, 53, 101, 63,
    55, 102, 73, 36, 67, 40, 84, 79, 80, 56, 120, 50,
};

constexpr std::array<std::uint8_t, 96> Invert(const std::array<std::uint8_t, 96>& table)
{
    std::array<std::uint8_t, 96> inverse{};
    for (std::size_t i = 0; i < table.size(); ++i)
        inverse[table[i] - 32] = static_cast<std::uint8_t>(i + 32);
    return inverse;
}

constexpr bool IsPermutation(const std::array<std::uint8_t, 96>& table)
{
    std::array<bool, 96> seen{};
    for (std::uint8_t value : table)
    {
        if (value < 32 || value > 127 || seen[value - 32])
            return false;
        seen[value - 32] = true;
    }
    return true;
}
static_assert(IsPermutation(kTable), "the substitution must be invertible");

constexpr char kSeparator = 0x7F;

} // namespace

const std::array<std::uint8_t, 96> kScoreSubstitution = kTable;
const std::array<std::uint8_t, 96> kScoreSubstitutionInverse = Invert(kTable);

std::string ScoreRecord(int score, const std::string& name, int level, int publisherId)
{
    std::string record = std::to_string(score);
    record += kSeparator;
    record += ' ';
    record += kSeparator;
    record += name;
    record += kSeparator;
    record += std::to_string(level);
    if (publisherId != -1)
    {
        record += kSeparator;
        record += std::to_string(publisherId);
    }
    return record;
}

bool SubstituteScoreRecord(const std::string& record, std::string& out)
{
    out.clear();
    unsigned sum = 0;
    for (char c : record)
    {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 32 || byte >= 128)
            return false;
        const std::uint8_t replaced = kTable[byte - 32];
        sum += replaced;
        out += static_cast<char>(replaced);
    }
    out += static_cast<char>(sum % 192 + 32);
    return true;
}

std::string PercentEncodeScoreRecord(const std::string& bytes)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (char c : bytes)
    {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z'))
        {
            out += c;
            continue;
        }
        out += '%';
        if (byte >= 16) // hex without leading zeros
            out += kHex[byte >> 4];
        out += kHex[byte & 15];
    }
    return out;
}
