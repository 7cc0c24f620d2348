#include "frontend/frontend_element.h"

#include "core/xml.h"

CAIFrontendElement::CAIFrontendElement(const enXml* element)
{
    if (element)
        element->GetStringValue(CNameAtom("sID"), m_sID);
}

bool CAIFrontendElement::Activate(bool)
{
    return false;
}
