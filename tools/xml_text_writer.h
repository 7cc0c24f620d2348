// An enXml tree as indented text XML in UTF-8 (Windows-1252 names and values transcoded), the
// form the text reader reads back.
#pragma once

#include <string>

class enXml;

class CXmlTextWriter
{
  public:
    // Appends the document to `out`. False, with `error` naming the element, when a name is
    // not a usable XML name or a text holds a control character XML cannot carry.
    static bool Write(const enXml& root, std::string& out, std::string& error);
};
