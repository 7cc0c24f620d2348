// The game's own cursor: moved by the action block's mouse and joystick axes, held inside the
// screen, frozen while hidden, and showing the child named by the cursor request; a tap (a jump
// of the cursor with the button down and up in the same poll) lands on the control under the
// cursor's new place in a game dialog.
#include "app/input/action_states.h"
#include "core/broker.h"
#include "entities/entity.h"
#include "game/field/mouse.h"
#include "app/global_options.h"
#include "frontend/check_box.h"
#include "tests/game/dialog_fixture.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{

class GameMouseTest : public FieldTest
{
  public:
    GameMouseTest() { CAIMouse::s_pActionStates = &actions; }
    ~GameMouseTest() override
    {
        ResetServices();
        CAIMouse::s_pActionStates = nullptr;
    }
    CEntity* Cursor()
    {
        const std::string model = "<Model FileName=\"Plain.xml\"/>" + AIList("", "CAINoPhysics");
        EntityFile("arrow1.xml", "Arrow", model);
        EntityFile("arrow2.xml", "ARROW", model);
        EntityFile("hammer.xml", "Hammer", model);
        return Manager()->CreateEntityFromFile(EntityFile(
            "cursor.xml", "Cursor",
            AIList(AI("CAIMouse", Key("p3Position", "100,200,0.5")), "CAINoPhysics") +
                "<SubEntityList><SubEntity FileName=\"arrow1.xml\"/><SubEntity FileName=\"arrow2.xml\"/>"
                "<SubEntity FileName=\"hammer.xml\"/></SubEntityList>"));
    }
    static float Float(const char* key)
    {
        float value = -999;
        CBroker::Instance()->GetFloatSubParameter(key, value);
        return value;
    }
    static bool Visible()
    {
        bool value = false;
        CBroker::Instance()->GetBoolSubParameter("Mouse\\bVisible", value);
        return value;
    }
    static std::string Shown(CEntity* cursor)
    {
        std::string names;
        for (CEntity* child = cursor->GetFirstChild(); child; child = child->GetNextSibling())
            if (child->m_bVisible)
                names += child->m_sName + " ";
        return names;
    }
    // One tick with the given axes.
    void Move(float mouseX, float mouseY, float joyX = 0, float joyY = 0)
    {
        actions.fMouseX = mouseX;
        actions.fMouseY = mouseY;
        actions.fJoystickX = joyX;
        actions.fJoystickY = joyY;
        Step();
    }

    tActionStates actions;
};

TEST_F(GameMouseTest, TheCursorMovesByTheAxesAndStaysInsideTheScreen)
{
    CEntity* cursor = Cursor();
    Move(0, 0);
    EXPECT_FLOAT_EQ(Float("Mouse\\fXPosition"), 100.0f);
    EXPECT_FLOAT_EQ(Float("Mouse\\fYPosition"), 200.0f);
    EXPECT_FLOAT_EQ(cursor->m_mLocal.m[3][2], 0.5f);
    EXPECT_TRUE(Visible());
    struct Case
    {
        float mx, my, jx, jy;
        float x, y;
    } cases[] = {
        {1, -1, 0, 0, 106, 194},        // 0.6 x 10 per unit of mouse axis
        {0, 0, 2, 1, 126, 204},         // 1.0 x 10 per unit of joystick axis
        {1000, 1000, 0, 0, 640, 480},   // held at the far edges
        {-1, -1, 0, 0, 634, 474},       // and back in at once
        {-1000, -1000, 0, 0, 0, 0},     // held at the near edges
        {std::numeric_limits<float>::quiet_NaN(), 1, 0, 0, 0, 6}, // not a number: 0
    };
    for (const Case& c : cases)
    {
        Move(c.mx, c.my, c.jx, c.jy);
        EXPECT_FLOAT_EQ(Float("Mouse\\fXPosition"), c.x) << c.mx << "," << c.jx;
        EXPECT_FLOAT_EQ(Float("Mouse\\fYPosition"), c.y) << c.my << "," << c.jy;
        EXPECT_FLOAT_EQ(cursor->m_mLocal.m[3][0], c.x);
    }
}

TEST_F(GameMouseTest, AHiddenCursorFreezesItsPositionAndReportsItselfHidden)
{
    CEntity* cursor = Cursor();
    Move(1, 1);
    cursor->m_bVisible = false;
    cursor->UpdateVisibility();
    Move(5, 5);
    EXPECT_FALSE(Visible());
    EXPECT_FLOAT_EQ(Float("Mouse\\fXPosition"), 106.0f);
    EXPECT_FLOAT_EQ(cursor->m_mLocal.m[3][0], 106.0f);
    delete cursor;
    CBroker::Instance()->SetBoolSubParameter("Mouse\\bVisible", true);
    Cursor();
    Move(0, 0);
    EXPECT_TRUE(Visible());
    ResetServices();
    EXPECT_FALSE(CBroker::s_pInstance && Visible()); // gone with its entity
}

TEST_F(GameMouseTest, TheRequestedCursorChildIsShownInAnyCaseForOneTick)
{
    CEntity* cursor = Cursor();
    Move(0, 0);
    EXPECT_EQ(Shown(cursor), "Arrow ARROW ");
    CBroker::Instance()->SetStringSubParameter("Mouse\\sCursor", "hammer");
    Move(0, 0);
    EXPECT_EQ(Shown(cursor), "Hammer ");
    std::string request = "x";
    CBroker::Instance()->GetStringSubParameter("Mouse\\sCursor", request);
    EXPECT_EQ(request, "");
    Move(0, 0);
    EXPECT_EQ(Shown(cursor), "Arrow ARROW ");
    CBroker::Instance()->SetStringSubParameter("Mouse\\sCursor", "Key");
    Move(0, 0);
    EXPECT_EQ(Shown(cursor), "");
}

// A game dialog "Pause" with a control of it in the mouse group over 280..360 x 230..250, and
// the game's cursor.
class GameCursorTapTest : public DialogTest
{
  public:
    GameCursorTapTest() { CAIMouse::s_pActionStates = &actions; }
    ~GameCursorTapTest() override
    {
        ResetServices();
        CAIMouse::s_pActionStates = nullptr;
    }
    void Scene(const std::string& behaviour)
    {
        Manager()->CreateEntityFromFile(EntityFile(
            "cursor.xml", "Cursor", AIList(AI("CAIMouse", Key("p3Position", "100,100,0")), "CAINoPhysics")));
        Panel("Pause", "CAIDialog", Key("sID", "Pause"), false);
        control = Manager()->CreateEntityFromFile(
            EntityFile("control.xml", "Control",
                       "<Model FileName=\"Plain.xml\"/>" + Key("sHitGroup", "Mouse") + Key("p3Position", "320,240,0") +
                           AIList(AI(behaviour, Key("sID", "Tapped") + Key("sOwnerID", "Pause")), "CAINoPhysics")));
        ASSERT_NE(control, nullptr);
        control->m_ModelBox = {{-40, -10, 0}, {40, 10, 0}};
        Step();
        ASSERT_TRUE(Frontend()->ActivateDialog("Pause"));
        Run(3);
    }
    // The cursor moves by (dx, dy) in one poll, the button going down and up in the same poll;
    // then a few steps. How many times the control posted ButtonPressed.
    int Tap(float dx, float dy)
    {
        CMessagesBroker::Instance()->m_PendingMessages.clear();
        const float perUnit =
            10.0f * (enGlobalOptions::s_pInstance ? enGlobalOptions::s_pInstance->fMouseSensivity : 0.6f);
        actions.fMouseX = dx / perUnit;
        actions.fMouseY = dy / perUnit;
        input->TapButton(0);
        int posted = 0;
        for (int i = 0; i < 4; ++i)
        {
            Step();
            actions.fMouseX = actions.fMouseY = 0;
            for (const CMessagesBroker::tMessage& m : CMessagesBroker::Instance()->m_PendingMessages)
                posted += m.m_Type == MT_ButtonPressed && m.m_Argument == "Tapped";
            CMessagesBroker::Instance()->m_PendingMessages.clear();
        }
        return posted;
    }

    tActionStates actions;
    CEntity* control = nullptr;
};

TEST_F(GameCursorTapTest, ATapFiresTheControlTheCursorJumpedOntoAndNotTheOneItLeft)
{
    for (const char* behaviour : {"CAIButton", "CAICheckBox"})
    {
        SCOPED_TRACE(behaviour);
        Scene(behaviour);
        EXPECT_EQ(Tap(220, 140), 1) << "onto the control";
        float x = 0;
        CBroker::Instance()->GetFloatSubParameter("Mouse\\fXPosition", x);
        EXPECT_NEAR(x, 320.0f, 0.01f);
        Run(3);
        EXPECT_EQ(Tap(-220, -140), 0) << "away from it";
        if (auto* box = dynamic_cast<CAICheckBox*>(Frontend()->FindControl("Tapped")))
        {
            EXPECT_EQ(box->m_iState, CAICheckBox::CS_Checked) << "toggled once";
        }
        ResetServices();
        CFrontendManager::DestroyInstance();
        CFrontendManager::Instance()->m_iFadeSteps = 10;
    }
}

} // namespace
