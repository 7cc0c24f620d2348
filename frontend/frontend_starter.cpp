#include "frontend/frontend_starter.h"

#include "core/xml.h"
#include "entities/entity.h"
#include "frontend/frontend_manager.h"

CAIFrontendStarter::CAIFrontendStarter(const enXml* element)
{
    if (!element)
        return;
    element->GetBoolValue(CNameAtom("bDieOnFinish"), m_bDieOnFinish);
    CMessagesBroker::ReadMessageList(element, CNameAtom("sMessage"), m_Messages);
    element->GetStringValue(CNameAtom("sStartDialogID"), m_sStartDialogID);
}

void CAIFrontendStarter::Tick()
{
    if (m_bDone)
        return;
    CFrontendManager::Instance()->Start(m_sStartDialogID);
    CMessagesBroker::Instance()->PostList(m_Messages);
    m_bDone = true;
    if (m_bDieOnFinish && m_pOwner)
        m_pOwner->Kill();
}
