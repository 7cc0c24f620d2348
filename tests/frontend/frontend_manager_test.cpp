// The frontend manager: registration, the dialog fade, switching, start and stop, controls,
// pressing and the links.
#include "tests/frontend/frontend_fixture.h"

#include <vector>

namespace
{

TEST_F(FrontendTest, AFadeOfTenStepsCrossFadesAndActivatesTheNewDialogOnceAtTheEnd)
{
    CEntity* a = Dialog("A");
    CEntity* b = Dialog("B");
    ASSERT_TRUE(a && b);
    ASSERT_TRUE(Frontend()->ActivateDialog("A"));
    g_FrontendEvents.clear();

    ASSERT_TRUE(Frontend()->SwitchDialog("B"));
    EXPECT_EQ(g_FrontendEvents, std::vector<std::string>{"A activate 0"});
    EXPECT_EQ(Frontend()->m_sCurrentDialogID, "");
    EXPECT_EQ(b->GetAlpha(), 0);
    EXPECT_TRUE(b->m_bVisible);
    g_FrontendEvents.clear();

    const int outAlphas[] = {230, 204, 179, 153, 128, 102, 77, 51, 26, 0};
    const int inAlphas[] = {25, 51, 76, 102, 127, 153, 178, 204, 229, 255};
    for (int step = 0; step < 10; ++step)
    {
        Frontend()->Update();
        SCOPED_TRACE(step + 1);
        EXPECT_EQ(a->GetAlpha(), outAlphas[step]);
        EXPECT_EQ(b->GetAlpha(), inAlphas[step]);
        if (step < 9)
        {
            EXPECT_TRUE(Frontend()->m_bFading);
            EXPECT_EQ(Frontend()->m_sCurrentDialogID, "");
            EXPECT_TRUE(g_FrontendEvents.empty());
        }
    }
    EXPECT_FALSE(Frontend()->m_bFading);
    EXPECT_FALSE(a->m_bVisible);
    EXPECT_EQ(Frontend()->m_sCurrentDialogID, "B");
    EXPECT_EQ(g_FrontendEvents, std::vector<std::string>{"B activate 1"});
    Frontend()->Update();
    EXPECT_EQ(g_FrontendEvents.size(), 1u);
}

TEST_F(FrontendTest, ASecondSwitchDuringAFadeHidesBothAndFadesTheThirdInFromZero)
{
    CEntity* a = Dialog("A");
    CEntity* b = Dialog("B");
    CEntity* c = Dialog("C");
    Frontend()->ActivateDialog("A");
    Frontend()->SwitchDialog("B");
    Frontend()->Update();
    Frontend()->Update();

    ASSERT_TRUE(Frontend()->SwitchDialog("C"));
    EXPECT_FALSE(a->m_bVisible);
    EXPECT_FALSE(b->m_bVisible);
    EXPECT_TRUE(c->m_bVisible);
    EXPECT_EQ(Frontend()->m_sFadeOutDialogID, "");
    EXPECT_EQ(Frontend()->m_sFadeInDialogID, "C");
    EXPECT_EQ(c->GetAlpha(), 0);
    Frontend()->Update();
    EXPECT_EQ(c->GetAlpha(), 25);
    for (int i = 0; i < 9; ++i)
        Frontend()->Update();
    EXPECT_EQ(Frontend()->m_sCurrentDialogID, "C");
}

TEST_F(FrontendTest, AFadeOfNoStepsEndsInOneStepInsteadOfDividingByZero)
{
    CEntity* a = Dialog("A");
    Frontend()->m_iFadeSteps = 0;
    ASSERT_TRUE(Frontend()->SwitchDialog("A"));
    Frontend()->Update();
    EXPECT_EQ(a->GetAlpha(), 255);
    EXPECT_EQ(Frontend()->m_sCurrentDialogID, "A");
}

TEST_F(FrontendTest, SwitchesThatAreRefusedChangeNothing)
{
    Dialog("A");
    Dialog("B");
    Dialog("V", Key("bRefuse", "true"));
    Frontend()->ActivateDialog("A");
    g_FrontendEvents.clear();

    EXPECT_FALSE(Frontend()->SwitchDialog("A"));       // the current one
    EXPECT_FALSE(Frontend()->SwitchDialog(""));        // empty
    EXPECT_FALSE(Frontend()->SwitchDialog("Nowhere")); // unknown
    EXPECT_FALSE(Frontend()->SwitchDialog("V"));       // BeforeShow says no
    EXPECT_EQ(Frontend()->m_sCurrentDialogID, "A");
    EXPECT_FALSE(Frontend()->m_bFading);
    EXPECT_TRUE(g_FrontendEvents.empty());
    EXPECT_EQ(log.Count("Warning: Unable to find dialog by the following ID \"Nowhere\"."), 1);

    ASSERT_TRUE(Frontend()->SwitchDialog("B"));
    EXPECT_FALSE(Frontend()->SwitchDialog("B")); // already fading in
    EXPECT_EQ(Frontend()->m_sFadeInDialogID, "B");
}

TEST_F(FrontendTest, StartSwitchesToTheFirstOrNamedDialogAndStopKeepsTheLastShownOne)
{
    Registry({{"Mouse Cursor", "Cursor.xml"}});
    EntityFile("Cursor.xml", "Mouse Cursor", AIList(""));
    CEntity* cursor = Manager()->CreateEntityByName("Mouse Cursor");
    ASSERT_TRUE(cursor);
    cursor->m_bVisible = false;
    CEntity* a = Dialog("A");
    CEntity* b = Dialog("B");

    Frontend()->Start("");
    EXPECT_TRUE(Frontend()->m_bStarted);
    EXPECT_TRUE(cursor->m_bVisible);
    EXPECT_EQ(Frontend()->m_sFadeInDialogID, "A");
    EXPECT_FALSE(b->m_bVisible);
    // A stop during the fade stores no dialog; the fade still ends with A current, hidden.
    Frontend()->Stop();
    std::string last = "x";
    GetBroker()->GetStringSubParameter("Frontend\\sLastShownDialogID", last);
    EXPECT_EQ(last, "");
    EXPECT_FALSE(cursor->m_bVisible);
    EXPECT_FALSE(Frontend()->m_bStarted);
    for (int i = 0; i < 10; ++i)
        Frontend()->Update();
    EXPECT_EQ(Frontend()->m_sCurrentDialogID, "A");
    EXPECT_FALSE(a->m_bVisible);

    // With a dialog current, a start only shows the cursor.
    Frontend()->Start("B");
    EXPECT_TRUE(cursor->m_bVisible);
    EXPECT_FALSE(Frontend()->m_bFading);
    Frontend()->Stop();
    GetBroker()->GetStringSubParameter("Frontend\\sLastShownDialogID", last);
    EXPECT_EQ(last, "A");
    EXPECT_EQ(Frontend()->m_sCurrentDialogID, "");

    // Through the messages: the start with a dialog, a tick later than the behaviours see it.
    CMessagesBroker::Instance()->Post("FrontendStart(B)");
    Step();
    EXPECT_FALSE(Frontend()->m_bStarted);
    Step();
    EXPECT_TRUE(Frontend()->m_bStarted);
    EXPECT_EQ(Frontend()->m_sFadeInDialogID, "B");
    EXPECT_EQ(Frontend()->m_iFadeStep, 1); // a switch by message takes its first step at once
}

TEST_F(FrontendTest, ARefusedDuplicateThatDiesLeavesTheRegisteredDialogAlone)
{
    CEntity* first = Dialog("A");
    Frontend()->ActivateDialog("A");
    CEntity* duplicate = Create("Duplicate", "CAITestDialog", Key("sID", "A"));
    EXPECT_EQ(log.Count("Warning: Trying to register dialog with non-unique ID: \"A\". Skipping."), 1);
    EXPECT_EQ(Frontend()->m_Dialogs.size(), 1u);
    g_FrontendEvents.clear();

    delete duplicate;
    EXPECT_EQ(log.Count("Warning: Trying to unregister non-registered dialog with ID \"A\". Skipping."), 1);
    EXPECT_EQ(Frontend()->m_sCurrentDialogID, "A");
    ASSERT_EQ(Frontend()->m_Dialogs.size(), 1u);
    EXPECT_EQ(Frontend()->m_Dialogs.front()->m_pOwner, first);
    EXPECT_TRUE(g_FrontendEvents.empty());

    // The registered one going away leaves no current dialog.
    delete first;
    EXPECT_EQ(Frontend()->m_sCurrentDialogID, "");
    EXPECT_TRUE(Frontend()->m_Dialogs.empty());
}

TEST_F(FrontendTest, ControlsRegisterActivateAndUnregister)
{
    // The first control registered is activated at once; a plain control never is.
    CEntity* one = Control("One");
    Control("Two");
    EXPECT_EQ(Frontend()->m_sActiveControlID, "One");
    EXPECT_EQ(g_FrontendEvents, std::vector<std::string>{"One activate 1"});
    Create("Plain", "CAITestControl", Key("sID", "P") + Key("bPlain", "true"));
    EXPECT_FALSE(Frontend()->ActivateControl("P"));
    EXPECT_FALSE(Frontend()->ActivateControl(""));
    EXPECT_EQ(Frontend()->m_sActiveControlID, "One");

    // Duplicates are refused and the first stays findable; a dying duplicate changes nothing.
    CEntity* duplicate = Create("Dup", "CAITestControl", Key("sID", "One"));
    EXPECT_EQ(log.Count("Warning: Trying to register control with non-unique ID: \"One\". Skipping."), 1);
    EXPECT_EQ(Frontend()->FindControl("One")->m_pOwner, one);
    delete duplicate;
    EXPECT_EQ(Frontend()->m_sActiveControlID, "One");
    EXPECT_EQ(Frontend()->FindControl("One")->m_pOwner, one);

    g_FrontendEvents.clear();
    EXPECT_TRUE(Frontend()->ActivateControl("Two"));
    EXPECT_EQ(g_FrontendEvents, (std::vector<std::string>{"One activate 0", "Two activate 1"}));

    // Unregistering the active control leaves none, without deactivating it.
    g_FrontendEvents.clear();
    Frontend()->SetPressedControl("Two");
    delete Frontend()->FindControl("Two")->m_pOwner;
    EXPECT_EQ(Frontend()->m_sActiveControlID, "");
    EXPECT_EQ(Frontend()->m_sPressedControlID, "");
    EXPECT_EQ(g_FrontendEvents, std::vector<std::string>{"Two press"});
    EXPECT_FALSE(Frontend()->DeactivateControl());
    EXPECT_FALSE(Frontend()->HasControl("Two"));
}

TEST_F(FrontendTest, AnEmptyPressUnpressesButKeepsThePressedID)
{
    Control("One");
    Control("Two");
    g_FrontendEvents.clear();
    EXPECT_TRUE(Frontend()->SetPressedControl("One"));
    EXPECT_FALSE(Frontend()->SetPressedControl(""));
    EXPECT_EQ(Frontend()->m_sPressedControlID, "One");
    EXPECT_TRUE(Frontend()->SetPressedControl("One")); // no second unpress first
    EXPECT_TRUE(Frontend()->SetPressedControl("Two"));
    EXPECT_EQ(g_FrontendEvents, (std::vector<std::string>{"One press", "One unpress", "One press",
                                                          "One unpress", "Two press"}));
}

TEST_F(FrontendTest, ControlHelpersReachTheOwnerEntity)
{
    CEntity* one = Control("One");
    EXPECT_TRUE(SetControlVisible("One", false));
    EXPECT_FALSE(IsControlVisible("One"));
    EXPECT_FALSE(one->m_bEffectivelyVisible);
    EXPECT_TRUE(SetControlAlpha("One", 77));
    EXPECT_EQ(one->GetAlpha(), 77);
    EnableControl("One", false);
    EXPECT_FALSE(IsControlEnabled("One"));
    EXPECT_FALSE(SetControlText("One", "text"));
    EXPECT_FALSE(SetControlAlpha("Nowhere", 1));
    EXPECT_EQ(log.Count("Warning: Unable to find control by the following ID \"Nowhere\"."), 1);
}

// A dialog and a control may share an ID (the start-up scene has both a "Continue" page and the
// world map's hidden "Continue" button): each lookup searches its own kind only.
TEST_F(FrontendTest, ADialogAndAControlWithOneIDAreToldApart)
{
    CEntity* dialog = Dialog("Same");
    CEntity* control = Control("Same");
    dialog->m_bVisible = false;
    dialog->UpdateVisibility();
    ASSERT_TRUE(SetControlVisible("Same", false));
    EXPECT_FALSE(control->m_bVisible);
    EXPECT_FALSE(dialog->m_bVisible) << "hiding the control leaves the dialog alone";
    EXPECT_EQ(Frontend()->FindControl("Same")->m_pOwner, control);
    EXPECT_EQ(Frontend()->FindDialog("Same")->m_pOwner, dialog);

    ASSERT_TRUE(Frontend()->SwitchDialog("Same"));
    for (int i = 0; i < 10; ++i)
        Frontend()->Update();
    EXPECT_EQ(Frontend()->m_sCurrentDialogID, "Same");
    EXPECT_TRUE(dialog->m_bVisible);
    EXPECT_FALSE(control->m_bVisible) << "showing the dialog leaves the control hidden";
    EXPECT_EQ(log.Count("Unable to find"), 0);
}

TEST_F(FrontendTest, LinksGoToTheOpener)
{
    struct Case
    {
        const char* registerUrl; // null: no file
        const char* affiliate;   // null: no file
        const char* message;
        std::vector<std::string> opened;
        const char* logLine;
    };
    const Case cases[] = {
        {nullptr,
         nullptr,
         "OpenAffiliateLink",
         {},
         "Error! Failed to open affiliate link: register.url was not found."},
        {"[InternetShortcut]\r\nIconIndex=0\r\n",
         nullptr,
         "OpenAffiliateLink",
         {},
         "Error! Failed to open affiliate link: register.url has wrong format or URL is empty."},
        {"[InternetShortcut]\r\nURL=https://example.org/buy\r\n",
         nullptr,
         "OpenAffiliateLink",
         {"https://example.org/buy"},
         nullptr},
        {nullptr,
         "<Affiliate HighScoreLink=\"https://example.org/scores\"/>",
         "OpenHighScoreLink",
         {"https://example.org/scores"},
         nullptr},
        {nullptr, "<Affiliate/>", "OpenHighScoreLink", {}, nullptr},
        {nullptr, nullptr, "OpenHighScoreLink", {}, nullptr},
        {nullptr, nullptr, "OpenWebLink(https://example.org/a b)", {"https://example.org/a b"}, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.message);
        std::filesystem::remove(exe.Path() / "register.url");
        std::filesystem::remove(exe.Path() / "Affiliate.lbm");
        CXmlCache::DestroyInstance();
        if (c.registerUrl)
            exe.WriteFile("register.url", c.registerUrl);
        if (c.affiliate)
            Document("Affiliate.xml", c.affiliate);
        links.clear();
        CMessagesBroker::Instance()->Post(c.message);
        CMessagesBroker::Instance()->Update();
        Frontend()->Update();
        EXPECT_EQ(links, c.opened);
        if (c.logLine)
        {
            EXPECT_EQ(log.Count(c.logLine), 1);
        }
    }

    // A local file is taken from the program's folder and handed over as the host's path.
    links.clear();
    CMessagesBroker::Instance()->Post("OpenLocalLink(Help\\Manual.html)");
    CMessagesBroker::Instance()->Update();
    Frontend()->Update();
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0], (exe.Path() / "Help/Manual.html").string());
}

TEST_F(FrontendTest, ProfilerAndStatisticsDialogsVanishAfterTheirFirstTick)
{
    for (const char* name : {"CAIProfilerDialog", "CAIStatisticsDialog"})
    {
        SCOPED_TRACE(name);
        CEntity* entity = Create(name, name, Key("sID", name));
        const std::int32_t id = entity->m_iID;
        EXPECT_NE(Frontend()->FindDialog(name), nullptr);
        Tick();
        Tick();
        EXPECT_FALSE(Manager()->ContainsEntityID(id));
        EXPECT_TRUE(Frontend()->m_Dialogs.empty());
    }
}

TEST_F(FrontendTest, EscapeSwitchesAnActiveDialogWithoutConsumingTheKey)
{
    Dialog("A", Key("sSwitchToByEscape", "B"));
    Dialog("B");
    Create("Plain", "CAIDialog", Key("sID", "C") + Key("sSwitchToByEscape", "B"));
    Tick(); // the dialogs become active entities
    keys->Press(CAIDialog::kKeyEscape);
    Step(); // no dialog active: nothing
    EXPECT_FALSE(Frontend()->m_bFading);

    keys->Release(CAIDialog::kKeyEscape);
    Frontend()->ActivateDialog("A");
    Step();
    keys->Press(CAIDialog::kKeyEscape);
    Step();
    EXPECT_TRUE(Frontend()->m_bFading);
    EXPECT_EQ(Frontend()->m_sFadeInDialogID, "B");
    EXPECT_TRUE(CInputManager::Instance()->GetKeyboard()->IsKeyPressed(CAIDialog::kKeyEscape));
}

} // namespace
