// Keeps the owner's label text equal to a string in the broker, so game code changes the text
// by writing the key. By default it idles while the owner is not effectively visible.
#pragma once

#include "entities/ai.h"

#include <string>

class enXml;

class CAIShowBrokerText : public C_AI
{
  public:
    explicit CAIShowBrokerText(const enXml* element);
    void Tick() override;

    std::string m_sBrokerPath;
    bool m_bIdleInvisible = true;
};
