#include "game/progress/baloon_help.h"

#include "core/xml.h"
#include "entities/entity.h"
#include "entities/entity_manager.h"
#include "entities/screen_fit.h"

#include <string>

CBaloonHelpEntry CBaloonHelp::s_Entries[kCount] = {
    {"BaloonHelp BallsMove"},
    {"BaloonHelp TilesDestroy"},
    {"BaloonHelp Combometer"},
    {"BaloonHelp CollectCards"},
    {"BaloonHelp Timer"},
    {"BaloonHelp BombBall"}, // three helps share the bomb-ball balloon, each shown once
    {"BaloonHelp BombBall"},
    {"BaloonHelp BombBall"},
    {"BaloonHelp CounterBall"},
    {"BaloonHelp LockedBall"},
    {"BaloonHelp BonusCollectedStep1"},
    {"BaloonHelp BonusCollectedSteps23"}, // two helps share this one
    {"BaloonHelp BonusCollectedSteps23"},
    {"BaloonHelp PuzzleCollect"},
};

namespace
{

void Forget(CBaloonHelpEntry& entry)
{
    entry.m_bShown = false;
    entry.m_pEntity = nullptr;
    entry.m_iEntityID = -1;
}

std::string DoneKey(int index)
{
    return "bHelp" + std::to_string(index) + "Done";
}

bool Alive(std::int32_t id)
{
    enEntityManager* manager = enEntityManager::s_pInstance;
    return id != -1 && manager && manager->ContainsEntityID(id);
}

} // namespace

void CBaloonHelp::Refresh()
{
    for (CBaloonHelpEntry& entry : s_Entries)
    {
        if (!entry.m_bShown || entry.m_bDone)
            continue;
        entry.m_bShown = Alive(entry.m_iEntityID);
        if (!entry.m_bShown)
            entry.m_bDone = true; // the pointer stays until the entry is reset or hidden
    }
}

CEntity* CBaloonHelp::Show(int index)
{
    if (!Valid(index))
        return nullptr;
    CBaloonHelpEntry& entry = s_Entries[index];
    Refresh();
    if (entry.m_bShown)
        return nullptr;
    Refresh();
    if (entry.m_bDone)
        return nullptr;
    CEntity* entity = enEntityManager::Instance()->CreateEntityByName(entry.m_pszEntityName);
    screen::KeepOnScreen(entity); // where its document puts it, whole; callers may place it anew
    entry.m_pEntity = entity;
    entry.m_iEntityID = entity ? entity->m_iID : -1;
    entry.m_bShown = true; // a balloon that could not be made is marked done at the next query
    return entity;
}

bool CBaloonHelp::IsDone(int index)
{
    Refresh();
    return Valid(index) && s_Entries[index].m_bDone;
}

bool CBaloonHelp::IsShown(int index)
{
    Refresh();
    return Valid(index) && s_Entries[index].m_bShown;
}

bool CBaloonHelp::IsAnyShown()
{
    return GetShownIndex() != -1;
}

int CBaloonHelp::GetShownIndex()
{
    Refresh();
    for (int i = 0; i < kCount; ++i)
        if (s_Entries[i].m_bShown)
            return i;
    return -1;
}

CEntity* CBaloonHelp::GetEntity(int index)
{
    Refresh();
    if (!Valid(index))
        return nullptr;
    // Looked up by its serial ID, so a balloon that has died is never handed out.
    const CBaloonHelpEntry& entry = s_Entries[index];
    if (entry.m_iEntityID == -1 || !enEntityManager::s_pInstance)
        return nullptr;
    return enEntityManager::s_pInstance->GetEntityByID(entry.m_iEntityID);
}

void CBaloonHelp::HideAll()
{
    Refresh();
    for (CBaloonHelpEntry& entry : s_Entries)
    {
        if (!entry.m_bShown || entry.m_bDone)
            continue;
        if (enEntityManager::s_pInstance)
            if (CEntity* entity = enEntityManager::s_pInstance->GetEntityByID(entry.m_iEntityID))
                entity->Kill();
        entry.m_bDone = true;
        Forget(entry);
    }
}

void CBaloonHelp::MarkDone(int index)
{
    if (!Valid(index))
        return;
    s_Entries[index].m_bDone = true;
    Forget(s_Entries[index]);
}

void CBaloonHelp::ResetAll()
{
    for (CBaloonHelpEntry& entry : s_Entries)
    {
        if (enEntityManager::s_pInstance && entry.m_iEntityID != -1)
            delete enEntityManager::s_pInstance->GetEntityByID(entry.m_iEntityID); // at once
        entry.m_bDone = false;
        Forget(entry);
    }
}

void CBaloonHelp::Save(enXml* node)
{
    Refresh();
    if (!node)
        return;
    for (int i = 0; i < kCount; ++i)
        node->SetBoolValue(DoneKey(i), s_Entries[i].m_bDone);
}

void CBaloonHelp::Load(const enXml* node)
{
    ResetAll();
    if (!node)
        return;
    for (int i = 0; i < kCount; ++i)
        node->GetBoolValue(DoneKey(i), s_Entries[i].m_bDone);
}
