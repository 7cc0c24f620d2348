#include "media/media_behaviours.h"

#include "entities/ai_boot.h"
#include "media/ai_play_sound.h"
#include "media/ai_play_swf_file.h"
#include "media/ai_play_video_file.h"
#include "media/ai_video2_texture.h"
#include "media/ai_video2_texture_ds.h"

void RegisterMediaBehaviours()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    g_AIBoot.Register("CAIPlaySound", &CreateAIOf<CAIPlaySound>);
    g_AIBoot.Register("CAIPlayVideoFile", &CreateAIOf<CAIPlayVideoFile>);
    g_AIBoot.Register("CAIPlaySWFFile", &CreateAIOf<CAIPlaySWFFile>);
    g_AIBoot.Register("CAIVideo2Texture", &CreateAIOf<CAIVideo2Texture>);
    g_AIBoot.Register("CAIVideo2TextureDS", &CreateAIOf<CAIVideo2TextureDS>);
}
