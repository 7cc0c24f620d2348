#include "game/game_behaviours.h"

#include "entities/ai_boot.h"
#include "game/field/ai_game_logic.h"
#include "game/field/mouse.h"

void RegisterGameBehaviours()
{
    // The factory keeps the first creator of a name, so a second call changes nothing.
    g_AIBoot.Register("CAIGameLogic", &CreateAIOf<CAIGameLogic>);
    g_AIBoot.Register("CAIMouse", &CreateAIOf<CAIMouse>);
}
