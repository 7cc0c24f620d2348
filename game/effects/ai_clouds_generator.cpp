#include "game/effects/ai_clouds_generator.h"

#include "app/game_global_options.h"
#include "core/xml.h"
#include "game/field/seconds_to_ticks.h"

namespace
{
const CNameAtom kThinOutFactor("fThinOutFactor");

bool DeviceHasNoVertexShaders()
{
    if (!enGlobalOptions::s_pInstance && !enGlobalOptions::s_Creator)
        return false; // no options in this program: nothing to thin out for
    const auto* options = dynamic_cast<const gaGlobalOptions*>(enGlobalOptions::Instance());
    return options && options->bNoVertexShaders;
}
} // namespace

CAICloudsGenerator::CAICloudsGenerator(const enXml* element) : CAIParticleGenerator(element)
{
    if (element)
        element->GetFloatValue(kThinOutFactor, m_fThinOutFactor);
    if (DeviceHasNoVertexShaders())
    {
        m_iDelay = TruncateToInt(static_cast<double>(static_cast<float>(m_iDelay) * m_fThinOutFactor));
        // A factor that rounds the delay down to nothing still spawns, once a tick.
        if (m_iDelay < 1)
            m_iDelay = 1;
    }
}
