#include "game/dialogs/main_dialog.h"

#include "app/input/input_manager.h"
#include "core/broker.h"
#include "core/localisation.h"
#include "frontend/frontend_manager.h"
#include "game/dialogs/menu_buttons.h"
#include "game/progress/game_game_manager.h"
#include "media/music_manager.h"

namespace
{

bool Flag(const char* key)
{
    bool value = false;
    CBroker::Instance()->GetBoolSubParameter(key, value);
    return value;
}

void SetFlag(const char* key, bool value)
{
    CBroker::Instance()->SetBoolSubParameter(key, value);
}

constexpr const char* kRelaxModeOn = "Frontend\\bRelaxModeOn";

} // namespace

std::string CAIMainDialog::FormatWelcome(const std::string& templ, const std::string& name)
{
    // The template comes from the translation table: it is never used as a printf format.
    std::string text;
    bool nameDone = false;
    for (std::size_t i = 0; i < templ.size(); ++i)
    {
        if (templ[i] == '%' && i + 1 < templ.size())
        {
            if (templ[i + 1] == '%')
            {
                text += '%';
                ++i;
                continue;
            }
            if (templ[i + 1] == 's' && !nameDone)
            {
                text += name;
                nameDone = true;
                ++i;
                continue;
            }
        }
        text += templ[i];
    }
    if (text.size() > 1023)
        text.resize(1023);
    return text;
}

void CAIMainDialog::Tick()
{
    HandleEscape();
    AutoActivate();

    if (Flag(kRelaxModeOn) && CInputManager::Instance()->AnyKeyPressed())
    {
        SetFlag(kRelaxModeOn, false);
        CMusicManager::PlaySoundByName("Relax Off");
    }

    for (const std::string& pressed : CurrentButtonPresses())
        if (pressed == "Relax")
        {
            CFrontendManager::Instance()->SwitchDialog("Main");
            SetFlag(kRelaxModeOn, true);
        }

    UpdateMenu();
}

void CAIMainDialog::AutoActivate()
{
    CFrontendManager* frontend = CFrontendManager::Instance();
    // The switches wait for the menu itself: before the frontend starts (the start-up scene's
    // intro still runs) a switch would show its dialog over the intro, and the frontend's start
    // would then find a dialog under way and leave every other dialog of the scene shown.
    if (!frontend->m_bStarted || frontend->m_bFading)
        return;
    if (!frontend->m_sCurrentDialogID.empty() && frontend->m_sCurrentDialogID != "Main")
        return;
    if (Flag("Frontend\\bAutoActivateRelaxMode"))
    {
        frontend->SwitchDialog("Main");
        SetFlag(kRelaxModeOn, true);
        SetFlag("Frontend\\bAutoActivateRelaxMode", false);
        return;
    }
    if (Flag(kRelaxModeOn))
        return; // the other flags wait for the end of relax mode
    // Back from a level that cannot be played: the page says why the game came back.
    if (Flag("Frontend\\bAutoActivateLevelRefusedDialog"))
    {
        frontend->SwitchDialog("LevelRefused");
        SetFlag("Frontend\\bAutoActivateLevelRefusedDialog", false);
        return;
    }
    if (Flag("Frontend\\bAutoActivateVictoryDialog"))
    {
        frontend->SwitchDialog("Victory");
        SetFlag("Frontend\\bAutoActivateVictoryDialog", false);
        return;
    }
    if (Flag("Frontend\\bAutoActivateContinueDialog"))
    {
        if (Flag("Game\\Buildings\\bBuilding01Unlocked"))
            frontend->SwitchDialog("Continue");
        SetFlag("Frontend\\bAutoActivateContinueDialog", false);
        return;
    }
    if (Flag("Frontend\\bAutoActivateHighScoreDialog"))
    {
        frontend->SwitchDialog("HighScores");
        SetFlag("Frontend\\bAutoActivateHighScoreDialog", false);
    }
}

void CAIMainDialog::UpdateMenu()
{
    const bool player = !GetGameManager()->GetPlayerName().empty();
    for (const char* id : {"HighScore", "Options", "Help", "Quit", "Relax"})
        if (CFrontendManager::Instance()->HasControl(id))
            EnableControl(id, player);
    if (!CFrontendManager::Instance()->HasControl("Main\\WelcomeMessage"))
        return;
    EnableControl("Play", player);
    for (const char* id : {"Main\\WelcomeMessage", "Main\\NotYou", "ClickHere"})
        if (CFrontendManager::Instance()->HasControl(id))
            SetControlVisible(id, player);
    std::string name;
    CBroker::Instance()->GetStringSubParameter("Profile\\sPlayerName", name);
    SetControlText("Main\\WelcomeMessage",
                   FormatWelcome(CLocalisation::Instance()->TranslateString("WELCOME,\n%s !"), name));
}
