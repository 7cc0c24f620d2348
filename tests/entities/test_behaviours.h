// Behaviours that the entity tests register with the factory: a mover, a tick recorder, a
// killer, a message poster, a scene resetter, a behaviour that adds another to its owner, and a
// spawner.
#pragma once

#include "core/messages_broker.h"
#include "core/xml.h"
#include "entities/ai.h"
#include "entities/ai_boot.h"
#include "entities/entity.h"
#include "entities/scene_manager.h"
#include "platform/gfx/math.h"
#include "render/x_bounds.h"

#include <string>
#include <vector>

// What the behaviours did, in order: "<entity> tick".
inline std::vector<std::string> g_TestEvents;

// Moves its owner along x by fStep (default 1) per tick through the trajectory.
class CAITestMoveX : public C_AI
{
  public:
    explicit CAITestMoveX(const enXml* element)
    {
        if (element)
            element->GetFloatValue(CNameAtom("fStep"), m_fStep);
    }
    void Tick() override
    {
        m_fDistance += m_fStep;
        m_pOwner->m_mTrajectory =
            AffineMultiply(m_pOwner->m_mTrajectory, gfx::MatrixTranslation(m_fDistance, 0, 0));
    }
    float m_fStep = 1.0f, m_fDistance = 0.0f;
};

// Records each tick of its owner.
class CAITestRecord : public C_AI
{
  public:
    explicit CAITestRecord(const enXml*) {}
    void Tick() override { g_TestEvents.push_back(m_pOwner->m_sName + " tick"); }
};

// Kills its owner on its iTick-th tick (default 1).
class CAITestKill : public C_AI
{
  public:
    explicit CAITestKill(const enXml* element)
    {
        if (element)
            element->GetIntValue(CNameAtom("iTick"), m_iTick);
    }
    void Tick() override
    {
        if (++m_iTicks == m_iTick)
            m_pOwner->Kill();
    }
    int m_iTick = 1, m_iTicks = 0;
};

// Posts the messages of sMessages (separated by '|') on its first tick.
class CAITestPost : public C_AI
{
  public:
    explicit CAITestPost(const enXml* element)
    {
        if (element)
            element->GetStringValue(CNameAtom("sMessages"), m_sMessages);
    }
    void Tick() override
    {
        if (m_bDone)
            return;
        m_bDone = true;
        std::string::size_type start = 0;
        while (start <= m_sMessages.size())
        {
            const auto end = m_sMessages.find('|', start);
            CMessagesBroker::Instance()->Post(m_sMessages.substr(start, end - start));
            if (end == std::string::npos)
                break;
            start = end + 1;
        }
    }
    std::string m_sMessages;
    bool m_bDone = false;
};

// Resets the scene from inside the entity update and, with sScene, loads that scene right
// after; records that it is still running.
class CAITestReset : public C_AI
{
  public:
    explicit CAITestReset(const enXml* element)
    {
        if (element)
            element->GetStringValue(CNameAtom("sScene"), m_sScene);
    }
    void Tick() override
    {
        CSceneManager::Instance()->ResetScene();
        if (!m_sScene.empty())
            CSceneManager::Instance()->LoadScene(m_sScene);
        g_TestEvents.push_back(m_pOwner->m_sName + " reset asked");
    }
    std::string m_sScene;
};

// Adds a recorder to the front of its owner's prefix list and a mover to its suffix list on
// every tick, while those lists are running.
class CAITestAdd : public C_AI
{
  public:
    explicit CAITestAdd(const enXml*) {}
    void Tick() override
    {
        m_pOwner->AddPrefixAI(new CAITestRecord(nullptr));
        m_pOwner->AddSuffixAI(new CAITestRecord(nullptr));
    }
};

// Spawns the registered entity sName as a root on its first tick.
class CAITestSpawn : public C_AI
{
  public:
    explicit CAITestSpawn(const enXml* element)
    {
        if (element)
            element->GetStringValue(CNameAtom("sName"), m_sName);
    }
    void Tick() override
    {
        if (!m_bDone)
            m_pOwner->SpawnEntity(m_sName, g_mIdentity, false);
        m_bDone = true;
    }
    std::string m_sName;
    bool m_bDone = false;
};

inline void RegisterTestBehaviours()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    g_AIBoot.Register("CAITestMoveX", &CreateAIOf<CAITestMoveX>);
    g_AIBoot.Register("CAITestRecord", &CreateAIOf<CAITestRecord>);
    g_AIBoot.Register("CAITestKill", &CreateAIOf<CAITestKill>);
    g_AIBoot.Register("CAITestPost", &CreateAIOf<CAITestPost>);
    g_AIBoot.Register("CAITestReset", &CreateAIOf<CAITestReset>);
    g_AIBoot.Register("CAITestAdd", &CreateAIOf<CAITestAdd>);
    g_AIBoot.Register("CAITestSpawn", &CreateAIOf<CAITestSpawn>);
}

// An <AI Name="class">keys</AI> element.
inline std::string AI(const std::string& className, const std::string& keys = "")
{
    return "<AI Name=\"" + className + "\">" + keys + "</AI>";
}
// An AIList of prefix behaviours with an optional physics element.
inline std::string AIList(const std::string& prefix, const std::string& physics = "")
{
    return "<AIList><PrefixAIList>" + prefix + "</PrefixAIList>" +
           (physics.empty() ? "" : "<AIPhysics Name=\"" + physics + "\"/>") + "</AIList>";
}
