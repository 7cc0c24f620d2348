// The behaviour a scene (the start-up scene) carries to turn the frontend on: on its first tick
// it starts the frontend with sStartDialogID (empty: the first registered dialog), posts its
// message list in order and, with bDieOnFinish, kills its owner. It never runs again.
#pragma once

#include "core/messages_broker.h"
#include "entities/ai.h"

#include <string>
#include <vector>

class enXml;

class CAIFrontendStarter : public C_AI
{
  public:
    explicit CAIFrontendStarter(const enXml* element);
    ~CAIFrontendStarter() override = default;

    void Tick() override;

    bool m_bDone = false;
    bool m_bDieOnFinish = false;
    std::vector<CMessagesBroker::tMessage> m_Messages;
    std::string m_sStartDialogID;
};
