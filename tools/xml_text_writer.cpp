#include "tools/xml_text_writer.h"

#include "core/xml.h"
#include "platform/cp1252.h"

namespace
{

bool IsNameChar(unsigned char c, bool first)
{
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' || c >= 0x80)
        return true;
    return !first && ((c >= '0' && c <= '9') || c == '-' || c == '.');
}

bool IsName(const std::string& name)
{
    if (name.empty())
        return false;
    for (std::size_t i = 0; i < name.size(); ++i)
        if (!IsNameChar(static_cast<unsigned char>(name[i]), i == 0))
            return false;
    return true;
}

// Escapes an attribute value; false on a control character XML 1.0 cannot hold.
bool AppendValue(std::string& out, const std::string& value)
{
    std::string raw;
    for (char ch : value)
    {
        const unsigned char c = static_cast<unsigned char>(ch);
        switch (c)
        {
        case '&':
            raw += "&amp;";
            break;
        case '<':
            raw += "&lt;";
            break;
        case '>':
            raw += "&gt;";
            break;
        case '"':
            raw += "&quot;";
            break;
        // Kept as references: a literal one would be read back as a blank.
        case '\t':
            raw += "&#9;";
            break;
        case '\n':
            raw += "&#10;";
            break;
        case '\r':
            raw += "&#13;";
            break;
        default:
            if (c < 0x20)
                return false;
            raw += ch;
        }
    }
    out += plat::Cp1252ToUtf8(raw);
    return true;
}

bool WriteElement(const enXml& e, int depth, std::string& out, std::string& error)
{
    const std::string& name = e.m_Name.GetText();
    if (!IsName(name))
    {
        error = "the element name \"" + plat::Cp1252ToUtf8(name) + "\" is not an XML name";
        return false;
    }
    out.append(std::size_t(depth) * 2, ' ');
    out += '<';
    out += plat::Cp1252ToUtf8(name);
    for (const enXml::tAttribute& a : e.m_Attributes)
    {
        if (!IsName(a.m_Name.GetText()))
        {
            error = "an attribute name of element " + plat::Cp1252ToUtf8(name) + " is not an XML name";
            return false;
        }
        out += ' ';
        out += plat::Cp1252ToUtf8(a.m_Name.GetText());
        out += "=\"";
        if (!AppendValue(out, a.m_Value))
        {
            error = "an attribute of element " + plat::Cp1252ToUtf8(name) + " holds a control character";
            return false;
        }
        out += '"';
    }
    if (!e.m_pFirstChild)
    {
        out += "/>\n";
        return true;
    }
    out += ">\n";
    for (const enXml* c = e.m_pFirstChild; c; c = c->m_pNextSibling)
        if (!WriteElement(*c, depth + 1, out, error))
            return false;
    out.append(std::size_t(depth) * 2, ' ');
    out += "</" + plat::Cp1252ToUtf8(name) + ">\n";
    return true;
}

} // namespace

bool CXmlTextWriter::Write(const enXml& root, std::string& out, std::string& error)
{
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    return WriteElement(root, 0, out, error);
}
