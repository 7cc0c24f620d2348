#include "frontend/intro_dialog.h"

#include "core/file_functions.h"
#include "core/messages_broker.h"
#include "core/xml.h"
#include "entities/entity.h"
#include "entities/entity_manager.h"

CAIIntroDialog::CAIIntroDialog(const enXml* element) : CAIDialog(element)
{
    if (!element)
        return;
    const CNameAtom screen("sScreen");
    for (const enXml* child = element->GetFirstChild(); child; child = child->GetNextSibling())
    {
        if (!child->m_Name.Matches(screen))
            continue;
        std::string value;
        child->GetOwnStringValue(value);
        m_Screens.push_back(ResolveRelativePath(value, element->GetFileName()));
    }
    m_Timing.Read(element);
    element->GetStringValue(CNameAtom("sSceneToStart"), m_sSceneToStart);
}

void FinishIntro(CAIDialog* intro, const std::string& sceneToStart)
{
    CMessagesBroker* messages = CMessagesBroker::Instance();
    messages->PostParsed(CMessagesBroker::tMessage(MT_ResetScene, ""));
    messages->PostParsed(CMessagesBroker::tMessage(MT_LoadScene, sceneToStart));
    if (intro->m_pOwner)
        intro->m_pOwner->Kill();
}

void CAIIntroDialog::NextScreen()
{
    m_pScreenEntity = nullptr;
    m_iScreenEntityID = -1;
    ++m_iScreenIndex;
}

void CAIIntroDialog::Tick()
{
    HandleEscape();
    ++m_iScreenTicks;
    enEntityManager* manager = enEntityManager::Instance();
    if (!m_pScreenEntity)
    {
        for (; m_iScreenIndex < static_cast<int>(m_Screens.size()); ++m_iScreenIndex)
            if ((m_pScreenEntity = manager->CreateEntityFromFile(m_Screens[m_iScreenIndex])))
                break;
        if (!m_pScreenEntity)
        {
            FinishIntro(this, m_sSceneToStart);
            return;
        }
        m_iScreenEntityID = m_pScreenEntity->m_iID;
        m_pScreenEntity->SetAlpha(0, true);
        m_pScreenEntity->m_bVisible = true;
        m_pScreenEntity->UpdateVisibility();
        m_iScreenTicks = 0;
    }
    if (!manager->ContainsEntityID(m_iScreenEntityID))
    {
        NextScreen(); // the screen went away by itself (a video that ended)
        return;
    }
    const int level = m_Timing.Level(m_iScreenTicks, false);
    if (level < 0)
    {
        delete m_pScreenEntity; // at once: the next screen must not share a frame with it
        NextScreen();
        return;
    }
    m_pScreenEntity->SetAlpha(level, true);
    if (IntroKeyPressed())
        m_iScreenTicks = m_Timing.Skip(m_iScreenTicks, IntroVideoPlaying());
}
