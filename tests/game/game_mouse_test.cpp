// The game's own cursor: moved by the action block's mouse and joystick axes, held inside the
// screen, frozen while hidden, and showing the child named by the cursor request.
#include "app/input/action_states.h"
#include "core/broker.h"
#include "entities/entity.h"
#include "game/field/mouse.h"
#include "tests/game/field_fixture.h"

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

} // namespace
