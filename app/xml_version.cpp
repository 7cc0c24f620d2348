#include "app/xml_version.h"

#include "core/xml.h"

bool CheckXmlVersion(const enXml& element)
{
    int version = 0;
    element.GetIntAttribute("Version", version);
    return version == 1;
}

void WriteXmlVersion(enXml& element) { element.SetIntAttribute("Version", 1); }
