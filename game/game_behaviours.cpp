#include "game/game_behaviours.h"

#include "entities/ai_boot.h"
#include "game/effects/ai_clouds_generator.h"
#include "game/effects/ai_energy_line.h"
#include "game/effects/ai_flying_card_physics.h"
#include "game/effects/ai_rain_life_time.h"
#include "game/effects/ai_relax_mover_physics.h"
#include "game/effects/ai_roulette.h"
#include "game/effects/ai_sky_effect.h"
#include "game/effects/ai_sparks_generator.h"
#include "game/effects/ai_stars_generator.h"
#include "game/dialogs/game_over_dialog.h"
#include "game/dialogs/level_complete_dialog.h"
#include "game/dialogs/pause_dialog.h"
#include "game/dialogs/puzzle_complete_dialog.h"
#include "game/dialogs/victory_dialog.h"
#include "game/field/ai_game_logic.h"
#include "game/field/mouse.h"
#include "game/hud/bonus_cell.h"
#include "game/hud/cards_panel.h"
#include "game/hud/combometer3.h"
#include "game/hud/hud_dialog.h"
#include "game/hud/move_hud_panel.h"
#include "game/hud/prize_panel.h"
#include "game/hud/progress_level.h"
#include "game/hud/timer.h"

void RegisterGameBehaviours()
{
    // The factory keeps the first creator of a name, so a second call changes nothing.
    g_AIBoot.Register("CAIGameLogic", &CreateAIOf<CAIGameLogic>);
    g_AIBoot.Register("CAIMouse", &CreateAIOf<CAIMouse>);
    g_AIBoot.Register("CAIHUDDialog", &CreateAIOf<CAIHUDDialog>);
    g_AIBoot.Register("CAIMoveHudPanel", &CreateAIOf<CAIMoveHudPanel>);
    g_AIBoot.Register("CAIPrizePanel", &CreateAIOf<CAIPrizePanel>);
    g_AIBoot.Register("CAIProgressLevel", &CreateAIOf<CAIProgressLevel>);
    g_AIBoot.Register("CAITimer", &CreateAIOf<CAITimer>);
    g_AIBoot.Register("CAICombometer3", &CreateAIOf<CAICombometer3>);
    g_AIBoot.Register("CAIBonusCell", &CreateAIOf<CAIBonusCell>);
    g_AIBoot.Register("CAICardsPanel", &CreateAIOf<CAICardsPanel>);
    g_AIBoot.Register("CAIRoulette", &CreateAIOf<CAIRoulette>);
    g_AIBoot.Register("CAIRainLifeTime", &CreateAIOf<CAIRainLifeTime>);
    g_AIBoot.Register("CAIFlyingCardPhysics", &CreateAIOf<CAIFlyingCardPhysics>);
    g_AIBoot.Register("CAIRelaxMoverPhysics", &CreateAIOf<CAIRelaxMoverPhysics>);
    g_AIBoot.Register("CAISparksGenerator", &CreateAIOf<CAISparksGenerator>);
    g_AIBoot.Register("CAIStarsGenerator", &CreateAIOf<CAIStarsGenerator>);
    g_AIBoot.Register("CAICloudsGenerator", &CreateAIOf<CAICloudsGenerator>);
    g_AIBoot.Register("CAIEnergyLine", &CreateAIOf<CAIEnergyLine>);
    g_AIBoot.Register("CAISkyEffect", &CreateAIOf<CAISkyEffect>);
    g_AIBoot.Register("CAIPauseDialog", &CreateAIOf<CAIPauseDialog>);
    g_AIBoot.Register("CAIGameOverDialog", &CreateAIOf<CAIGameOverDialog>);
    g_AIBoot.Register("CAILevelCompleteDialog", &CreateAIOf<CAILevelCompleteDialog>);
    g_AIBoot.Register("CAIVictoryDialog", &CreateAIOf<CAIVictoryDialog>);
    g_AIBoot.Register("CAIPuzzleCompleteDialog", &CreateAIOf<CAIPuzzleCompleteDialog>);
}
