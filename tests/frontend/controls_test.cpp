// Buttons and check boxes over the scripted mouse, keyboard and joystick, with the entity under
// the mouse injected into the hit manager: timelines of what each tick posts and plays, the state
// pictures, the repeat, the owner dialog, the cursor request and the sounds on the recording
// sound library.
#include "frontend/button.h"
#include "frontend/check_box.h"
#include "frontend/mouse_abs.h"
#include "media/music_manager.h"
#include "platform/audio.h"
#include "tests/frontend/frontend_fixture.h"
#include "tests/media/recording_audio.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{

constexpr int kSpace = 57;

// One tick of input: whether the mouse is over the control, mouse button 0, Space, joystick
// button 0 (held down in that tick).
struct tInput
{
    bool over = false;
    bool mouse = false;
    bool space = false;
    bool joystick = false;
};

class ControlsTest : public FrontendTest
{
  protected:
    ControlsTest()
    {
        auto fake = std::make_unique<RecordingAudio>();
        audio = fake.get();
        plat::SetAudio(std::move(fake));
        for (const char* name : {"click", "enter", "leave"})
            exe.WriteFile(std::string("Sound/") + name + ".wav", name);
        Document("Sound/AllSounds.xml", "<AllSounds><Sound Name=\"Click\" FileName=\"click.wav\"/>"
                                        "<Sound Name=\"Enter\" FileName=\"enter.wav\"/>"
                                        "<Sound Name=\"Leave\" FileName=\"leave.wav\"/></AllSounds>");
        GetMusicManager()->Init(nullptr);
    }
    ~ControlsTest() override
    {
        ResetServices();
        delete g_pMusicManager;
        g_pMusicManager = nullptr;
        plat::SetAudio(nullptr);
    }

    // A child entity file with a text label (so it has a visibility of its own to show).
    std::string Child(const std::string& name)
    {
        EntityFile(name + ".xml", name, Key("bTextLabel", "true") + "<AIList/>");
        return "<SubEntity FileName=\"" + name + ".xml\"/>";
    }
    // A control entity with the given behaviour, keys and children.
    CEntity* ControlEntity(const std::string& name, const std::string& behaviour, const std::string& keys,
                           const std::vector<std::string>& children)
    {
        std::string sub = "<SubEntityList>";
        for (const std::string& child : children)
            sub += Child(child);
        sub += "</SubEntityList>";
        const std::string file =
            EntityFile(name + ".xml", name, Key("bTextLabel", "true") + sub + AIList(AI(behaviour, keys)));
        CEntity* entity = Manager()->CreateEntityFromFile(file);
        Step(); // now an active entity
        return entity;
    }
    CEntity* Button(const std::string& keys = "")
    {
        button = ControlEntity("Button", "CAIButton", Key("sID", "OK") + keys,
                               {"Normal", "highlighted", "Pressed", "Disabled", "Text"});
        return button;
    }
    static CAIButton* ButtonAI() { return dynamic_cast<CAIButton*>(Frontend()->FindControl("OK")); }
    static CAICheckBox* CheckBoxAI() { return dynamic_cast<CAICheckBox*>(Frontend()->FindControl("Box")); }

    // One step with this input and the hovered entity (made the mouse hit for the next ticks).
    void Input(const tInput& in, CEntity* hovered)
    {
        keys->mouse.rgbButtons[0] = in.mouse ? 0x80 : 0;
        keys->keys[kSpace] = in.space ? 0x80 : 0;
        keys->joystick.rgbButtons[0] = in.joystick ? 0x80 : 0;
        hover = in.over ? hovered : nullptr;
        InjectHit();
        Step();
        InjectHit();
    }
    void InjectHit()
    {
        enHitManager::Instance()->m_MouseHits.clear();
        if (hover)
            enHitManager::Instance()->m_MouseHits.push_back({0, 0, 0, 0, hover, nullptr});
    }

    // Runs the rows and lists "<tick> post <argument>" for every ButtonPressed posted,
    // "<tick> msg <argument>" for other messages and "<tick> sound <name>" for every effect
    // started, ticks counted from 1.
    std::vector<std::string> Run(const std::vector<tInput>& rows, CEntity* hovered)
    {
        std::vector<std::string> events;
        int tick = 0;
        for (const tInput& row : rows)
        {
            ++tick;
            Input(row, hovered);
            Collect(tick, events);
        }
        return events;
    }
    void Collect(int tick, std::vector<std::string>& events)
    {
        auto& pending = CMessagesBroker::Instance()->m_PendingMessages;
        for (const auto& message : pending)
            events.push_back(std::to_string(tick) +
                             (message.m_Type == MT_ButtonPressed ? " post " : " msg ") + message.m_Argument);
        pending.clear();
        for (auto& [handle, channel] : audio->channels)
            if (!seen.count(handle))
            {
                seen[handle] = true;
                const std::string source = audio->samples.at(channel.sample).source;
                const std::string file = source.substr(source.find_last_of("\\/") + 1);
                events.push_back(std::to_string(tick) + " sound " + file.substr(0, file.size() - 4));
            }
    }

    // The names of the owner's children that are shown.
    static std::string Shown(CEntity* owner)
    {
        std::string names;
        for (CEntity* child = owner->GetFirstChild(); child; child = child->GetNextSibling())
            if (child->m_bVisible)
                names += (names.empty() ? "" : ",") + child->m_sName;
        return names;
    }

    RecordingAudio* audio = nullptr;
    std::map<plat::AudioHandle, bool> seen;
    CEntity* button = nullptr;
    CEntity* hover = nullptr;
};

std::vector<tInput> Repeat(const tInput& input, int ticks)
{
    return std::vector<tInput>(static_cast<std::size_t>(ticks), input);
}
std::vector<tInput> operator+(std::vector<tInput> a, const std::vector<tInput>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const tInput kOver{true};
const tInput kAway{};
const tInput kOverClick{true, true};
const tInput kAwayClick{false, true};

TEST_F(ControlsTest, AClickFiresOnTheReleaseOverTheButtonWithItsSoundAtThePress)
{
    Button(Key("sButtonClickSound", "Click") + Key("sMouseEnterSound", "Enter") +
           Key("sMouseLeaveSound", "Leave") + "<sMessage Value=\"FrontendStop\"/>");
    const auto events = Run({kOver, kOverClick, kOverClick, kOver, kAway}, button);
    const std::vector<std::string> expected = {"1 sound enter", "2 sound click", "4 post OK", "4 msg ",
                                               "5 sound leave"};
    EXPECT_EQ(events, expected);
    EXPECT_EQ(ButtonAI()->m_iState, CAIButton::BS_Normal); // the mouse left: deactivated
}

TEST_F(ControlsTest, AJoystickClickFiresLikeTheMouse)
{
    Button();
    const auto events = Run({kOver, {true, false, false, true}, kOver}, button);
    EXPECT_EQ(events, std::vector<std::string>{"3 post OK"});
}

TEST_F(ControlsTest, APressMovedAwayAndReleasedPostsNothing)
{
    Button(Key("sButtonClickSound", "Click"));
    const auto events = Run({kOver, kOverClick, kAwayClick, kAwayClick, kAway, kAway}, button);
    EXPECT_EQ(events, std::vector<std::string>{"2 sound click"});
    EXPECT_EQ(ButtonAI()->m_iState, CAIButton::BS_Normal);
    EXPECT_FALSE(ButtonAI()->m_bHeld);
}

TEST_F(ControlsTest, AfterAFiringTheInputDelayHoldsBackKeysAndTheNextRelease)
{
    Button(Key("iProcessInputDelay", "30") + Key("sButtonClickSound", "Click"));
    // Fires at the release in tick 3; a second click is pressed in tick 4 and released in 5, and
    // Space is pressed in tick 10 while the countdown runs.
    auto rows = std::vector<tInput>{kOverClick, kOverClick, kOver, kOverClick} + Repeat(kOver, 5) +
                std::vector<tInput>{{true, false, true}} + Repeat(kOver, 30);
    const auto events = Run(rows, button);
    // The countdown of 30 set in tick 3 reaches 0 in tick 33: the waiting release fires then.
    const std::vector<std::string> expected = {"1 sound click", "3 post OK", "4 sound click", "33 post OK"};
    EXPECT_EQ(events, expected);
}

TEST_F(ControlsTest, HoldingSpaceRepeatsAfterTheFirstDelayAndHalvesTheDelayWhileAboveTwo)
{
    Button(Key("iFirstDelay", "20") + Key("iDelay", "8") + Key("iDoubleSpeedDelay", "40"));
    const tInput held{true, false, true};
    const auto events = Run(std::vector<tInput>{kOver} + Repeat(held, 150), button);
    // Space is pressed in tick 2: the firing then, the first repeat 20 ticks later, every 8
    // ticks; 40 ticks after the first repeat every 4, 40 later every 2, and it stays 2.
    std::vector<std::string> expected;
    for (int t : {2, 22, 30, 38, 46, 54, 62})
        expected.push_back(std::to_string(t) + " post OK");
    for (int t = 66; t <= 102; t += 4)
        expected.push_back(std::to_string(t) + " post OK");
    for (int t = 104; t <= 151; t += 2)
        expected.push_back(std::to_string(t) + " post OK");
    EXPECT_EQ(events, expected);
}

TEST_F(ControlsTest, TheOwnerDialogIsComparedIgnoringCaseAndNoInputIsTakenDuringAFade)
{
    Dialog("Menu");
    Dialog("Other");
    Step();
    ASSERT_TRUE(Frontend()->ActivateDialog("Menu"));
    Button(Key("sOwnerID", "MENU"));
    EXPECT_EQ(Run({kOver, kOverClick, kOver}, button), std::vector<std::string>{"3 post OK"});

    ASSERT_TRUE(Frontend()->SwitchDialog("Other")); // no dialog is current while it fades
    EXPECT_TRUE(Run({kOver, kOverClick, kOver, kOver}, button).empty());
}

TEST_F(ControlsTest, TheStatePictureIsShownByNameAndOtherChildrenAreHidden)
{
    Button();
    // Registered first, the button starts active and highlighted; away from the mouse it gives
    // that up in its first input step, which shows from the next tick.
    Input(kAway, button);
    EXPECT_EQ(Shown(button), "Normal");
    Input(kOver, button);
    Input(kOver, button);
    EXPECT_EQ(Shown(button), "highlighted");
    Input(kOverClick, button);
    Input(kOverClick, button);
    EXPECT_EQ(Shown(button), "Pressed");
    EnableControl("OK", false);
    Input(kOverClick, button);
    EXPECT_EQ(Shown(button), "Disabled");
    EXPECT_EQ(ButtonAI()->m_iState, CAIButton::BS_Disabled);
    EnableControl("OK", true);
    Input(kAway, button);
    EXPECT_EQ(Shown(button), "Normal");
    EXPECT_FALSE(ButtonAI()->m_bHeld);
}

TEST_F(ControlsTest, AMissingStatePictureLeavesTheButtonInvisible)
{
    button = ControlEntity("Button", "CAIButton", Key("sID", "OK"), {"Normal", "Text"});
    Input(kOver, button); // highlighted now
    Input(kOver, button); // shows HighLighted, which it has not
    EXPECT_EQ(Shown(button), "");
}

TEST_F(ControlsTest, SetControlTextWritesEveryLabelOfTheButton)
{
    Button();
    EXPECT_TRUE(SetControlText("OK", "Play"));
    EXPECT_EQ(button->m_sText, "Play");
    for (CEntity* child = button->GetFirstChild(); child; child = child->GetNextSibling())
        EXPECT_EQ(child->m_sText, "Play") << child->m_sName;
}

TEST_F(ControlsTest, TheCheckBoxPictureFallsBackToThePlainOneAndShowsNothingDisabledWithoutAPicture)
{
    const struct
    {
        std::vector<std::string> children;
        int state;
        bool highlighted;
        std::string shown;
    } cases[] = {
        {{"Checked", "Unchecked"}, 0, true, "Checked"},
        {{"Checked", "Unchecked"}, 1, true, "Unchecked"},
        {{"Checked", "CheckedHighlighted", "Unchecked", "UncheckedHighlighted"},
         0,
         true,
         "CheckedHighlighted"},
        {{"Checked", "CheckedHighlighted", "Unchecked", "UncheckedHighlighted"},
         1,
         true,
         "UncheckedHighlighted"},
        {{"Checked", "CheckedHighlighted", "Unchecked", "UncheckedHighlighted"}, 1, false, "Unchecked"},
        {{"Checked", "Unchecked"}, 2, false, ""},
        {{"Checked", "Unchecked", "Disabled"}, 2, false, "Disabled"},
    };
    int n = 0;
    for (const auto& c : cases)
    {
        const std::string name = "Box" + std::to_string(n++);
        CEntity* box = ControlEntity(name, "CAICheckBox", Key("sID", "Box"), c.children);
        CAICheckBox* ai = CheckBoxAI();
        ASSERT_NE(ai, nullptr);
        ai->m_iState = c.state;
        ai->m_bHighlighted = c.highlighted;
        EXPECT_EQ(ai->GetStateName(), c.shown) << name;
        ai->ShowStateChild(ai->GetStateName());
        EXPECT_EQ(Shown(box), c.shown) << name;
        delete box;
    }
}

TEST_F(ControlsTest, TheCheckBoxTogglesOnThePressAndItsMessageIsReadAfterTheToggle)
{
    CEntity* box = ControlEntity("Box", "CAICheckBox", Key("sID", "Box") + Key("sButtonClickSound", "Click"),
                                 {"Checked", "Unchecked"});
    CAICheckBox* ai = CheckBoxAI();
    EXPECT_EQ(ai->m_iState, CAICheckBox::CS_Unchecked);
    Input(kOver, box);
    Input(kOverClick, box);
    EXPECT_EQ(ai->m_iState, CAICheckBox::CS_Checked); // on the press
    ASSERT_EQ(CMessagesBroker::Instance()->m_PendingMessages.size(), 1u);
    // In the next tick a dialog finds ButtonPressed(Box) and reads the new state.
    Input(kOverClick, box);
    const auto& current = CMessagesBroker::Instance()->m_CurrentMessages;
    ASSERT_EQ(current.size(), 1u);
    EXPECT_EQ(current.front().m_Type, MT_ButtonPressed);
    EXPECT_EQ(current.front().m_Argument, "Box");
    EXPECT_EQ(ai->m_iState, CAICheckBox::CS_Checked); // held down: no second toggle
    std::vector<std::string> events;
    Collect(3, events);
    EXPECT_EQ(events, std::vector<std::string>{"3 sound click"});

    // Space toggles while it is the active control.
    Input({true, false, true}, box);
    EXPECT_EQ(ai->m_iState, CAICheckBox::CS_Unchecked);
}

TEST_F(ControlsTest, EnablingADisabledCheckBoxLeavesItUnchecked)
{
    CEntity* box = ControlEntity("Box", "CAICheckBox", Key("sID", "Box"), {"Checked", "Unchecked"});
    CAICheckBox* ai = CheckBoxAI();
    ai->m_iState = CAICheckBox::CS_Checked;
    EnableControl("Box", false);
    EXPECT_EQ(ai->m_iState, CAICheckBox::CS_Disabled);
    Input(kOverClick, box); // no toggle while disabled
    EXPECT_EQ(ai->m_iState, CAICheckBox::CS_Disabled);
    EXPECT_FALSE(ai->IsEnabled());
    EnableControl("Box", true);
    EXPECT_EQ(ai->m_iState, CAICheckBox::CS_Unchecked);
}

TEST_F(ControlsTest, TheCursorShowsArrowUntilAControlAsksAndTheAskedChildTheTickAfter)
{
    // The cursor entity ticks before the button, so what the button asks shows a tick later.
    CEntity* cursor = ControlEntity("Mouse Cursor", "CAIMouseAbs", "", {"Arrow", "Hand"});
    Button(Key("sMouseCursor", "hand"));
    Input(kAway, button);
    EXPECT_EQ(Shown(cursor), "Arrow");
    Input(kOver, button); // the button asks
    EXPECT_EQ(Shown(cursor), "Arrow");
    Input(kOver, button);
    EXPECT_EQ(Shown(cursor), "Hand");
    Input(kAway, button); // asked for in the last tick
    EXPECT_EQ(Shown(cursor), "Hand");
    Input(kAway, button);
    EXPECT_EQ(Shown(cursor), "Arrow");
    std::string asked = "x";
    CBroker::Instance()->GetStringSubParameter("Mouse\\sCursor", asked);
    EXPECT_EQ(asked, ""); // emptied every tick
}

TEST_F(ControlsTest, TheFirstControlThatAsksInATickSetsTheCursor)
{
    CAIFrontendControl::RequestCursor("Hand");
    CAIFrontendControl::RequestCursor("Cross");
    CAIFrontendControl::RequestCursor("");
    std::string asked;
    CBroker::Instance()->GetStringSubParameter("Mouse\\sCursor", asked);
    EXPECT_EQ(asked, "Hand");
}

} // namespace
