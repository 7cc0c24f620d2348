// The harness of the effect behaviours' tests, on the HUD bonus harness (an emptied started
// field, tiles and locked balls put on it, entities found by name, the sounds played): plain
// fixture entities for drops, splashes, sparks and stars, an entity carrying the behaviour
// under test (with a custom-mesh model, no physics unless one is asked for) and the lookup of
// its behaviour.
#pragma once

#include "entities/ai.h"
#include "entities/entity.h"
#include "tests/game/field_hud_bonus_fixture.h"

#include <string>

class EffectsTest : public FieldHudBonusTest
{
  public:
    EffectsTest()
    {
        RegisterPlainEntities({"Rain Drop", "Drop Splash", "Spark A", "Spark B", "Star A", "Star B"});
    }

    // An entity named `name` with the custom-mesh model, `ais` as its prefix list and `physics`
    // (a whole AIPhysics element, or none for no physics at all). Each comes from a document of
    // its own, as the XML cache keeps a document by its path.
    CEntity* Carrier(const std::string& ais, const std::string& physics = "<AIPhysics Name=\"CAINoPhysics\"/>",
                     const std::string& name = "Effect", const std::string& body = "")
    {
        return Manager()->CreateEntityFromFile(EntityFile(UniqueFile(name), name,
                                                          "<Model FileName=\"Plain.xml\"/>" + body +
                                                              "<AIList><PrefixAIList>" + ais + "</PrefixAIList>" +
                                                              physics + "</AIList>"));
    }
    std::string UniqueFile(const std::string& name) { return name + std::to_string(++documents) + ".xml"; }
    int documents = 0;

    // A physics element of class `name` with its keys.
    static std::string Physics(const std::string& name, const std::string& keys)
    {
        return "<AIPhysics Name=\"" + name + "\">" + keys + "</AIPhysics>";
    }
    // The first behaviour of class T on the entity: a prefix one, else its physics.
    template <class T> static T* Find(CEntity* entity)
    {
        if (!entity)
            return nullptr;
        for (C_AI* ai : entity->m_PrefixAIs)
            if (auto* found = dynamic_cast<T*>(ai))
                return found;
        return dynamic_cast<T*>(entity->m_pPhysicsAI);
    }
    static plat::Vec3 Position(const CEntity* entity)
    {
        return {entity->m_mLocal.m[3][0], entity->m_mLocal.m[3][1], entity->m_mLocal.m[3][2]};
    }
    // Whether the log holds `text`.
    bool Logged(const std::string& text) const { return log.Text().find(text) != std::string::npos; }
};
