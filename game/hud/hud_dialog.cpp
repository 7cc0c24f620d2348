#include "game/hud/hud_dialog.h"

#include "core/broker.h"
#include "core/localisation.h"
#include "entities/entity.h"
#include "entities/entity_manager.h"
#include "frontend/frontend_manager.h"
#include "game/field/level_manager.h"
#include "game/progress/game_game_manager.h"

#include <string>

namespace
{

constexpr int kCloudCheckPeriod = 30;

int BrokerInt(const char* key)
{
    int value = 0;
    CBroker::Instance()->GetIntSubParameter(key, value);
    return value;
}

std::string Translated(const char* key)
{
    return CLocalisation::Instance()->TranslateString(key);
}

} // namespace

CAIHUDDialog::CAIHUDDialog(const enXml* element) : CAIDialog(element) {}

// The cloud generator is a child of the owner entity and goes with it.
CAIHUDDialog::~CAIHUDDialog() = default;

void CAIHUDDialog::Tick()
{
    CAIDialog::Tick();
    UpdateTexts();
    UpdateClouds();
}

std::string CAIHUDDialog::FormatCount(const std::string& format, int value)
{
    std::string out;
    out.reserve(format.size() + 8);
    bool substituted = false;
    for (std::size_t i = 0; i < format.size(); ++i)
    {
        const char c = format[i];
        const char next = i + 1 < format.size() ? format[i + 1] : '\0';
        if (c == '%' && next == '%')
        {
            out += '%';
            ++i;
        }
        else if (c == '%' && (next == 'i' || next == 'd') && !substituted)
        {
            out += std::to_string(value);
            substituted = true;
            ++i;
        }
        else
            out += c;
    }
    return out;
}

void CAIHUDDialog::UpdateTexts()
{
    SetControlText("HUD\\Level", FormatCount(Translated("Level %i"), GetGameManager()->GetLevelNumber()));
    SetControlText("HUD\\Lives", FormatCount(Translated("Lives %i"), BrokerInt("Game\\iLives")));
    SetControlText("HUD\\Score", FormatCount(Translated("Score: %i"), BrokerInt("Game\\Score\\iScore")));
}

void CAIHUDDialog::UpdateClouds()
{
    enEntityManager* manager = enEntityManager::Instance();
    if (m_iCloudsEntityID != -1 && ++s_iCloudCheckCounter % kCloudCheckPeriod == 0 &&
        !manager->ContainsEntityID(m_iCloudsEntityID))
    {
        m_iCloudsBackground = -1;
        m_iCloudsEntityID = -1;
    }

    bool worldMap = false;
    CBroker::Instance()->GetBoolSubParameter("ZAxis\\bZAxisActive", worldMap);
    if (worldMap)
    {
        if (m_iCloudsBackground == -1)
            return;
        if (CEntity* held = manager->GetEntityByID(m_iCloudsEntityID))
            held->Kill();
        m_iCloudsBackground = -1;
        m_iCloudsEntityID = -1;
        return;
    }

    const int background = CLevelManager::Instance()->m_Level.m_iBackGround;
    if (background == m_iCloudsBackground)
        return;
    if (CEntity* held = manager->GetEntityByID(m_iCloudsEntityID))
        held->Kill();
    m_iCloudsBackground = -1;
    m_iCloudsEntityID = -1;
    CEntity* clouds = manager->CreateEntityByName("Clouds Generator " + std::to_string(background));
    if (!clouds)
        return; // the entity manager has logged it; the next tick tries again
    if (CEntity* parent = clouds->GetParent())
        parent->RemoveChild(clouds);
    if (m_pOwner)
        m_pOwner->AppendChild(clouds);
    m_iCloudsBackground = background;
    m_iCloudsEntityID = clouds->m_iID;
}
