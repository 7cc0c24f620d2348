// The text controls: the static's caption set by ID, the edit box's typing, length limit, bar
// blink and broker mirror (also through the real window's character messages), and the
// scrolling text's spawning, bands, fades, justification and end.
#include "frontend/edit_box.h"
#include "frontend/scrolling_text_static.h"
#include "frontend/static.h"
#include "platform/window.h"
#include "platform/window_message.h"
#include "tests/frontend/frontend_fixture.h"

#include <memory>
#include <string>
#include <vector>

namespace
{

class TextControlsTest : public FrontendTest
{
  protected:
    CAIEditBox* EditBox(const std::string& keys, bool withText = true)
    {
        EntityFile("Text.xml", "Text", Key("bTextLabel", "true") + "<AIList/>");
        const std::string name = "Edit" + std::to_string(++made);
        owner = Manager()->CreateEntityFromFile(EntityFile(
            name + ".xml", name,
            Key("bTextLabel", "true") +
                (withText ? "<SubEntityList><SubEntity FileName=\"Text.xml\"/></SubEntityList>" : "") +
                AIList(AI("CAIEditBox", Key("sID", name) + Key("sBrokerPath", "Profile\\sName") + keys))));
        return dynamic_cast<CAIEditBox*>(Frontend()->FindControl(name));
    }
    // One step with these bytes typed.
    void Type(const std::string& bytes)
    {
        for (char c : bytes)
            CInputManager::Instance()->GetKeyboard()->AddTypedChar(c);
        Step();
    }
    static std::string Broker()
    {
        std::string value = "<none>";
        CBroker::Instance()->GetStringSubParameter("Profile\\sName", value);
        return value;
    }
    std::string Shown() const { return owner->FindChild("Text")->m_sText; }

    CAIScrollingTextStatic* Scroller(const std::string& keys, int lines = 3)
    {
        EntityFile("Line.xml", "Line", Key("bTextLabel", "true") + AIList("", "CAINoPhysics"));
        std::string text = "<Text>";
        for (int i = 0; i < lines; ++i)
            text += "<Line Value=\"Line " + std::to_string(i) + "\"/>";
        const std::string name = "Roll" + std::to_string(++made);
        owner = Manager()->CreateEntityFromFile(
            EntityFile(name + ".xml", name,
                       Key("bTextLabel", "true") +
                           AIList(AI("CAIScrollingTextStatic", Key("sID", name) + keys + text + "</Text>"),
                                  "CAINoPhysics")));
        return dynamic_cast<CAIScrollingTextStatic*>(Frontend()->FindControl(name));
    }
    std::vector<CEntity*> Lines() const
    {
        std::vector<CEntity*> lines;
        for (CEntity* child = owner->GetFirstChild(); child; child = child->GetNextSibling())
            if (!child->m_bKilled)
                lines.push_back(child);
        return lines;
    }

    CEntity* owner = nullptr;
    int made = 0;
};

TEST_F(TextControlsTest, TheStaticTakesItsCaptionByID)
{
    CEntity* caption = Create("Caption", "CAIStatic", Key("sID", "Title"));
    Step();
    EXPECT_TRUE(SetControlText("Title", "Options"));
    EXPECT_EQ(caption->m_sText, "Options");
}

TEST_F(TextControlsTest, TypingAppendsBackspaceRemovesAndTheBrokerMirrorsTheText)
{
    CAIEditBox* box = EditBox(Key("bShowCursor", "false") + Key("sText", "x"));
    EXPECT_EQ(Broker(), "x"); // written at construction
    Type("ab\bc");
    EXPECT_EQ(box->m_sText, "xac");
    EXPECT_EQ(Broker(), "xac");
    EXPECT_EQ(Shown(), "xac"); // no bar
    Type("\b\b\b\b\x7F\x1F\t\n");
    EXPECT_EQ(box->m_sText, "");
    EXPECT_EQ(Broker(), "");
    Type("\xE9 1");
    EXPECT_EQ(box->m_sText, "\xE9 1");
}

TEST_F(TextControlsTest, TheLengthLimitDropsCharactersButBackspaceStillWorks)
{
    CAIEditBox* box = EditBox(Key("iMaxCharacters", "10"));
    Type("0123456789abc");
    EXPECT_EQ(box->m_sText, "0123456789");
    Type("z");
    EXPECT_EQ(box->m_sText, "0123456789");
    Type("\bz");
    EXPECT_EQ(box->m_sText, "012345678z");
}

TEST_F(TextControlsTest, TypingConsumesSpaceSoTheActiveButtonDoesNotFire)
{
    EditBox("");
    keys->Press(CAIEditBox::kKeySpace);
    CInputManager::Instance()->GetKeyboard()->AddTypedChar(' ');
    CInputManager::Instance()->Update();
    Frontend()->Update();
    Tick();
    EXPECT_FALSE(CInputManager::Instance()->GetKeyboard()->IsKeyPressed(CAIEditBox::kKeySpace));
    CInputManager::Instance()->EndTick();
}

TEST_F(TextControlsTest, TheBarIsHiddenForTheFirstPeriodThenBlinksAndStopsWhileHidden)
{
    EditBox(Key("iCursorBlinkDelay", "3") + Key("sText", "ab"));
    std::string seen;
    for (int i = 0; i < 7; ++i)
    {
        Step();
        seen += Shown() == "ab|" ? '|' : '.';
    }
    EXPECT_EQ(seen, "...|||.");
    owner->m_bVisible = false;
    owner->UpdateVisibility();
    Step();
    Step();
    owner->m_bVisible = true;
    owner->UpdateVisibility();
    Step();
    Step();
    EXPECT_EQ(Shown(), "ab"); // the count stood still while hidden
    Step();
    EXPECT_EQ(Shown(), "ab|");
}

TEST_F(TextControlsTest, ABlinkPeriodBelowOneTakesOne)
{
    for (const char* delay : {"0", "-4"})
    {
        CAIEditBox* box = EditBox(Key("iCursorBlinkDelay", delay));
        EXPECT_EQ(box->m_iCursorBlinkDelay, 1);
        Step();
        Step(); // toggles every tick, no division by zero
        EXPECT_EQ(Shown(), "|");
        owner->Kill();
        Step();
    }
}

TEST_F(TextControlsTest, AnEditBoxWithoutATextChildStillEditsAndMirrors)
{
    CAIEditBox* box = EditBox("", false);
    Type("ok");
    EXPECT_EQ(box->m_sText, "ok");
    EXPECT_EQ(Broker(), "ok");
}

TEST_F(TextControlsTest, TheWindowsCharacterMessagesReachTheEditBoxAsOneByteEach)
{
    std::string error;
    auto window = plat::Window::Create("Typing", 64, 48, &error);
    ASSERT_NE(window, nullptr) << error;
    // As the application's window procedure does.
    window->SetProcedure(
        [](plat::Window*, std::uint32_t message, std::uintptr_t wParam, std::intptr_t)
        {
            if (message == plat::wm::Char || message == plat::wm::KeyDown || message == plat::wm::SysKeyDown)
                CInputManager::Instance()->OnWindowMessage(message, wParam);
            return std::intptr_t{0};
        });
    auto pump = [&]
    {
        plat::WindowMessage message;
        while (window->PeekMessage(message))
            window->DispatchMessage(message);
    };
    CAIEditBox* box = EditBox(Key("sText", "abcd"));
    window->SimulateText("\xC3\xA9");     // "é" in UTF-8
    window->SimulateText("\xE2\x98\x83"); // a snowman: outside the code page, dropped
    pump();
    Step();
    EXPECT_EQ(box->m_sText, "abcd\xE9");
    // A held Backspace: the key-down and two repeats, each one character.
    for (int i = 0; i < 3; ++i)
        window->SimulateKey(plat::Window::TestKey::Backspace, true);
    pump();
    Step();
    EXPECT_EQ(box->m_sText, "ab");
    window->SimulateKey(plat::Window::TestKey::Backspace, false);
    pump();
    Step();
    EXPECT_EQ(box->m_sText, "ab");
}

TEST_F(TextControlsTest, LinesSpawnOncePerRowSpacingOverSpeed)
{
    struct
    {
        std::string keys;
        std::vector<int> spawnTicks;
        bool moves;
    } const cases[] = {
        {Key("fRowsIndent", "20") + Key("fScrollSpeed", "0.5"), {30, 70, 110}, true},
        {Key("fScrollSpeed", "0"), {1, 11, 21}, false},
    };
    for (const auto& c : cases)
    {
        Scroller(c.keys + Key("sTextTemplateXml", "Line.xml"));
        std::vector<int> spawned;
        std::size_t count = 0;
        for (int tick = 1; tick <= 120; ++tick)
        {
            Step();
            if (Lines().size() > count)
            {
                spawned.push_back(tick);
                count = Lines().size();
            }
        }
        EXPECT_EQ(spawned, c.spawnTicks);
        const std::vector<CEntity*> lines = Lines();
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_EQ(lines[0]->m_sText, "Line 0");
        EXPECT_EQ(lines[0]->m_mLocal.m[3][1] < 240.0f, c.moves) << lines[0]->m_mLocal.m[3][1];
        owner->Kill();
        Step();
    }
}

TEST_F(TextControlsTest, LinesScaleAndSlowInTheBandsAndFadeNearTheEdges)
{
    // Box y from -200 (top) to 200 (bottom), bands of 40, speed 2, size 2.
    CAIScrollingTextStatic* roll = Scroller(
        Key("sTextTemplateXml", "Line.xml") + Key("fScrollSpeed", "2") + Key("p3TextSize", "2,2,2"), 1);
    Step();
    ASSERT_EQ(roll->m_LineEntities.size(), 1u);
    CEntity* line = roll->m_LineEntities.front().pEntity;
    struct
    {
        float y;
        float scale, newY;
        int alpha;
    } const rows[] = {
        {-220, 1.0f, -221.0f, 0},   // half way into the header band: half size and speed
        {-236, 0.2f, -236.6f, 0},   // 0.9 H into the header: 30 % of the speed
        {0, 2.0f, -2.0f, 255},      // inside: full size and speed
        {-150, 2.0f, -152.0f, 122}, // fading out below the top
        {150, 2.0f, 148.0f, 132},   // fading in above the bottom
        {220, 1.0f, 219.0f, 0},     // footer band, half way: half size and speed, invisible
    };
    for (const auto& row : rows)
    {
        line->m_mLocal.m[3][1] = row.y;
        Step();
        EXPECT_NEAR(line->m_mLocal.m[0][0], row.scale, 1e-4f) << row.y;
        EXPECT_NEAR(line->m_mLocal.m[3][1], row.newY, 1e-4f) << row.y;
        EXPECT_EQ(line->GetAlpha(), row.alpha) << row.y;
    }
    line->m_mLocal.m[3][1] = -241; // above the header band: killed
    Step();
    EXPECT_TRUE(roll->m_LineEntities.empty());
    EXPECT_FALSE(Manager()->ContainsEntity(line));
}

TEST_F(TextControlsTest, TheJustificationPlacesTheSpawnPoint)
{
    const std::string box = Key("p3LeftUpCorner", "-300,-200,4") + Key("p3RightDownCorner", "100,200,10");
    struct
    {
        std::string justification;
        plat::Vec3 spawn;
        int warnings;
    } const cases[] = {
        {"Left", {-300, 240, 0}, 0},
        {"RIGHT", {100, 240, 10}, 0},
        {"center", {-100, 240, 5}, 0},
        {"Middle", {-300, 240, 0}, 1},
    };
    for (const auto& c : cases)
    {
        CAIScrollingTextStatic* roll = Scroller(box + Key("sJustification", c.justification));
        EXPECT_EQ(roll->m_vSpawnPoint.x, c.spawn.x) << c.justification;
        EXPECT_EQ(roll->m_vSpawnPoint.y, c.spawn.y) << c.justification;
        EXPECT_EQ(roll->m_vSpawnPoint.z, c.spawn.z) << c.justification;
        EXPECT_EQ(log.Count("Warning. Wrong justification constant met: Middle."), c.warnings)
            << c.justification;
    }
}

TEST_F(TextControlsTest, TheRollKillsItsOwnerWhenDoneAndWithoutATemplateRetriesForEver)
{
    Scroller(Key("sTextTemplateXml", "Line.xml") + Key("fScrollSpeed", "40") + Key("bKillOnFinish", "true"),
             2);
    CEntity* roll = owner;
    int ticks = 0;
    while (Manager()->ContainsEntity(roll) && ticks < 100)
    {
        Step();
        ++ticks;
    }
    EXPECT_FALSE(Manager()->ContainsEntity(roll));
    EXPECT_GT(ticks, 10);

    CAIScrollingTextStatic* empty = Scroller(Key("bKillOnFinish", "true"), 2);
    EXPECT_EQ(
        log.Count("Warning. Scroll text static does not contain valid text template xml. Text will not be "
                  "displayed. Xml: Roll2."),
        1);
    for (int i = 0; i < 50; ++i)
        Step();
    EXPECT_FALSE(owner->m_bKilled);
    EXPECT_EQ(empty->m_iLinesSpawned, 0);
    EXPECT_TRUE(Lines().empty());
}

} // namespace
