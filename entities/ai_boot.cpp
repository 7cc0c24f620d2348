
#include "core/debug_log.h"
#include "core/xml.h"
#include "entities/ai.h"
#include "entities/ai_animate_texture_coordinates.h"
#include "entities/ai_bill_board.h"
#include "entities/ai_blink_alpha.h"
#include "entities/ai_boot.h"
#include "entities/ai_default_life_time.h"
#include "entities/ai_default_physics.h"
#include "entities/ai_fade_by_alpha.h"
#include "entities/ai_hud_monitor_value_range.h"
#include "entities/ai_identity_matrix.h"
#include "entities/ai_move_by_circle.h"
#include "entities/ai_move_by_vector.h"
#include "entities/ai_move_sin_x.h"
#include "entities/ai_move_with_parent.h"
#include "entities/ai_move_y.h"
#include "entities/ai_move_z.h"
#include "entities/ai_no_physics.h"
#include "entities/ai_oscillate_scale.h"
#include "entities/ai_particle_generator.h"
#include "entities/ai_position.h"
#include "entities/ai_random_move_rotate.h"
#include "entities/ai_rotate_around_axis.h"
#include "entities/ai_rotate_x.h"
#include "entities/ai_rotate_y.h"
#include "entities/ai_rotate_z.h"
#include "entities/ai_scale.h"
#include "entities/ai_scale_by_spline.h"
#include "entities/ai_scale_with_parent.h"
#include "entities/ai_set_texture_matrix_trs.h"
#include "entities/ai_show_broker_text.h"
#include "entities/ai_show_on_bool.h"
#include "entities/ai_show_on_int_equals.h"
#include "entities/ai_single_loop_animation_life_time.h"
#include "entities/ai_single_tick_life_time.h"
#include "entities/ai_spawn_dynamic_light.h"
#include "entities/ai_text_messages_static.h"
#include "entities/ai_texture_move.h"
#include "entities/ai_volume_ping_pong.h"
#include "entities/entity.h"

#include <algorithm>
#include <new>
#include <string>

CAIBoot g_AIBoot;

C_AI* CAIBoot::CreateAI(const enXml* element, CEntity* owner)
{
    if (!m_bEngineRegistered)
        RegisterAll();
    return CreateFromXml(element, owner);
}

void CAIBoot::RegisterAll()
{
    if (m_bEngineRegistered)
        return;
    m_bEngineRegistered = true;
    // Movement, rotation and scaling.
    Register("CAIIdentityMatrix", &CreateAIOf<CAIIdentityMatrix>);
    Register("CAIMoveY", &CreateAIOf<CAIMoveY>);
    Register("CAIMoveZ", &CreateAIOf<CAIMoveZ>);
    Register("CAIMoveByVector", &CreateAIOf<CAIMoveByVector>);
    Register("CAIMoveSinX", &CreateAIOf<CAIMoveSinX>);
    Register("CAIMoveWithParent", &CreateAIOf<CAIMoveWithParent>);
    Register("CAIRandomMoveRotate", &CreateAIOf<CAIRandomMoveRotate>);
    Register("CAIRotateX", &CreateAIOf<CAIRotateX>);
    Register("CAIRotateY", &CreateAIOf<CAIRotateY>);
    Register("CAIRotateZ", &CreateAIOf<CAIRotateZ>);
    Register("CAIRotateAroundAxis", &CreateAIOf<CAIRotateAroundAxis>);
    Register("CAIScale", &CreateAIOf<CAIScale>);
    Register("CAIScaleWithParent", &CreateAIOf<CAIScaleWithParent>);
    Register("CAIOscillateScale", &CreateAIOf<CAIOscillateScale>);
    Register("CAIScaleBySpline", &CreateAIOf<CAIScaleBySpline>);
    Register("CAIVolumePingPong", &CreateAIOf<CAIVolumePingPong>);
    Register("CAIBillBoard", &CreateAIOf<CAIBillBoard>);
    Register("CAIPosition", &CreateAIOf<CAIPosition>);
    Register("CAINoPhysics", &CreateAIOf<CAINoPhysics>);
    Register("CAIDefaultPhysics", &CreateAIOf<CAIDefaultPhysics>);
    Register("CAIShowBrokerText", &CreateAIOf<CAIShowBrokerText>);
    Register("CAITextureMove", &CreateAIOf<CAITextureMove>);
    Register("CAIAnimateTextureCoordinates", &CreateAIOf<CAIAnimateTextureCoordinates>);
    Register("CAISetTextureMatrixTRS", &CreateAIOf<CAISetTextureMatrixTRS>);
    Register("CAIDefaultLifeTime", &CreateAIOf<CAIDefaultLifeTime>);
    Register("CAISingleLoopAnimationLifeTime", &CreateAIOf<CAISingleLoopAnimationLifeTime>);
    Register("CAISingleTickLifeTime", &CreateAIOf<CAISingleTickLifeTime>);
    Register("CAISpawnDynamicLight", &CreateAIOf<CAISpawnDynamicLight>);
    Register("CAIBlinkAlpha", &CreateAIOf<CAIBlinkAlpha>);
    Register("CAIFadeByAlpha", &CreateAIOf<CAIFadeByAlpha>);
    Register("CAIShowOnIntEquals", &CreateAIOf<CAIShowOnIntEquals>);
    Register("CAIShowOnBool", &CreateAIOf<CAIShowOnBool>);
    Register("CAIHUDMonitorValueRange", &CreateAIOf<CAIHUDMonitorValueRange>);
    Register("CAITextMessagesStatic", &CreateAIOf<CAITextMessagesStatic>);
    // Circling and particles.
    Register("CAIMoveByCircle", &CreateAIOf<CAIMoveByCircle>);
    Register("CAIParticleGenerator", &CreateAIOf<CAIParticleGenerator>);
}

void CAIBoot::Register(const char* name, CreatorFunc creator)
{
    const CNameAtom atom(name);
    const std::uint32_t hash = atom.GetEntry()->m_Hash;
    const auto range = m_Creators.equal_range(hash);
    for (auto it = range.first; it != range.second; ++it)
        if (it->second.first == atom)
            return; // the first creator stays, and the table does not grow
    m_Creators.emplace(hash, std::make_pair(atom, creator));
}

std::vector<std::string> CAIBoot::Names() const
{
    std::vector<std::string> names;
    names.reserve(m_Creators.size());
    for (const auto& [hash, entry] : m_Creators)
        names.emplace_back(entry.first.GetText());
    std::sort(names.begin(), names.end());
    return names;
}

C_AI* CAIBoot::CreateFromXml(const enXml* element, CEntity* owner)
{
    if (!element)
        return nullptr;
    std::string className;
    if (!element->GetStringAttribute(g_NameAtomName, className) || className.empty())
    {
        CDebugLog::Instance()->Print(1, "CAIBoot::Failed to obtain AI name from xml: \"%s\".",
                                     element->GetFileName().c_str());
        return nullptr;
    }

    const CNameAtom name(className);
    C_AI* ai = nullptr;
    const auto range = m_Creators.equal_range(name.GetEntry()->m_Hash);
    for (auto it = range.first; it != range.second; ++it)
        if (it->second.first == name)
        {
            try
            {
                ai = it->second.second(element);
            }
            catch (const std::bad_alloc&)
            {
                ai = nullptr;
            }
            break;
        }

    if (ai)
    {
        ai->m_pOwner = owner;
        return ai;
    }
    if (owner)
        CDebugLog::Instance()->PrintAlways(
            "Failed to create AI by name: \"%s\" -- unregistered class name (for the entity \"%s\"). (%s)",
            className.c_str(), owner->m_sName.c_str(), element->GetFileName().c_str());
    else
        CDebugLog::Instance()->PrintAlways(
            "Failed to create AI by name: \"%s\" -- unregistered class name. (%s)", className.c_str(),
            element->GetFileName().c_str());
    return nullptr;
}
