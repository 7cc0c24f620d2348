// Text XML (UTF-8) into an enXml tree, in document order, with expat. Names and values are
// transcoded to Windows-1252. Refused, with the line of the fault: text content between tags
// (only white space may stand there), characters Windows-1252 cannot hold, document type
// declarations, and anything the compact binary form cannot carry (too many attributes or
// children, over-long texts, nesting deeper than the binary reader accepts).
#pragma once

#include <memory>
#include <string>
#include <string_view>

class enXml;

class CXmlTextReader
{
  public:
    struct tError
    {
        int m_Line = 0;
        std::string m_Message;
    };

    // A new tree, or null with `error` filled.
    static std::unique_ptr<enXml> Parse(std::string_view text, tError& error);
    // Reads a host file whole and parses it; a file that cannot be read is an error at line 0.
    static std::unique_ptr<enXml> ParseFile(const std::string& hostPath, tError& error);
};
