#include "platform/numconv.h"
#include "platform/terminal_text.h"

#include <gtest/gtest.h>

#include <climits>
#include <clocale>
#include <cmath>
#include <string>

TEST(NumConv, ParseIntHasAtoiResultsWithoutOverflow)
{
    struct Case
    {
        const char* text;
        int expected;
    } cases[] = {
        {"42", 42},          {"  -17xyz", -17},          {"+8", 8},       {"", 0},
        {"abc", 0},          {"\t\n 3", 3},              {"- 3", 0},      {"12.9", 12},
        {"2147483647", INT_MAX}, {"99999999999999999999", INT_MAX}, {"-99999999999999999999", INT_MIN},
        {"0x1A", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(plat::ParseInt(c.text), c.expected) << c.text;
}

TEST(NumConv, ParseHexReadsLikeScanfX)
{
    struct Case
    {
        const char* text;
        bool ok;
        std::uint32_t expected;
    } cases[] = {
        {"ff00", true, 0xFF00}, {"0x1A", true, 26}, {"0X1a", true, 26}, {" 7", true, 7},
        {"0x", true, 0},        {"FFFFFFFFFF", true, 0xFFFFFFFF}, {"-1", true, 0xFFFFFFFF},
        {"", false, 99},        {"zz", false, 99},
    };
    for (const Case& c : cases)
    {
        std::uint32_t v = 99;
        EXPECT_EQ(plat::ParseHex(c.text, v), c.ok) << c.text;
        EXPECT_EQ(v, c.expected) << c.text;
    }
}

TEST(NumConv, ScanFloatsFillsOnlyWhatTheTextSupplies)
{
    float f[3] = {7, 7, 7};
    EXPECT_EQ(plat::ScanFloats("1,2", f, 3), 2);
    EXPECT_FLOAT_EQ(f[0], 1);
    EXPECT_FLOAT_EQ(f[1], 2);
    EXPECT_FLOAT_EQ(f[2], 7);

    float g[3] = {7, 7, 7};
    EXPECT_EQ(plat::ScanFloats(" 1.5, -2e1,3", g, 3), 3);
    EXPECT_FLOAT_EQ(g[1], -20);
    EXPECT_FLOAT_EQ(g[2], 3);

    float h[2] = {7, 7};
    EXPECT_EQ(plat::ScanFloats("1 ,2", h, 2), 1); // a literal comma must follow the number
    EXPECT_FLOAT_EQ(h[1], 7);
}

TEST(NumConv, WritersUsePrintfForms)
{
    EXPECT_EQ(plat::IntToText(-305), "-305");
    EXPECT_EQ(plat::HexToText(0xFF00), "ff00");
    EXPECT_EQ(plat::HexToText(0), "0");
    EXPECT_EQ(plat::FloatToText(1.0f / 3.0f), "0.333333");
    EXPECT_EQ(plat::FloatToText(0.5), "0.5");
    EXPECT_EQ(plat::FloatToText(1234567.0), "1.23457e+06");
    EXPECT_EQ(plat::FloatToText(100.0), "100");
}

// A locale with a decimal comma must not change how numbers are read or written.
TEST(NumConv, IndependentOfTheProcessLocale)
{
    const char* chosen = nullptr;
    for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "de_DE", "C.UTF-8"})
        if ((chosen = std::setlocale(LC_ALL, name)))
            break;
    EXPECT_DOUBLE_EQ(plat::ParseDouble("2.5"), 2.5);
    EXPECT_EQ(plat::FloatToText(2.5), "2.5");
    std::setlocale(LC_ALL, "C");
}

TEST(TerminalText, KeepsUtf8AndShowsEveryOtherByteAndEachControlEscaped)
{
    struct Case
    {
        std::string text;
        std::string shown;
    } cases[] = {
        {"plain words", "plain words"},
        {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xB2", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xB2"},
        {"dir\xFF\xFEname", "dir\\xFF\\xFEname"},
        {"Spielst\xE4nde", "Spielst\\xE4nde"},      // a Windows-1252 byte alone
        {"cut \xE2\x82", "cut \\xE2\\x82"},          // a sequence cut short at the end
        {"\xC0\xAF", "\\xC0\\xAF"},                  // an overlong '/'
        {"\xED\xA0\x80", "\\xED\\xA0\\x80"},         // a surrogate
        {"\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"}, // beyond U+10FFFF
        {"a\nb\rc\td", "a\\nb\\rc\\td"},
        {std::string("nul\0end", 7), "nul\\x00end"},
        {"\x1B[31mred\x7F", "\\x1B[31mred\\x7F"},
        {"c1 \xC2\x85 nbsp \xC2\xA0", "c1 \\xC2\\x85 nbsp \xC2\xA0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(plat::TerminalText(c.text), c.shown) << c.shown;
}
