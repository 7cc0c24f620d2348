#include "game/game_behaviours.h"

#include "entities/ai_boot.h"
#include "game/dialogs/credits_dialog.h"
#include "game/dialogs/help_dialog.h"
#include "game/dialogs/high_scores_dialog.h"
#include "game/dialogs/main_dialog.h"
#include "game/dialogs/new_game_dialog.h"
#include "game/dialogs/options_dialog.h"
#include "game/dialogs/profiles_dialog.h"
#include "game/dialogs/start_game_dialog.h"
#include "game/field/ai_game_logic.h"
#include "game/field/mouse.h"

void RegisterGameBehaviours()
{
    // The factory keeps the first creator of a name, so a second call changes nothing.
    g_AIBoot.Register("CAIGameLogic", &CreateAIOf<CAIGameLogic>);
    g_AIBoot.Register("CAIMouse", &CreateAIOf<CAIMouse>);
    g_AIBoot.Register("CAIMainDialog", &CreateAIOf<CAIMainDialog>);
    g_AIBoot.Register("CAIStartGameDialog", &CreateAIOf<CAIStartGameDialog>);
    g_AIBoot.Register("CAIProfilesDialog", &CreateAIOf<CAIProfilesDialog>);
    g_AIBoot.Register("CAINewGameDialog", &CreateAIOf<CAINewGameDialog>);
    g_AIBoot.Register("CAIOptionsDialog", &CreateAIOf<CAIOptionsDialog>);
    g_AIBoot.Register("CAIHelpDialog", &CreateAIOf<CAIHelpDialog>);
    g_AIBoot.Register("CAICreditsDialog", &CreateAIOf<CAICreditsDialog>);
    g_AIBoot.Register("CAIHighScoresDialog", &CreateAIOf<CAIHighScoresDialog>);
}
