#include "tests/support/xml_text.h"

#include "tools/xml_text_reader.h"

#include <gtest/gtest.h>

std::unique_ptr<enXml> XmlFromText(std::string_view text)
{
    CXmlTextReader::tError error;
    std::unique_ptr<enXml> root = CXmlTextReader::Parse(text, error);
    if (!root)
        ADD_FAILURE() << "fixture XML, line " << error.m_Line << ": " << error.m_Message;
    return root;
}
