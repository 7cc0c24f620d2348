// Stand-in for reading a document from storage until the XML cache is linked in: nothing loads.
#include "core/xml.h"

bool enXml::LoadFromFile(const std::string&)
{
    return false;
}
