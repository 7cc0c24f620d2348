#include "game/dialogs/credits_dialog.h"

#include "entities/entity.h"
#include "entities/entity_manager.h"
#include "frontend/frontend_manager.h"
#include "frontend/scrolling_text_static.h"

CAIScrollingTextStatic* CAICreditsDialog::Roll()
{
    CFrontendManager* frontend = CFrontendManager::Instance();
    if (!frontend->HasControl("Credits\\Roll"))
        return nullptr;
    return dynamic_cast<CAIScrollingTextStatic*>(frontend->FindControl("Credits\\Roll"));
}

void CAICreditsDialog::ResetRoll(bool running)
{
    CAIScrollingTextStatic* roll = Roll();
    if (!roll)
        return;
    enEntityManager* manager = enEntityManager::s_pInstance;
    for (const CAIScrollingTextStatic::tLineEntity& line : roll->m_LineEntities)
        if (manager && manager->ContainsEntity(line.pEntity, line.iID))
            line.pEntity->Kill();
    roll->m_LineEntities.clear();
    roll->m_iLinesSpawned = running ? 0 : static_cast<int>(roll->m_Lines.size());
    roll->m_iTicksSinceSpawn = roll->m_iTicksPerLine; // the first line comes at once
}

bool CAICreditsDialog::Activate(bool on)
{
    ResetRoll(on);
    m_bRollHeld = !on;
    return CAIDialog::Activate(on);
}

void CAICreditsDialog::Tick()
{
    HandleEscape();
    CAIScrollingTextStatic* roll = Roll();
    if (!roll)
        return;
    if (!m_bActive)
    {
        // Made with the scene, the roll would start at once: it waits for the page.
        if (!m_bRollHeld)
        {
            ResetRoll(false);
            m_bRollHeld = true;
        }
        return;
    }
    // Round again as soon as the last line is out: the next first line follows it.
    if (roll->m_iLinesSpawned >= static_cast<int>(roll->m_Lines.size()))
        roll->m_iLinesSpawned = 0;
}
