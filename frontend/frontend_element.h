// The base of everything the frontend manager keeps by ID: dialogs and controls. The ID is the
// "sID" key of the behaviour's XML.
#pragma once

#include "entities/ai.h"

#include <string>

class enXml;

class CAIFrontendElement : public C_AI
{
  public:
    explicit CAIFrontendElement(const enXml* element);

    void Tick() override {}
    // Asks the element to become (true) or stop being (false) active; false refuses. A plain
    // element always refuses.
    virtual bool Activate(bool on);

    std::string m_sID;
};
