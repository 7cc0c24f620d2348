// The field's part of a saved game (whether the level had reached its picture puzzle, or stands
// won before it, and the progress of the five HUD bonuses), the start of the picture puzzle, and
// the snapshot of the HUD's broker values taken when a level starts again.
#include "core/broker.h"
#include "core/xml.h"
#include "entities/entity.h"
#include "entities/entity_manager.h"
#include "game/field/ai_game_logic.h"
#include "media/music_manager.h"

#include <string>

namespace
{

std::string ProgressName(int i)
{
    return "iBonus" + std::to_string(i) + "Progresses";
}

// Replaces the children of the broker node `path` by copies of those of `saved`.
void RestoreNode(const enXml& saved, const char* path)
{
    enXml* node = CBroker::Instance()->GetNode(path, true);
    while (enXml* child = node->m_pFirstChild)
        delete child; // leaves the list as it goes
    for (const enXml* child = saved.m_pFirstChild; child; child = child->m_pNextSibling)
        node->AppendChild(child->Clone());
}

} // namespace

void CAIGameLogic::SaveState(enXml* element) const
{
    if (!element)
        return;
    // A won level with no puzzle after it is saved as the next level's start (the game manager
    // stores that level), not as a level that stands complete.
    const tUnfinishedWin win = UnfinishedWin();
    element->SetBoolValue("bPuzzleActive",
                          m_iPuzzleEntityID != -1 || (m_bLevelComplete && (!win.bWon || win.bPuzzleNext)));
    for (int i = 0; i < kHudBonuses; ++i)
        element->SetIntValue(ProgressName(i), static_cast<int>(m_BonusProgress[i]));
}

bool CAIGameLogic::LoadState(const enXml* element)
{
    m_bResumePuzzle = false;
    if (element)
    {
        element->GetBoolValue("bPuzzleActive", m_bResumePuzzle);
        for (int i = 0; i < kHudBonuses; ++i)
        {
            int progress = 0;
            if (element->GetIntValue(ProgressName(i), progress))
                m_BonusProgress[i] = static_cast<float>(progress);
        }
    }
    m_bLevelComplete = m_bResumePuzzle;
    return true;
}

bool CAIGameLogic::StartPuzzle(const std::string& entityName)
{
    CEntity* puzzle = enEntityManager::Instance()->CreateEntityByName(entityName);
    if (!puzzle)
        return false;
    m_iPuzzleEntityID = puzzle->m_iID;
    if (g_pMusicManager)
        g_pMusicManager->StartMusic(m_sPuzzleMusic, CMusicManager::SM_CrossFade);
    m_sLevelMusic.clear(); // the next level starts its music again
    return true;
}

void CAIGameLogic::SnapshotHUDState()
{
    m_pHudState = std::make_unique<enXml>("HUDState");
    CBroker* broker = CBroker::Instance();
    if (const enXml* score = broker->FindNode("Game\\Score"))
        m_pHudState->AppendChild(score->Clone());
    if (const enXml* bonus = broker->FindNode("Bonus"))
        m_pHudState->AppendChild(bonus->Clone());
}

void CAIGameLogic::RestoreHUDState()
{
    if (!m_pHudState)
        return;
    if (const enXml* score = m_pHudState->FindChild("Score"))
        RestoreNode(*score, "Game\\Score");
    if (const enXml* bonus = m_pHudState->FindChild("Bonus"))
        RestoreNode(*bonus, "Bonus");
}
