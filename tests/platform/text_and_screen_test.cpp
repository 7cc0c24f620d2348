// Windows-1252 conversion, the letterbox mapping and the parsing of system facts.
#include "platform/cp1252.h"
#include "platform/letterbox.h"
#include "platform/system_facts.h"

#include <gtest/gtest.h>

namespace
{

TEST(Cp1252, RoundTripsThroughUtf8AndDropsWhatItCannotHold)
{
    std::string bytes = "A\x80\x9F\xE9\xFF";
    std::string utf8 = plat::Cp1252ToUtf8(bytes);
    EXPECT_EQ(utf8, "A\xE2\x82\xAC\xC5\xB8\xC3\xA9\xC3\xBF");
    EXPECT_EQ(plat::Utf8ToCp1252(utf8), bytes);
    // A CJK character has no byte; a cut sequence and a stray continuation byte are dropped.
    EXPECT_EQ(plat::Utf8ToCp1252("x\xE4\xB8\xADy\xC3"), "xy");
    EXPECT_EQ(plat::Utf8ToCp1252("\x80z"), "z");
}

TEST(Cp1252, ForMessagesShowsEveryByteItCannotHold)
{
    const struct
    {
        const char* utf8;
        const char* shown;
    } cases[] = {
        {"A\xC3\xA9\xE2\x82\xAC z", "A\xE9\x80 z"},              // characters it has
        {"dir\xFF\xFEname", "dir\\xFF\\xFEname"},                // bytes that are no UTF-8
        {"x\xE4\xB8\xADy", "x\\xE4\\xB8\\xADy"},                 // a character it lacks
        {"\xEF\xBF\xBD", "\\xEF\\xBF\\xBD"},                     // U+FFFD itself
        {"cut \xC3", "cut \\xC3"},                               // a sequence cut short
        {"\xE0\x81\x81 \xC0\x80", "\\xE0\\x81\\x81 \\xC0\\x80"}, // overlong forms
        {"\xED\xA0\x80", "\\xED\\xA0\\x80"},                     // a surrogate
        {"\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},            // past U+10FFFF
        {"two\nlines", "two\nlines"},                            // a message's line breaks stay
    };
    for (const auto& c : cases)
        EXPECT_EQ(plat::Utf8ToCp1252Shown(c.utf8), c.shown) << c.shown;
}

TEST(Letterbox, FitsKeepsAspectAndMapsTheMouseBack)
{
    plat::Rect wide = plat::LetterboxRect(1600, 900, 800, 600); // bars left and right
    EXPECT_EQ(wide.left, 200);
    EXPECT_EQ(wide.right, 1400);
    EXPECT_EQ(wide.top, 0);
    EXPECT_EQ(wide.bottom, 900);
    plat::Rect tall = plat::LetterboxRect(800, 800, 800, 600); // bars top and bottom
    EXPECT_EQ(tall.top, 100);
    EXPECT_EQ(tall.bottom, 700);

    struct Case
    {
        int x, y, ex, ey;
    } cases[] = {
        {200, 0, 0, 0},                           // the picture's top-left corner
        {800, 450, 400, 300},                     // the centre
        {1399, 899, 799, 599}, {50, 450, 0, 300}, // on the left bar: clamped to the edge
        {1590, -5, 799, 0},
    };
    for (const Case& c : cases)
    {
        int x = c.x, y = c.y;
        plat::WindowToPicture(1600, 900, 800, 600, x, y);
        EXPECT_EQ(x, c.ex) << c.x << "," << c.y;
        EXPECT_EQ(y, c.ey) << c.x << "," << c.y;
    }
}

TEST(SystemFacts, ReadsTheFirstProcessorAndTheKernelVersion)
{
    plat::SystemFacts facts;
    plat::ParseCpuInfo("processor\t: 0\nvendor_id\t: GenuineIntel\nmodel name\t: Test CPU @ 2.00GHz\n"
                       "cpu MHz\t\t: 1999.998\n\nprocessor\t: 1\nvendor_id\t: Other\ncpu MHz\t\t: 800.0\n",
                       facts);
    EXPECT_EQ(facts.cpuVendor, "GenuineIntel");
    EXPECT_EQ(facts.cpuName, "Test CPU @ 2.00GHz");
    EXPECT_EQ(facts.cpuMHz, 1999);

    plat::ParseKernelRelease("6.1.0-13-amd64", facts);
    EXPECT_EQ(facts.osMajor, 6);
    EXPECT_EQ(facts.osMinor, 1);
    EXPECT_EQ(facts.osPatch, 0);
    plat::SystemFacts shortRelease;
    plat::ParseKernelRelease("5.15", shortRelease);
    EXPECT_EQ(shortRelease.osMinor, 15);
    EXPECT_EQ(shortRelease.osPatch, 0);

    plat::SystemFacts live = plat::QuerySystemFacts();
    EXPECT_FALSE(live.osName.empty());
    EXPECT_GT(live.physicalTotal, 0u);
}

} // namespace
