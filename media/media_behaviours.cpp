#include "media/media_behaviours.h"

#include "entities/ai_boot.h"
#include "media/ai_play_sound.h"

void RegisterMediaBehaviours()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    g_AIBoot.Register("CAIPlaySound", &CreateAIOf<CAIPlaySound>);
}
