// A harness for the tests of single behaviours: one entity made from a document whose prefix
// list holds the behaviour under test, optionally with a model (a custom mesh) or as a text
// label, over the entity test harness.
#pragma once

#include "render/model.h"
#include "tests/entities/entity_fixture.h"
#include "tests/entities/test_behaviours.h"

#include <string>

class BehaviourTest : public EntityTest
{
  protected:
    BehaviourTest() { RegisterTestBehaviours(); }

    // "Models/Plain.xml": a model with a custom mesh.
    void PlainModel(const std::string& keys = "")
    {
        Document("Models/Plain.xml",
                 "<Model Name=\"Plain\">" + Key("bUseCustomMesh", "true") + keys + "</Model>");
    }
    // An entity named `name` with the model of PlainModel and `ais` as its prefix list; `extra`
    // goes into the AIList after the lists (a physics or lifetime element).
    CEntity* ModelEntity(const std::string& ais, const std::string& extra = "", const std::string& name = "E",
                         const std::string& body = "")
    {
        PlainModel();
        return Manager()->CreateEntityFromFile(EntityFile(name + ".xml", name,
                                                          "<Model FileName=\"Plain.xml\"/>" + body +
                                                              "<AIList><PrefixAIList>" + ais +
                                                              "</PrefixAIList>" + extra + "</AIList>"));
    }
    // A text-label entity (no usable font: nothing is drawn) with `ais` as its prefix list.
    CEntity* LabelEntity(const std::string& ais, const std::string& name = "L")
    {
        return Manager()->CreateEntityFromFile(EntityFile(
            name + ".xml", name,
            Key("bTextLabel", "true") + "<AIList><PrefixAIList>" + ais + "</PrefixAIList></AIList>"));
    }
};
