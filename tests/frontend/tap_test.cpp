// Taps with the frontend's cursor over a detached window: the pointer jumps and mouse button 0
// goes down and up between two polls of the input (a touch screen, or a pointer warped by another
// program). The press counts where the pointer landed in that poll, on a button and on a check
// box of the current dialog, both onto the control and away from it.
#include "frontend/button.h"
#include "frontend/check_box.h"
#include "frontend/mouse_abs.h"
#include "platform/window.h"
#include "tests/frontend/frontend_fixture.h"

#include <memory>
#include <string>
#include <vector>

namespace
{

class TapTest : public FrontendTest
{
  protected:
    TapTest() : window(plat::Window::CreateDetached(800, 600))
    {
        window->SetWindowRect({0, 0, 800, 600});
        window->SetBackBufferSize(800, 600);
        CAIMouseAbs::s_pWindow = window.get();
        Document("Models/Plain.xml", "<Model Name=\"Plain\">" + Key("bUseCustomMesh", "true") + "</Model>");
        EntityFile("picture.xml", "Picture", Key("bTextLabel", "true") + "<AIList/>");
    }
    ~TapTest() override
    {
        ResetServices();
        CAIMouseAbs::s_pWindow = nullptr;
    }

    // The frontend's cursor, the dialog "Menu" made current, and a control of it in the mouse
    // group covering 280..360 x 230..250 of the 640 by 480 screen.
    void Scene(const std::string& behaviour)
    {
        Manager()->CreateEntityFromFile(EntityFile("cursor.xml", "Mouse Cursor", AIList(AI("CAIMouseAbs"))));
        Dialog("Menu");
        control = Manager()->CreateEntityFromFile(
            EntityFile("control.xml", "Control",
                       "<Model FileName=\"Plain.xml\"/>" + Key("sHitGroup", "Mouse") + Key("p3Position", "320,240,0") +
                           "<SubEntityList><SubEntity FileName=\"picture.xml\"/></SubEntityList>" +
                           AIList(AI(behaviour, Key("sID", "Tapped") + Key("sOwnerID", "Menu")), "CAINoPhysics")));
        ASSERT_NE(control, nullptr);
        control->m_ModelBox = {{-40, -10, 0}, {40, 10, 0}};
        Step();
        ASSERT_TRUE(Frontend()->ActivateDialog("Menu"));
    }
    // Puts the pointer on a point of the 640 by 480 screen.
    void PointAt(float x, float y)
    {
        window->SetDetachedCursorPosition(static_cast<int>(x * 1.25f), static_cast<int>(y * 1.25f));
    }
    // Steps with the pointer resting at a point, the button up.
    void Rest(float x, float y, int steps = 3)
    {
        PointAt(x, y);
        for (int i = 0; i < steps; ++i)
            Step();
        CMessagesBroker::Instance()->m_PendingMessages.clear();
    }
    // The pointer jumps to a point and the button goes down and up, all in the next poll; then
    // a few steps. How many times the control posted ButtonPressed.
    int Tap(float x, float y)
    {
        PointAt(x, y);
        keys->TapButton(0);
        int posted = 0;
        for (int i = 0; i < 4; ++i)
        {
            Step();
            for (const CMessagesBroker::tMessage& m : CMessagesBroker::Instance()->m_PendingMessages)
                posted += m.m_Type == MT_ButtonPressed && m.m_Argument == "Tapped";
            CMessagesBroker::Instance()->m_PendingMessages.clear();
        }
        return posted;
    }
    std::unique_ptr<plat::Window> window;
    CEntity* control = nullptr;
};

TEST_F(TapTest, ATapFiresTheControlThePointerJumpedOntoAndNotTheOneItLeft)
{
    for (const char* behaviour : {"CAIButton", "CAICheckBox"})
    {
        SCOPED_TRACE(behaviour);
        Scene(behaviour);
        Rest(100, 100);
        EXPECT_EQ(Tap(320, 240), 1) << "onto the control from elsewhere";
        Rest(330, 245);
        EXPECT_EQ(Tap(100, 100), 0) << "away from the highlighted control";
        if (auto* box = dynamic_cast<CAICheckBox*>(Frontend()->FindControl("Tapped")))
        {
            EXPECT_EQ(box->m_iState, CAICheckBox::CS_Checked) << "toggled once";
        }
        else
        {
            EXPECT_EQ(dynamic_cast<CAIButton*>(Frontend()->FindControl("Tapped"))->m_iState, CAIButton::BS_Normal);
        }
        ResetServices();
        CFrontendManager::DestroyInstance();
        CFrontendManager::Instance()->m_iFadeSteps = 10;
    }
}

} // namespace
