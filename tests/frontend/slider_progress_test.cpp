// Sliders dragged over the scripted mouse with the track injected as the entity under it, the
// broker key moving the thumb, the degenerate track and range; the planes of the progress bars
// and the alpha progress's writes.
#include "frontend/alpha_progress.h"
#include "frontend/progress.h"
#include "frontend/sector_progress.h"
#include "frontend/slider.h"
#include "render/x_bounds.h"
#include "tests/frontend/frontend_fixture.h"

#include <array>
#include <cmath>
#include <string>

namespace
{

class SliderTest : public FrontendTest
{
  protected:
    // A slider whose track's world box runs over x [trackMin, trackMax] and whose thumb's own box
    // over [-thumbHalf, thumbHalf].
    CAISlider* Slider(const std::string& keys, float trackMin = 100, float trackMax = 300, float thumbHalf = 10)
    {
        const std::string still = AIList("", "CAINoPhysics");
        EntityFile("Track.xml", "Track", Key("bTextLabel", "true") + still);
        EntityFile("Thumb.xml", "Thumb", Key("bTextLabel", "true") + still);
        const std::string name = "Slider" + std::to_string(++made);
        owner = Manager()->CreateEntityFromFile(EntityFile(
            name + ".xml", name,
            Key("bTextLabel", "true") +
                "<SubEntityList><SubEntity FileName=\"Track.xml\"/><SubEntity FileName=\"Thumb.xml\"/></SubEntityList>" +
                AIList(AI("CAISlider", Key("sID", name) + Key("sBrokerValue", "Options\\fVolume") + keys),
                       "CAINoPhysics")));
        track = owner->FindChild("Track");
        thumb = owner->FindChild("Thumb");
        track->m_WorldBox = {{trackMin, -5, 0}, {trackMax, 5, 0}};
        thumb->m_ModelBox = {{-thumbHalf, -5, 0}, {thumbHalf, 5, 0}};
        return dynamic_cast<CAISlider*>(Frontend()->FindControl(name));
    }
    // One step with the mouse at x, button 0 down or up, the track under the mouse or not.
    void Mouse(float x, bool down, bool overTrack)
    {
        CBroker::Instance()->SetBoolSubParameter("Mouse\\bVisible", true);
        CBroker::Instance()->SetFloatSubParameter("Mouse\\fXPosition", x);
        CBroker::Instance()->SetFloatSubParameter("Mouse\\fYPosition", 0);
        keys->mouse.rgbButtons[0] = down ? 0x80 : 0;
        enHitManager::Instance()->m_MouseHits.clear();
        if (overTrack)
            enHitManager::Instance()->m_MouseHits.push_back({0, 0, 0, 0, track, nullptr});
        Step();
    }
    static float Broker()
    {
        float value = -1;
        CBroker::Instance()->GetFloatSubParameter("Options\\fVolume", value);
        return value;
    }
    float ThumbX() const { return thumb->m_mWorld.m[3][0]; }

    CEntity* owner = nullptr;
    CEntity* track = nullptr;
    CEntity* thumb = nullptr;
    int made = 0;
};

TEST_F(SliderTest, DraggingMovesTheThumbsOriginBetweenLAndRAndWritesTheValue)
{
    CAISlider* slider = Slider(Key("sMouseCursor", "Hand"));
    Mouse(0, false, false);
    Mouse(0, false, false); // the second tick places the thumb at the range minimum
    EXPECT_EQ(ThumbX(), 110.0f);
    EXPECT_EQ(slider->GetValue(), 0.0f);

    struct
    {
        float x;
        bool down, over;
        float value, thumbX, broker;
    } const rows[] = {
        {200, true, false, 0, 110, -1},  // pressed beside the track: no drag
        {200, false, true, 0, 110, -1},  // over the track, no press
        {200, true, true, 50, 200, 50},  // the press starts the drag
        {50, true, false, 0, 110, 0},    // off the track the drag goes on, clamped to L
        {400, true, false, 100, 290, 100}, // clamped to R
        {245, true, true, 75, 245, 75},
        {200, false, true, 75, 245, 75}, // released: the drag ends
        {150, false, true, 75, 245, 75},
    };
    int step = 0;
    for (const auto& row : rows)
    {
        ++step;
        Mouse(row.x, row.down, row.over);
        EXPECT_FLOAT_EQ(slider->GetValue(), row.value) << step;
        EXPECT_FLOAT_EQ(ThumbX(), row.thumbX) << step;
        EXPECT_FLOAT_EQ(Broker(), row.broker) << step;
    }
    std::string cursor;
    CBroker::Instance()->GetStringSubParameter("Mouse\\sCursor", cursor);
    EXPECT_EQ(cursor, "Hand");
}

TEST_F(SliderTest, TheBrokerKeyMovesTheThumbAndAValueAboveTheRangeStoresTheMaximum)
{
    CAISlider* slider = Slider("");
    Mouse(0, false, false);
    Mouse(0, false, false);
    CBroker::Instance()->SetFloatSubParameter("Options\\fVolume", 75);
    Mouse(0, false, false);
    EXPECT_EQ(slider->GetValue(), 75.0f);
    EXPECT_FLOAT_EQ(ThumbX(), 245.0f);
    CBroker::Instance()->SetFloatSubParameter("Options\\fVolume", 150);
    Mouse(0, false, false);
    EXPECT_EQ(slider->GetValue(), 100.0f);
    EXPECT_FLOAT_EQ(ThumbX(), 290.0f);
    EXPECT_EQ(Broker(), 150.0f); // the broker keeps what was written
}

TEST_F(SliderTest, TheSecondTickPlacesTheThumbAtTheRangeMinimumClampedFromZero)
{
    CAISlider* slider = Slider(Key("fRangeMin", "20") + Key("fRangeMax", "60"));
    Mouse(0, false, false);
    EXPECT_EQ(slider->GetValue(), 0.0f); // the first tick does nothing
    Mouse(0, false, false);
    EXPECT_EQ(slider->GetValue(), 20.0f);
    EXPECT_EQ(ThumbX(), 110.0f);
}

TEST_F(SliderTest, AnEqualTrackAndThumbOrAnEmptyRangeKeepTheMinimumAndNeverWriteNaN)
{
    struct
    {
        std::string keys;
        float trackMax, thumbHalf;
    } const cases[] = {{"", 120, 10} /* R = L */, {Key("fRangeMin", "30") + Key("fRangeMax", "30"), 300, 10}};
    for (const auto& c : cases)
    {
        CAISlider* slider = Slider(c.keys, 100, c.trackMax, c.thumbHalf);
        Mouse(0, false, false);
        Mouse(0, false, false);
        Mouse(200, true, true);
        Mouse(250, true, true);
        EXPECT_FALSE(std::isnan(Broker()));
        EXPECT_EQ(Broker(), slider->m_fRangeMin);
        EXPECT_EQ(slider->GetValue(), slider->m_fRangeMin);
        EXPECT_EQ(ThumbX(), 110.0f);
        CBroker::Instance()->SetFloatSubParameter("Options\\fVolume", 80);
        Mouse(250, false, false);
        EXPECT_EQ(slider->GetValue(), slider->m_fRangeMin);
        EXPECT_EQ(ThumbX(), 110.0f);
        owner->Kill();
        CBroker::Instance()->SetFloatSubParameter("Options\\fVolume", -1);
        Step();
    }
}

void ExpectPlane(const std::array<float, 4>& actual, const std::array<float, 4>& expected)
{
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-5f) << i;
}

TEST(ProgressPlaneTest, BarPlanesCutAtThePercentageOfTheBox)
{
    const plat::Box3 box{{-50, -20, 0}, {50, 20, 0}};
    ExpectPlane(CAIProgress::BarPlane(box, 25, false), {-1, 0, 0, -25});
    ExpectPlane(CAIProgress::BarPlane(box, 100, false), {-1, 0, 0, 50});
    ExpectPlane(CAIProgress::BarPlane(box, 150, false), {-1, 0, 0, 100}); // unclamped
    // Vertically: measured on the box's y extent, cut along -z.
    ExpectPlane(CAIProgress::BarPlane(box, 25, true), {0, 0, -1, -10});
    ExpectPlane(CAIProgress::BarPlane(box, 0, true), {0, 0, -1, -20});
    ExpectPlane(CAIProgress::BarPlane({{0, 10, 0}, {0, 50, 0}}, 50, true), {0, 0, -1, -30});
}

TEST(ProgressPlaneTest, SectorPlanesTurnAboutTheOrigin)
{
    const plat::Vec3 origin{3, 0, 7};
    ExpectPlane(CAISectorProgress::SectorPlane(50, 0, 360, origin), {0, 0, 1, -7});
    ExpectPlane(CAISectorProgress::SectorPlane(0, 0, 360, origin), {0, 0, -1, 7});
    ExpectPlane(CAISectorProgress::SectorPlane(25, 0, 360, origin), {1, 0, 0, -3});
    // Clamped, and not a number counts as 0.
    ExpectPlane(CAISectorProgress::SectorPlane(250, 0, 360, origin), CAISectorProgress::SectorPlane(100, 0, 360, origin));
    ExpectPlane(CAISectorProgress::SectorPlane(NAN, 0, 360, origin), CAISectorProgress::SectorPlane(0, 0, 360, origin));
    // A reversed range: 270 degrees at 25 %, the plane flipped.
    ExpectPlane(CAISectorProgress::SectorPlane(25, 360, 0, origin), {1, 0, 0, -3});
}

class ProgressTest : public FrontendTest
{
};

TEST_F(ProgressTest, AlphaProgressSetsTheAlphaOnlyWhenTheValueChanges)
{
    CEntity* owner = Create("Fader", "CAIAlphaProgress",
                            Key("sID", "Fader") + Key("sBrokerPath", "Hud\\fLevel") + Key("iMinAlpha", "20") +
                                Key("iMaxAlpha", "220"));
    CBroker::Instance()->SetFloatSubParameter("Hud\\fLevel", 0);
    Step();
    EXPECT_EQ(owner->GetAlpha(), 20);
    owner->SetAlpha(99, false);
    Step(); // the same value: nothing set
    EXPECT_EQ(owner->GetAlpha(), 99);
    struct
    {
        float value;
        int alpha;
    } const rows[] = {{-5, 20}, {50, 120}, {100, 220}, {180, 220}, {33.3f, 86}};
    for (const auto& row : rows)
    {
        CBroker::Instance()->SetFloatSubParameter("Hud\\fLevel", row.value);
        Step();
        EXPECT_EQ(owner->GetAlpha(), row.alpha) << row.value;
    }
}

TEST_F(ProgressTest, AProgressWithoutAModelAtItsFirstTickNeverTakesAPlane)
{
    Create("Bar", "CAIProgress", Key("sID", "Bar") + Key("sBrokerPath", "Hud\\fLevel"));
    Step();
    Step();
    auto* bar = dynamic_cast<CAIProgress*>(Frontend()->FindControl("Bar"));
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->m_bPlanePending);
    EXPECT_EQ(bar->m_iClipPlaneIndex, -1);
    EXPECT_EQ(bar->m_fValue, 50.0f);
}

} // namespace
