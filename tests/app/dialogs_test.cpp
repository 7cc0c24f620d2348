// The two development dialogs, driven through their models: what the lists hold after the
// cascade, what a user's choice changes, and what OK and Cancel leave behind.
#include "app/d3d_settings_dialog.h"
#include "app/game_global_options.h"
#include "app/options_dlg.h"
#include "tests/app/app_fixture.h"

namespace
{

std::vector<std::string> Texts(plat::Form& form, int id)
{
    std::vector<std::string> out;
    for (const plat::FormEntry& e : form.Find(id)->entries)
        out.push_back(e.text);
    return out;
}

std::string SelectedText(plat::Form& form, int id)
{
    const plat::FormControl* c = form.Find(id);
    return c->selected >= 0 ? c->entries[std::size_t(c->selected)].text : "";
}

class SettingsDialogTest : public AppFixture
{
  protected:
    using D = CD3DSettingsDialog;

    void SetUpDisplay(bool windowedOnly = false, bool fullscreenOnly = false)
    {
        FakeDisplaySystem::Adapter a;
        a.desktop = Mode(1024, 768, 60);
        a.modes = {Mode(640, 480, 60), Mode(800, 600, 0), Mode(800, 600, 75), a.desktop};
        a.devices[gfx::DevType::Hal] = HardwareCaps(false);
        a.windowedOnly = windowedOnly;
        if (fullscreenOnly)
            a.desktop.Format = gfx::Format::R5G6B5; // no back-buffer format matches: no windowed combos
        display->adapters = {a};
        ASSERT_EQ(app.m_d3dEnumeration.Enumerate(), 0);
        ASSERT_EQ(app.ChooseInitialD3DSettings(), 0);
    }

    // Runs the dialog's start and the whole cascade.
    std::unique_ptr<D> Open()
    {
        auto dialog = std::make_unique<D>(&app.m_d3dEnumeration, app.m_d3dSettings);
        dialog->InitDialog();
        plat::DrainForm(dialog->GetForm(), *dialog);
        return dialog;
    }
    void Choose(D& dialog, int id, int index)
    {
        dialog.GetForm().SelectIndex(id, index);
        plat::DrainForm(dialog.GetForm(), dialog);
    }
    void Click(D& dialog, int id)
    {
        if (dialog.GetForm().Find(id)->kind == plat::FormControlKind::Radio)
            dialog.GetForm().Check(id, true);
        dialog.GetForm().Post(id, plat::kClicked);
        plat::DrainForm(dialog.GetForm(), dialog);
    }
};

} // namespace

TEST_F(SettingsDialogTest, WindowedShowsTheDesktopModeOnlyAndNoDepthBuffer)
{
    SetUpDisplay();
    app.m_d3dSettings.bWindowed = true;
    auto d = Open();
    plat::Form& f = d->GetForm();
    EXPECT_EQ(Texts(f, D::IDC_ADAPTER_COMBO), (std::vector<std::string>{"Fake adapter 0"}));
    EXPECT_EQ(SelectedText(f, D::IDC_DEVICE_COMBO), "D3DDEVTYPE_HAL");
    EXPECT_TRUE(f.IsChecked(D::IDC_WINDOW));
    EXPECT_EQ(Texts(f, D::IDC_RESOLUTION_COMBO), (std::vector<std::string>{"1024 by 768"}));
    EXPECT_EQ(Texts(f, D::IDC_REFRESHRATE_COMBO), (std::vector<std::string>{"60 Hz"}));
    EXPECT_FALSE(f.IsEnabled(D::IDC_ADAPTERFORMAT_COMBO));
    EXPECT_FALSE(f.IsEnabled(D::IDC_RESOLUTION_COMBO));
    EXPECT_FALSE(f.IsEnabled(D::IDC_REFRESHRATE_COMBO));
    EXPECT_EQ(Texts(f, D::IDC_DEPTHSTENCILBUFFERFORMAT_COMBO), (std::vector<std::string>{"(not used)"}));
    EXPECT_FALSE(f.IsEnabled(D::IDC_DEPTHSTENCILBUFFERFORMAT_COMBO));
    EXPECT_EQ(f.Count(D::IDC_MULTISAMPLE_QUALITY_COMBO), 0);
    EXPECT_EQ(SelectedText(f, D::IDC_MULTISAMPLE_COMBO), "D3DMULTISAMPLE_NONE");
    EXPECT_NE(d->GetSettings().Windowed.pDeviceCombo, nullptr);
}

TEST_F(SettingsDialogTest, FullScreenChoicesCascadeIntoTheSettings)
{
    SetUpDisplay();
    app.m_d3dSettings.bWindowed = true;
    auto d = Open();
    Click(*d, D::IDC_FULLSCREEN);
    plat::Form& f = d->GetForm();
    EXPECT_FALSE(d->GetSettings().bWindowed);
    EXPECT_TRUE(f.IsEnabled(D::IDC_RESOLUTION_COMBO));
    EXPECT_EQ(Texts(f, D::IDC_RESOLUTION_COMBO),
              (std::vector<std::string>{"640 by 480", "800 by 600", "1024 by 768"})); // each size once
    EXPECT_EQ(SelectedText(f, D::IDC_RESOLUTION_COMBO), "800 by 600"); // the preferred mode
    EXPECT_EQ(Texts(f, D::IDC_REFRESHRATE_COMBO), (std::vector<std::string>{"Default Rate", "75 Hz"}));

    Choose(*d, D::IDC_RESOLUTION_COMBO, 0);
    EXPECT_EQ(d->GetSettings().Fullscreen.DisplayMode.Width, 640u);
    EXPECT_EQ(Texts(f, D::IDC_REFRESHRATE_COMBO), (std::vector<std::string>{"60 Hz"}));
    EXPECT_EQ(d->GetSettings().Fullscreen.DisplayMode.RefreshRate, 60u);

    const CD3DSettings before = app.m_d3dSettings;
    Click(*d, D::IDC_CANCEL);
    EXPECT_EQ(f.EndCode(), 2);
    EXPECT_EQ(app.m_d3dSettings.bWindowed, before.bWindowed); // the frame's copy is untouched
    Click(*d, D::IDC_OK); // an ended dialog handles nothing more
    EXPECT_EQ(f.EndCode(), 2);
}

TEST_F(SettingsDialogTest, ADeviceWithoutWindowedModesChecksFullScreen)
{
    SetUpDisplay(false, true);
    app.m_d3dSettings.bWindowed = true;
    auto d = Open();
    EXPECT_FALSE(d->GetForm().IsEnabled(D::IDC_WINDOW));
    EXPECT_TRUE(d->GetForm().IsChecked(D::IDC_FULLSCREEN));
    EXPECT_FALSE(d->GetSettings().bWindowed);
}

TEST(DialogTexts, NamesOfTheListValues)
{
    EXPECT_STREQ(MultisampleTypeToString(gfx::MultiSampleType(1)), "D3DMULTISAMPLE_NONMASKABLE");
    EXPECT_STREQ(MultisampleTypeToString(gfx::MultiSampleType(17)), "Unknown Multisample Type");
    EXPECT_STREQ(PresentIntervalToString(0x80000000u), "D3DPRESENT_INTERVAL_IMMEDIATE");
    EXPECT_STREQ(PresentIntervalToString(4), "D3DPRESENT_INTERVAL_THREE");
    EXPECT_STREQ(PresentIntervalToString(3), "Unknown PresentInterval");
    EXPECT_STREQ(VertexProcessingTypeToString(PURE_HARDWARE_VP), "PURE_HARDWARE_VP");
    EXPECT_STREQ(D3DDevTypeToString(gfx::DevType(9)), "Unknown devType");
}

namespace
{

class OptionsDialogTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        gaGlobalOptions::Register();
        options = static_cast<gaGlobalOptions*>(enGlobalOptions::Instance());
        options->iDebugInfoLevel = 3;
        options->bRenderEggs = true;
        options->iMusicVolume = 42;
        options->m_pControls = std::make_unique<enXml>("Controls");
    }
    void TearDown() override { options->DestroyInstance(); }
    gaGlobalOptions* options = nullptr;
};

} // namespace

TEST_F(OptionsDialogTest, OkWritesBackOnlyTheFourValues)
{
    COptionsDlg dialog;
    dialog.InitDialog();
    plat::Form& f = dialog.GetForm();
    EXPECT_TRUE(f.IsChecked(COptionsDlg::IDC_DRAW_EGGS));
    EXPECT_EQ(Texts(f, COptionsDlg::IDC_DEBUG_LEVEL), (std::vector<std::string>{"0", "1", "2", "3", "4", "5"}));
    EXPECT_EQ(SelectedText(f, COptionsDlg::IDC_DEBUG_LEVEL), "3");

    options->iMusicVolume = 7; // changed while the dialog is open (the game's own dialog, say)
    f.Check(COptionsDlg::IDC_DRAW_BOUNDING_BOXES, true);
    f.Check(COptionsDlg::IDC_DRAW_EGGS, false);
    f.SelectIndex(COptionsDlg::IDC_DEBUG_LEVEL, 5);
    f.Post(COptionsDlg::IDC_OK, plat::kClicked);
    plat::DrainForm(f, dialog);
    EXPECT_EQ(f.EndCode(), 1);
    EXPECT_TRUE(options->bRenderBoundingBoxes);
    EXPECT_FALSE(options->bRenderEggs);
    EXPECT_EQ(options->iDebugInfoLevel, 5);
    EXPECT_EQ(options->iMusicVolume, 7); // not overwritten by an old copy
    EXPECT_NE(options->m_pControls, nullptr);
}

TEST_F(OptionsDialogTest, CancelChangesNothingAndNoSelectionKeepsTheLevel)
{
    {
        COptionsDlg dialog;
        dialog.InitDialog();
        dialog.GetForm().Check(COptionsDlg::IDC_DRAW_EGGS, false);
        dialog.OnCommand(COptionsDlg::IDC_CANCEL, plat::kClicked);
        EXPECT_EQ(dialog.GetForm().EndCode(), 2);
        EXPECT_TRUE(options->bRenderEggs);
    }
    options->iDebugInfoLevel = 9; // outside the list: nothing is selected
    COptionsDlg dialog;
    dialog.InitDialog();
    EXPECT_FALSE(dialog.GetForm().HasSelection(COptionsDlg::IDC_DEBUG_LEVEL));
    dialog.OnCommand(COptionsDlg::IDC_OK, plat::kClicked);
    EXPECT_EQ(options->iDebugInfoLevel, 9); // never -1
}
