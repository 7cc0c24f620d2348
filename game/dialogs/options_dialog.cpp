#include "game/dialogs/options_dialog.h"

#include "app/d3d_application.h"
#include "app/global_options.h"
#include "app/input/input_device_joystick.h"
#include "app/input/input_device_mouse.h"
#include "app/input/input_manager.h"
#include "core/xml.h"
#include "frontend/check_box.h"
#include "frontend/frontend_manager.h"
#include "frontend/progress.h"
#include "frontend/slider.h"
#include "game/dialogs/menu_buttons.h"
#include "media/music_manager.h"

#include <cmath>

namespace
{

template <class T> T* Control(const char* id)
{
    CFrontendManager* frontend = CFrontendManager::Instance();
    return frontend->HasControl(id) ? dynamic_cast<T*>(frontend->FindControl(id)) : nullptr;
}

bool IsFullScreen()
{
    const CD3DApplication* app = g_pD3DApp;
    return app && !app->m_bWindowed;
}

bool ButtonZeroHeld()
{
    CInputManager* input = CInputManager::Instance();
    const bool mouse = input->GetMouse() && input->GetMouse()->IsButtonDown(0);
    const bool joystick = input->GetJoystick() && input->GetJoystick()->IsButtonDown(0);
    return mouse || joystick;
}

void ShowCheck(const char* id, bool checked)
{
    if (auto* box = Control<CAICheckBox>(id))
        if (box->m_iState != CAICheckBox::CS_Disabled)
            box->m_iState = checked ? CAICheckBox::CS_Checked : CAICheckBox::CS_Unchecked;
}

} // namespace

CAIOptionsDialog::CAIOptionsDialog(const enXml* element) : CAIDialog(element)
{
    if (element)
        element->GetStringValue(CNameAtom("sSoundVolumeFile"), m_sSoundVolumeFile);
}

bool CAIOptionsDialog::BeforeShow()
{
    enGlobalOptions* options = enGlobalOptions::Instance();
    m_fMusicVolume = static_cast<float>(options->iMusicVolume);
    m_fSoundVolume = static_cast<float>(options->iSoundVolume);
    if (auto* slider = Control<CAISlider>("Options\\MusicVolume"))
        slider->SetValue(m_fMusicVolume);
    if (auto* slider = Control<CAISlider>("Options\\SoundVolume"))
        slider->SetValue(m_fSoundVolume);
    m_bMuteShown = options->bMute;
    ShowCheck("Options\\Mute", m_bMuteShown);
    m_bFullScreenShown = IsFullScreen();
    ShowCheck("Options\\FullScreen", m_bFullScreenShown);
    m_bOptionsChanged = false;
    RefreshDisplay();
    return true;
}

bool CAIOptionsDialog::Activate(bool on)
{
    if (!on && m_bActive && m_bOptionsChanged)
    {
        enGlobalOptions::Instance()->Save();
        m_bOptionsChanged = false;
    }
    return CAIDialog::Activate(on);
}

void CAIOptionsDialog::Tick()
{
    HandleEscape();
    if (!m_bActive)
        return;
    enGlobalOptions* options = enGlobalOptions::Instance();
    if (auto* slider = Control<CAISlider>("Options\\MusicVolume"))
        m_fMusicVolume = slider->GetValue();
    if (auto* slider = Control<CAISlider>("Options\\SoundVolume"))
        m_fSoundVolume = slider->GetValue();
    const int music = static_cast<int>(std::trunc(m_fMusicVolume));
    if (music != options->iMusicVolume)
    {
        options->iMusicVolume = music;
        GetMusicManager()->SetMusicVolume(1.0f);
        m_bOptionsChanged = true;
    }
    const int sound = static_cast<int>(std::trunc(m_fSoundVolume));
    if (sound != options->iSoundVolume)
    {
        options->iSoundVolume = sound;
        m_bSoundVolumeChanged = true;
        m_bOptionsChanged = true;
    }
    if (m_bSoundVolumeChanged && !ButtonZeroHeld())
    {
        if (!m_sSoundVolumeFile.empty())
            CMusicManager::PlaySoundByName(m_sSoundVolumeFile);
        m_bSoundVolumeChanged = false;
    }
    RefreshDisplay();
    for (const std::string& pressed : CurrentButtonPresses())
        HandleButton(pressed);
}

void CAIOptionsDialog::RefreshDisplay()
{
    // The mode can change by other means (Alt+Enter): the box follows the window.
    if (auto* box = Control<CAICheckBox>("Options\\FullScreen"))
    {
        const int state = IsFullScreen() ? CAICheckBox::CS_Checked : CAICheckBox::CS_Unchecked;
        if (box->m_iState != CAICheckBox::CS_Disabled && box->m_iState != state)
            box->m_iState = state;
    }
    if (auto* bar = Control<CAIProgress>("Options\\MusicVolumeProgress"))
        bar->SetValue(m_fMusicVolume);
    if (auto* bar = Control<CAIProgress>("Options\\SoundVolumeProgress"))
        bar->SetValue(m_fSoundVolume);
}

void CAIOptionsDialog::HandleButton(const std::string& id)
{
    if (IsButton(id, "Options\\FullScreen"))
    {
        if (CD3DApplication* app = g_pD3DApp)
            app->ToggleFullscreen();
    }
    else if (IsButton(id, "Options\\Mute"))
    {
        enGlobalOptions* options = enGlobalOptions::Instance();
        options->bMute = !options->bMute;
        GetMusicManager()->SetMusicVolume(1.0f);
        m_bOptionsChanged = true;
    }
}
