// The frame's timer, the growable array and the small text, record and format helpers.
#include "app/array_list.h"
#include "app/d3d_util.h"
#include "app/timer.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{

std::int64_t g_Now = 0;
std::int64_t FakeCounter()
{
    return g_Now;
}

// A clock of 1000 counts per second that the test moves by hand.
class TimerTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        g_Now = 5000;
        SetAppTimerClock(FakeCounter, 1000);
    }
    void TearDown() override { SetAppTimerClock(nullptr, 0); }
};

TEST_F(TimerTest, StartsStoppedAndTheFirstStartBeginsApplicationTime)
{
    EXPECT_EQ(AppTimer(TimerStop), 0.0); // already stopped: nothing happens
    g_Now = 6000;
    AppTimer(TimerStart);
    g_Now = 6250;
    EXPECT_DOUBLE_EQ(AppTimer(TimerAppTime), 0.25);
    EXPECT_DOUBLE_EQ(AppTimer(TimerAbsoluteTime), 6.25);
    EXPECT_DOUBLE_EQ(AppTimer(TimerElapsedTime), 0.25);
    g_Now = 6300;
    EXPECT_DOUBLE_EQ(AppTimer(TimerElapsedTime), 0.05);
    EXPECT_EQ(AppTimer(7), -1.0);
    EXPECT_EQ(AppTimer(-1), -1.0);
}

TEST_F(TimerTest, StoppedTimeNeverCounts)
{
    AppTimer(TimerReset);
    g_Now += 1000;
    AppTimer(TimerStop);
    g_Now += 300;
    AppTimer(TimerStop); // a second stop changes nothing
    g_Now += 200;
    // While stopped, elapsed and application time stand still at the first stop.
    EXPECT_DOUBLE_EQ(AppTimer(TimerElapsedTime), 0.0);
    EXPECT_DOUBLE_EQ(AppTimer(TimerElapsedTime), 0.0);
    EXPECT_DOUBLE_EQ(AppTimer(TimerAppTime), 1.0);
    EXPECT_DOUBLE_EQ(AppTimer(TimerAbsoluteTime), 6.5); // the clock itself goes on

    AppTimer(TimerStart); // one start undoes both stops
    EXPECT_DOUBLE_EQ(AppTimer(TimerAppTime), 1.0);
    g_Now += 100;
    EXPECT_DOUBLE_EQ(AppTimer(TimerAppTime), 1.1);
    EXPECT_DOUBLE_EQ(AppTimer(TimerElapsedTime), 0.1); // measured from the start, not the stop
}

TEST_F(TimerTest, ResetOfAStoppedTimerStartsFromItsStopTime)
{
    AppTimer(TimerReset); // never stopped yet: from the clock
    g_Now += 1000;
    AppTimer(TimerStop);
    g_Now += 500;
    AppTimer(TimerReset); // from the stop time, not from the clock
    EXPECT_DOUBLE_EQ(AppTimer(TimerAppTime), 0.5);
    EXPECT_DOUBLE_EQ(AppTimer(TimerElapsedTime), 0.5);
    g_Now += 100;
    EXPECT_DOUBLE_EQ(AppTimer(TimerElapsedTime), 0.1); // and runs
}

TEST_F(TimerTest, AdvanceMovesAStoppedTimerOnByATenth)
{
    AppTimer(TimerReset);
    g_Now += 2000;
    AppTimer(TimerStop);
    AppTimer(TimerAdvance);
    EXPECT_DOUBLE_EQ(AppTimer(TimerAppTime), 2.1);
    EXPECT_DOUBLE_EQ(AppTimer(TimerElapsedTime), 0.1);
}

TEST_F(TimerTest, StoppedIsAFlagNotAStopTimeOfZero)
{
    // A stop when the clock reads 0 still stops.
    g_Now = 0;
    AppTimer(TimerReset);
    AppTimer(TimerStop);
    g_Now = 500;
    EXPECT_DOUBLE_EQ(AppTimer(TimerElapsedTime), 0.0);
    EXPECT_DOUBLE_EQ(AppTimer(TimerAppTime), 0.0);

    // An advance of a running timer does not freeze it.
    AppTimer(TimerStart);
    AppTimer(TimerAdvance);
    g_Now = 700;
    EXPECT_DOUBLE_EQ(AppTimer(TimerElapsedTime), 0.2);
    EXPECT_DOUBLE_EQ(AppTimer(TimerAppTime), 0.2);
}

TEST(ArrayList, GrowsFrom16ByDoublingAndKeepsValues)
{
    CArrayList list(AL_VALUE, sizeof(int));
    for (int i = 0; i < 16; ++i)
        ASSERT_EQ(list.Add(&i), 0);
    EXPECT_EQ(list.Capacity(), 16u);
    int seventeen = 16;
    list.Add(&seventeen);
    EXPECT_EQ(list.Capacity(), 32u);
    EXPECT_EQ(list.Count(), 17u);
    for (int i = 0; i < 17; ++i)
        EXPECT_EQ(*static_cast<int*>(list.GetEntry(i)), i);
    int absent = 99;
    EXPECT_TRUE(list.Contains(&seventeen));
    EXPECT_FALSE(list.Contains(&absent));

    CArrayList empty(AL_VALUE, 0);
    EXPECT_EQ(empty.Add(&absent), gfx::result::Fail);
}

TEST(ArrayList, PointerEntriesAreKeptAsTheyAre)
{
    int a = 1, b = 1;
    CArrayList list(AL_REFERENCE);
    list.Add(&a);
    EXPECT_EQ(list.GetEntry(0), &a);
    EXPECT_TRUE(list.Contains(&a));
    EXPECT_FALSE(list.Contains(&b)); // equal value, another pointer
}

TEST(TextHelpers, SafeStrCopyCutsAndAlwaysTerminates)
{
    char buffer[8];
    std::memset(buffer, 'x', sizeof(buffer));
    EXPECT_EQ(SafeStrCopy(buffer, "abcdef", 4), 0);
    EXPECT_STREQ(buffer, "abc");
    EXPECT_EQ(SafeStrCopy(buffer, "ab", 8), 0);
    EXPECT_STREQ(buffer, "ab");
    EXPECT_EQ(SafeStrCopy(nullptr, "ab", 8), gfx::result::InvalidArg);
    EXPECT_EQ(SafeStrCopy(buffer, nullptr, 8), gfx::result::InvalidArg);
    EXPECT_EQ(SafeStrCopy(buffer, "ab", 0), gfx::result::InvalidArg);
}

TEST(TextHelpers, WideConversionsUseWindows1252AndStayBounded)
{
    char16_t wide[8];
    ASSERT_EQ(AnsiToWide(wide, "\x80\xE9t\xE9", sizeof(wide)), 0);
    EXPECT_EQ(wide[0], u'\u20AC');
    EXPECT_EQ(wide[1], u'\u00E9');
    EXPECT_EQ(wide[4], 0);
    // Four wide characters of room: three and the terminator, and the call reports the cut.
    EXPECT_EQ(AnsiToWide(wide, "abcdef", 8), gfx::result::Fail);
    EXPECT_EQ(std::u16string(wide), u"abc");
    EXPECT_EQ(AnsiToWide(wide, "a", 1), gfx::result::InvalidArg);

    char ansi[4];
    EXPECT_EQ(WideToAnsi(ansi, u"\u20AC\u4E2D!", sizeof(ansi)), 0);
    EXPECT_STREQ(ansi, "\x80?!");
    EXPECT_EQ(WideToAnsi(ansi, u"abcdef", sizeof(ansi)), gfx::result::Fail);
    EXPECT_STREQ(ansi, "abc");
    EXPECT_EQ(WideToAnsi(ansi, nullptr, 4), gfx::result::InvalidArg);
}

TEST(RecordHelpers, MaterialAndLight)
{
    gfx::Material material;
    material.Power = 5;
    material.Specular.r = 1;
    InitMaterial(material, 0.1f, 0.2f, 0.3f, 0.4f);
    EXPECT_FLOAT_EQ(material.Diffuse.b, 0.3f);
    EXPECT_FLOAT_EQ(material.Ambient.a, 0.4f);
    EXPECT_EQ(material.Specular.r, 0.0f);
    EXPECT_EQ(material.Power, 0.0f);

    gfx::Light light;
    InitLight(light, gfx::LightType::Directional, 0.0f, 3.0f, 4.0f);
    EXPECT_EQ(light.Type, gfx::LightType::Directional);
    EXPECT_FLOAT_EQ(light.Direction.y, 0.6f);
    EXPECT_FLOAT_EQ(light.Direction.z, 0.8f);
    EXPECT_FLOAT_EQ(light.Position.z, 4.0f);
    EXPECT_EQ(light.Diffuse.r, 1.0f);
    EXPECT_EQ(light.Diffuse.a, 0.0f);
    EXPECT_EQ(light.Range, 1000.0f);
    EXPECT_EQ(light.Attenuation0, 0.0f);

    InitLight(light, gfx::LightType::Point); // no direction to normalise: stays zero, not NaN
    EXPECT_EQ(light.Direction.x, 0.0f);
}

TEST(RecordHelpers, FormatNames)
{
    EXPECT_STREQ(FormatToString(gfx::Format::X8R8G8B8), "D3DFMT_X8R8G8B8");
    EXPECT_STREQ(FormatToString(gfx::Format::D24S8), "D3DFMT_D24S8");
    EXPECT_STREQ(FormatToString(gfx::Format::DXT5), "D3DFMT_DXT5");
    EXPECT_STREQ(FormatToString(gfx::Format::UYVY), "D3DFMT_UYVY");
    EXPECT_STREQ(FormatToString(static_cast<gfx::Format>(12345)), "Unknown format");
}

} // namespace
