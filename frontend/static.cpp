#include "frontend/static.h"

#include "entities/entity.h"

CAIStatic::CAIStatic(const enXml* element) : CAIFrontendControl(element)
{
    Register();
}

CAIStatic::~CAIStatic()
{
    Unregister();
}

void CAIStatic::SetText(const std::string& text)
{
    if (m_pOwner)
        m_pOwner->m_sText = text;
}
