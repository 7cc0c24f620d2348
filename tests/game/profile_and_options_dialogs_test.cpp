// The profile dialogs (the table, its buttons by the number of profiles, choosing, deleting and
// replacing; the new-profile form with its one "Welcome") and the options panel (the real
// values on opening, live volumes, the sample on release, mute, the full-screen box following
// the window, and the options written when the panel closes).
#include "app/d3d_application.h"
#include "core/localisation.h"
#include "frontend/check_box.h"
#include "frontend/slider.h"
#include "game/dialogs/options_dialog.h"
#include "tests/game/menu_dialogs_fixture.h"

#include <filesystem>

namespace
{

class ProfilesTest : public MenuDialogTest
{
  public:
    CAIListBox* Dialogs()
    {
        for (const char* id : {"Profiles\\Ok", "Profiles\\Cancel", "Profiles\\Delete", "Profiles\\New",
                               "Profiles\\Table", "Profiles\\Message"})
            Plain(id);
        CAIListBox* list = ListBox("Profiles\\ListBox", 4);
        Dialog("Main");
        GameDialog("CAIProfilesDialog", "Profiles");
        return list;
    }
    void Open()
    {
        Frontend()->Start("Main");
        SwitchTo("Profiles");
    }
    static std::string Deleting()
    {
        std::string name = "<missing>";
        CBroker::Instance()->GetStringSubParameter("Profile\\sProfileToDelete", name);
        return name;
    }
    static std::vector<std::string> Names()
    {
        std::vector<std::string> names;
        for (int i = 0; i < static_cast<int>(Game()->m_Profiles.size()); ++i)
            names.push_back(Game()->GetProfileName(i));
        return names;
    }
};

} // namespace

TEST_F(ProfilesTest, TheTableListsEveryProfileAndSelectsTheLastActiveOne)
{
    CAIListBox* list = Dialogs();
    Profile("Cy", 101);
    Profile("Bo", 7);
    Profile("Ann", 2);
    Game()->SelectProfile(1); // Bo
    Game()->m_Profiles[0]->SetStringAttribute(CNameAtom("sTime"), "05/01/04");
    Open();
    ASSERT_EQ(list->m_Rows.size(), 3u);
    EXPECT_EQ(Cell(list, 0, 0), "1");
    EXPECT_EQ(Cell(list, 0, 1), "Ann");
    EXPECT_EQ(Cell(list, 0, 2), "2");
    EXPECT_EQ(Cell(list, 0, 3), "05/01/04");
    EXPECT_EQ(Cell(list, 2, 2), CLocalisation::Instance()->TranslateString("Completed"));
    EXPECT_EQ(list->m_iSelectedRow, 1);
    std::string last;
    CBroker::Instance()->GetStringSubParameter("Frontend\\sLastShownDialogID", last);
    EXPECT_EQ(last, "Profiles");

    // A last active name no longer in the list selects row 0.
    Game()->m_sLastActiveProfile = "Gone";
    SwitchTo("Main");
    SwitchTo("Profiles");
    EXPECT_EQ(list->m_iSelectedRow, 0);
}

TEST_F(ProfilesTest, TheButtonsFollowTheNumberOfProfilesAndWithoutOneEscapeStays)
{
    Dialogs();
    Open();
    struct Case
    {
        int profiles;
        bool ok, newOne, table;
    };
    for (const Case& c : {Case{0, false, true, false}, Case{1, true, true, true}, Case{5, true, false, true}})
    {
        SCOPED_TRACE(c.profiles);
        while (static_cast<int>(Game()->m_Profiles.size()) < c.profiles)
            Profile("P" + std::to_string(Game()->m_Profiles.size()));
        Step();
        for (const char* id : {"Profiles\\Ok", "Profiles\\Cancel", "Profiles\\Delete"})
            EXPECT_EQ(IsControlEnabled(id), c.ok) << id;
        EXPECT_EQ(IsControlEnabled("Profiles\\New"), c.newOne);
        EXPECT_EQ(IsControlVisible("Profiles\\Table"), c.table);
        EXPECT_EQ(IsControlVisible("Profiles\\Message"), !c.table);

        keys->Press(1);
        Step();
        keys->Release(1);
        Settle();
        EXPECT_EQ(Frontend()->m_sCurrentDialogID, c.profiles == 0 ? "Profiles" : "Main");
        SwitchTo("Profiles");
    }
}

TEST_F(ProfilesTest, ChoosingDeletingAndReplacingActOnTheSelectedRowOnly)
{
    CAIListBox* list = Dialogs();
    Profile("Cy");
    Profile("Bo");
    Profile("Ann");
    Game()->SelectProfile(0);
    Open();

    list->SelectRow(2);
    Press("Profiles\\Ok");
    EXPECT_EQ(Game()->GetPlayerName(), "Cy");
    Press("profiles\\ok"); // exact IDs here: a differently spelt one does nothing
    list->SelectRow(1);
    Press("PROFILES\\OK");
    EXPECT_EQ(Game()->GetPlayerName(), "Cy");

    Press("Profiles\\Delete");
    EXPECT_EQ(Deleting(), "Bo");
    Press("DeleteProfile\\Yes");
    EXPECT_EQ(Names(), (std::vector<std::string>{"Ann", "Cy"}));
    EXPECT_EQ(Deleting(), "");

    // A row past the profiles (the list out of step with them) names nobody: no choice, and a
    // stale name is cleared, so a later confirmation deletes nothing.
    CBroker::Instance()->SetStringSubParameter("Profile\\sProfileToDelete", "Ann");
    list->AddRow();
    list->AddRow();
    list->m_iSelectedRow = 3;
    Press("Profiles\\Ok");
    EXPECT_EQ(Game()->GetPlayerName(), "Cy");
    Press("Profiles\\Delete");
    EXPECT_EQ(Deleting(), "");
    Press("DeleteProfile\\Yes");
    EXPECT_EQ(Names(), (std::vector<std::string>{"Ann", "Cy"}));

    // Replacing: the typed name's profile afresh, first and selected.
    CBroker::Instance()->SetStringSubParameter("Profile\\sNewPlayerName", "Cy");
    Press("ReplaceProfile\\Yes");
    EXPECT_EQ(Names(), (std::vector<std::string>{"Cy", "Ann"}));
    EXPECT_EQ(Game()->GetPlayerName(), "Cy");
    EXPECT_TRUE(Game()->HasNoSavedGame("Cy"));
}

namespace
{

class NewProfileTest : public MenuDialogTest
{
  public:
    void Dialogs()
    {
        Plain("NewProfile\\Ok");
        Plain("NewProfile\\Cancel");
        for (const char* id : {"Main", "Welcome", "ReplaceProfile", "Profiles"})
            Dialog(id);
        GameDialog("CAINewGameDialog", "NewProfile");
        Frontend()->Start("NewProfile");
        Settle();
    }
    void Type(const std::string& name) { CBroker::Instance()->SetStringSubParameter("Profile\\sNewPlayerName", name); }
};

} // namespace

TEST_F(NewProfileTest, AReturningPlayerGoesStraightToTheMenu)
{
    Profile("Bo");
    Profile("Ann");
    Game()->m_sLastActiveProfile = "Bo";
    Dialogs();
    EXPECT_EQ(Frontend()->m_sCurrentDialogID, "Main");
    EXPECT_EQ(Game()->GetPlayerName(), "Bo");
}

TEST_F(NewProfileTest, TheFirstProfileIsWelcomedOnceAndATakenNameAsksToReplace)
{
    Dialogs();
    EXPECT_EQ(Frontend()->m_sCurrentDialogID, "NewProfile");
    EXPECT_FALSE(IsControlEnabled("NewProfile\\Ok"));
    EXPECT_FALSE(IsControlEnabled("NewProfile\\Cancel"));
    Type("Ann");
    Step();
    EXPECT_TRUE(IsControlEnabled("NewProfile\\Ok"));

    Press("NewProfile\\Ok");
    Settle();
    EXPECT_EQ(Frontend()->m_sCurrentDialogID, "Welcome");
    EXPECT_EQ(Game()->GetPlayerName(), "Ann");
    EXPECT_EQ(Game()->GetLevelNumber(), 1);
    EXPECT_TRUE(Options()->bWelcomeDialogShown);

    // Later profiles go back to the dialog shown before.
    CBroker::Instance()->SetStringSubParameter("Frontend\\sLastShownDialogID", "Profiles");
    SwitchTo("NewProfile");
    Type("Bo");
    Press("newprofile\\ok");
    Settle();
    EXPECT_EQ(Frontend()->m_sCurrentDialogID, "Profiles");
    EXPECT_EQ(Game()->GetPlayerName(), "Bo");

    SwitchTo("NewProfile");
    Type("Ann");
    Press("NewProfile\\Ok");
    Settle();
    EXPECT_EQ(Frontend()->m_sCurrentDialogID, "ReplaceProfile");
    EXPECT_EQ(Game()->m_Profiles.size(), 2u);
    EXPECT_EQ(Game()->GetPlayerName(), "Bo");
}

namespace
{

// The application frame as far as the options see it: the windowed flag and the switch.
class WindowedFlagApp : public CD3DApplication
{
  public:
    void Tick() override {}
    void DestroyInstance() override {}
    gfx::Result ToggleFullscreen() override
    {
        m_bWindowed = !m_bWindowed;
        ++toggles;
        return 0;
    }
    int toggles = 0;
};

class OptionsTest : public MenuDialogTest
{
  public:
    void Dialogs()
    {
        Dialog("Main");
        for (const char* id : {"Options\\MusicVolume", "Options\\SoundVolume"})
            Slider(id);
        for (const char* id : {"Options\\Mute", "Options\\FullScreen"})
            Create(std::string("Box") + (id[8] == 'M' ? "M" : "F"), "CAICheckBox", Key("sID", id));
        GameDialog("CAIOptionsDialog", "Options", Key("sSwitchToByEscape", "Main"));
        Frontend()->Start("Main");
        Settle();
    }
    // A slider without track and thumb: the value alone (nothing to drag in these tests).
    void Slider(const std::string& id)
    {
        const std::string name = id == "Options\\MusicVolume" ? "SliderM" : "SliderS";
        Manager()->CreateEntityFromFile(EntityFile(
            name + ".xml", name, Key("bTextLabel", "true") + AIList(AI("CAISlider", Key("sID", id)), "CAINoPhysics")));
    }
    static CAISlider* SliderAI(const char* id) { return dynamic_cast<CAISlider*>(Frontend()->FindControl(id)); }
    static int State(const char* id) { return dynamic_cast<CAICheckBox*>(Frontend()->FindControl(id))->m_iState; }
    WindowedFlagApp app;
};

} // namespace

TEST_F(OptionsTest, ThePanelShowsTheRealValuesAndAppliesEveryChangeAtOnce)
{
    Dialogs();
    enGlobalOptions* options = Options();
    options->iMusicVolume = 40;
    options->iSoundVolume = 70;
    options->bMute = true;
    app.m_bWindowed = false;
    SwitchTo("Options");
    EXPECT_EQ(SliderAI("Options\\MusicVolume")->GetValue(), 40.0f);
    EXPECT_EQ(SliderAI("Options\\SoundVolume")->GetValue(), 70.0f);
    EXPECT_EQ(State("Options\\Mute"), CAICheckBox::CS_Checked);
    EXPECT_EQ(State("Options\\FullScreen"), CAICheckBox::CS_Checked);

    // The music follows its slider while it moves.
    SliderAI("Options\\MusicVolume")->SetValue(55.7f);
    Step();
    EXPECT_EQ(options->iMusicVolume, 55);
    // The sound volume changes while the button is held; the sample waits for the release.
    keys->mouse.rgbButtons[0] = 0x80;
    SliderAI("Options\\SoundVolume")->SetValue(20.0f);
    Step();
    EXPECT_EQ(options->iSoundVolume, 20);
    EXPECT_TRUE(dynamic_cast<CAIOptionsDialog*>(Frontend()->FindDialog("Options"))->m_bSoundVolumeChanged);
    keys->mouse.rgbButtons[0] = 0;
    Step();
    EXPECT_FALSE(dynamic_cast<CAIOptionsDialog*>(Frontend()->FindDialog("Options"))->m_bSoundVolumeChanged);

    Press("Options\\Mute");
    EXPECT_FALSE(options->bMute);
    Press("options\\fullscreen");
    EXPECT_EQ(app.toggles, 1);
    EXPECT_TRUE(app.m_bWindowed);
    Step();
    EXPECT_EQ(State("Options\\FullScreen"), CAICheckBox::CS_Unchecked);

    // Alt+Enter elsewhere: the box follows on the next tick.
    app.m_bWindowed = false;
    Step();
    EXPECT_EQ(State("Options\\FullScreen"), CAICheckBox::CS_Checked);

    // Closing the panel writes the options, so the next run finds them.
    SwitchTo("Main");
    ASSERT_TRUE(exe.Exists("User/Options.lbm"));
    options->DestroyInstance();
    Options()->Load();
    EXPECT_EQ(Options()->iMusicVolume, 55);
    EXPECT_EQ(Options()->iSoundVolume, 20);
    EXPECT_FALSE(Options()->bMute);
}
