// The control base: its XML keys and the keyboard navigation between controls.
#include "tests/frontend/frontend_fixture.h"

namespace
{

TEST_F(FrontendTest, ControlKeysAreReadWithTheirDefaults)
{
    Create("Full", "CAITestControl",
           Key("sID", "Full") + Key("sOwnerID", "Menu") + "<sToolTipText Value=\"One\"/>" +
               "<sToolTipText Value=\"Two\"/><sToolTipText Value=\"Three\"/>" +
               Key("fToolTipTimeOut", "2.5") + Key("sToolTipFont", "Small") +
               Key("p3ToolTipTextSize", "10,12,14") + Key("dwToolTipTextColor", "0"));
    Create("Bare", "CAITestControl", Key("sID", "Bare"));
    const CAIFrontendControl* full = Frontend()->FindControl("Full");
    const CAIFrontendControl* bare = Frontend()->FindControl("Bare");
    ASSERT_TRUE(full && bare);
    EXPECT_EQ(full->m_sOwnerID, "Menu");
    EXPECT_EQ(full->m_sToolTipText, "One\nTwo\nThree");
    EXPECT_EQ(full->m_iToolTipTimeOut, 150);
    EXPECT_EQ(full->m_sToolTipFont, "Small");
    EXPECT_EQ(full->m_fToolTipTextSizeX, 10.0f);
    EXPECT_EQ(full->m_fToolTipTextSizeY, 12.0f);
    EXPECT_EQ(full->m_dwToolTipTextColor, 1u); // a given 0 is kept apart from "none"
    EXPECT_EQ(bare->m_sToolTipText, "");
    EXPECT_EQ(bare->m_iToolTipTimeOut, -1);
    EXPECT_EQ(bare->m_iToolTipTextFlags, -1);
    EXPECT_EQ(bare->m_dwToolTipTextColor, 0u);
    EXPECT_TRUE(bare->m_bEnabled);
}

TEST_F(FrontendTest, NavigationKeysActivateTheNeighbourAndAreConsumed)
{
    struct Case
    {
        std::vector<int> keys; // held; the last one is the new press
        const char* active;    // the active control afterwards
    };
    const Case cases[] = {
        {{CAIFrontendControl::kKeyTab}, "Next"},
        {{CAIFrontendControl::kKeyLeftShift, CAIFrontendControl::kKeyTab}, "Mid"}, // no previous: stays
        {{CAIFrontendControl::kKeyRightShift, CAIFrontendControl::kKeyTab}, "Mid"},
        {{CAIFrontendControl::kKeyUp}, "Up"},
        {{CAIFrontendControl::kKeyDown}, "Mid"}, // empty down ID
        {{CAIFrontendControl::kKeyLeft}, "Left"},
        {{CAIFrontendControl::kKeyRight}, "Nowhere is not a control"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.keys.back());
        ResetServices();
        CFrontendManager::DestroyInstance();
        Control("Mid", Key("sNextID", "Next") + Key("sUpID", "Up") + Key("sLeftID", "Left") +
                           Key("sRightID", "Nowhere"));
        Control("Next");
        Control("Up");
        Control("Left");
        Tick();
        ASSERT_EQ(Frontend()->m_sActiveControlID, "Mid");
        for (int key : c.keys)
            keys->Press(key);
        Step();
        const std::string expected = std::string(c.active) == "Nowhere is not a control" ? "Mid" : c.active;
        EXPECT_EQ(Frontend()->m_sActiveControlID, expected);
        // Consumed: nobody after the control sees the press in this tick.
        EXPECT_FALSE(CInputManager::Instance()->GetKeyboard()->IsKeyPressed(c.keys.back()));
        keys->keys = {};
        CInputManager::Instance()->Update(); // all released before the next case
    }
    EXPECT_EQ(log.Count("Warning: Unable to find control by the following ID \"Nowhere\"."), 1);
}

TEST_F(FrontendTest, AnActiveControlThatIsNotVisibleGivesUpActivation)
{
    CEntity* mid = Control("Mid", Key("sNextID", "Next"));
    Control("Next");
    mid->m_bVisible = false;
    mid->UpdateVisibility();
    Tick();
    Step();
    EXPECT_EQ(Frontend()->m_sActiveControlID, "");
}

} // namespace
