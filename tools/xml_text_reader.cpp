#include "tools/xml_text_reader.h"

#include "core/xml.h"
#include "core/xml_bml_converter.h"
#include "platform/cp1252.h"

#include <expat.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

namespace
{

struct tParse
{
    XML_Parser parser = nullptr;
    std::unique_ptr<enXml> root;
    std::vector<enXml*> open;          // the elements whose end tag is still to come
    std::vector<std::size_t> children; // child counts of the open elements
    CXmlTextReader::tError error;
    bool failed = false;

    void Fail(std::string message)
    {
        if (failed)
            return;
        failed = true;
        error.m_Line = int(XML_GetCurrentLineNumber(parser));
        error.m_Message = std::move(message);
        XML_StopParser(parser, XML_FALSE);
    }

    // Transcodes `utf8` and checks it fits the binary form; false after Fail.
    bool Text(const char* utf8, const char* what, std::string& out)
    {
        char32_t bad = 0;
        if (!plat::Utf8ToCp1252Strict(utf8, out, bad))
        {
            char message[128];
            std::snprintf(message, sizeof message,
                          "%s holds the character U+%04X, which Windows-1252 cannot hold", what,
                          unsigned(bad));
            Fail(message);
            return false;
        }
        if (out.size() > CXmlBmlConverter::kMaxStringLength)
        {
            Fail(std::string(what) + " is longer than " + std::to_string(CXmlBmlConverter::kMaxStringLength) +
                 " bytes");
            return false;
        }
        return true;
    }
};

void XMLCALL OnStart(void* data, const XML_Char* name, const XML_Char** attributes)
{
    auto* p = static_cast<tParse*>(data);
    if (p->failed)
        return;
    if (int(p->open.size()) > CXmlBmlConverter::kMaxDepth)
        return p->Fail("elements are nested more than " + std::to_string(CXmlBmlConverter::kMaxDepth) +
                       " deep");
    std::string text;
    if (!p->Text(name, "an element name", text))
        return;
    auto element = std::make_unique<enXml>(CNameAtom(text));
    std::size_t count = 0;
    for (const XML_Char** a = attributes; *a; a += 2)
    {
        if (++count > CXmlBmlConverter::kMaxAttributes)
            return p->Fail("element " + text + " has more than " +
                           std::to_string(CXmlBmlConverter::kMaxAttributes) + " attributes");
        std::string attrName, value;
        if (!p->Text(a[0], "an attribute name", attrName) || !p->Text(a[1], "an attribute value", value))
            return;
        element->m_Attributes.push_back({CNameAtom(attrName), std::move(value)});
    }
    enXml* raw = element.get();
    if (p->open.empty())
        p->root = std::move(element);
    else
    {
        if (++p->children.back() > CXmlBmlConverter::kMaxChildren)
            return p->Fail("element " + p->open.back()->m_Name.GetText() + " has more than " +
                           std::to_string(CXmlBmlConverter::kMaxChildren) + " children");
        p->open.back()->AppendChild(element.release());
    }
    p->open.push_back(raw);
    p->children.push_back(0);
}

void XMLCALL OnEnd(void* data, const XML_Char*)
{
    auto* p = static_cast<tParse*>(data);
    if (p->failed || p->open.empty())
        return;
    p->open.pop_back();
    p->children.pop_back();
}

void XMLCALL OnText(void* data, const XML_Char* s, int len)
{
    auto* p = static_cast<tParse*>(data);
    for (int i = 0; i < len && !p->failed; ++i)
        if (s[i] != ' ' && s[i] != '\t' && s[i] != '\n' && s[i] != '\r')
            p->Fail("text content is not allowed; values go in attributes");
}

void XMLCALL OnDoctype(void* data, const XML_Char*, const XML_Char*, const XML_Char*, int)
{
    static_cast<tParse*>(data)->Fail("document type declarations are not allowed");
}

} // namespace

std::unique_ptr<enXml> CXmlTextReader::Parse(std::string_view text, tError& error)
{
    tParse p;
    p.parser = XML_ParserCreate(nullptr);
    if (!p.parser)
    {
        error = {0, "out of memory"};
        return nullptr;
    }
    XML_SetUserData(p.parser, &p);
    XML_SetElementHandler(p.parser, OnStart, OnEnd);
    XML_SetCharacterDataHandler(p.parser, OnText);
    XML_SetStartDoctypeDeclHandler(p.parser, OnDoctype);
    const XML_Status status = XML_Parse(p.parser, text.data(), int(text.size()), XML_TRUE);
    if (!p.failed && status != XML_STATUS_OK)
    {
        p.failed = true;
        p.error.m_Line = int(XML_GetCurrentLineNumber(p.parser));
        p.error.m_Message = XML_ErrorString(XML_GetErrorCode(p.parser));
    }
    XML_ParserFree(p.parser);
    if (p.failed)
    {
        error = p.error;
        return nullptr;
    }
    return std::move(p.root);
}

std::unique_ptr<enXml> CXmlTextReader::ParseFile(const std::string& hostPath, tError& error)
{
    std::ifstream in(hostPath, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in && !in.eof())
    {
        error = {0, "cannot be read"};
        return nullptr;
    }
    return Parse(text, error);
}
