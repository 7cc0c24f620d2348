#include "game/game_behaviours.h"

#include "entities/ai_boot.h"
#include "game/dialogs/game_over_dialog.h"
#include "game/dialogs/level_complete_dialog.h"
#include "game/dialogs/pause_dialog.h"
#include "game/dialogs/puzzle_complete_dialog.h"
#include "game/dialogs/victory_dialog.h"
#include "game/field/ai_game_logic.h"
#include "game/field/mouse.h"

void RegisterGameBehaviours()
{
    // The factory keeps the first creator of a name, so a second call changes nothing.
    g_AIBoot.Register("CAIGameLogic", &CreateAIOf<CAIGameLogic>);
    g_AIBoot.Register("CAIMouse", &CreateAIOf<CAIMouse>);
    g_AIBoot.Register("CAIPauseDialog", &CreateAIOf<CAIPauseDialog>);
    g_AIBoot.Register("CAIGameOverDialog", &CreateAIOf<CAIGameOverDialog>);
    g_AIBoot.Register("CAILevelCompleteDialog", &CreateAIOf<CAILevelCompleteDialog>);
    g_AIBoot.Register("CAIVictoryDialog", &CreateAIOf<CAIVictoryDialog>);
    g_AIBoot.Register("CAIPuzzleCompleteDialog", &CreateAIOf<CAIPuzzleCompleteDialog>);
}
