#include "core/xml.h"
#include "platform/cp1252.h"
#include "tools/xml_text_reader.h"
#include "tools/xml_text_writer.h"

#include <gtest/gtest.h>

namespace
{

CXmlTextReader::tError ParseError(const std::string& text)
{
    CXmlTextReader::tError error;
    EXPECT_EQ(CXmlTextReader::Parse(text, error), nullptr) << text.substr(0, 80);
    return error;
}

} // namespace

TEST(XmlTextReader, BuildsTheTreeInDocumentOrderAsWindows1252)
{
    CXmlTextReader::tError error;
    auto root = CXmlTextReader::Parse(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!-- authored -->\n"
        "<Localisation>\n"
        "  <Translator String=\"Caf\xC3\xA9\" LocalString=\"5 \xE2\x82\xAC &amp; more\"/>\n"
        "  <Second/>\n"
        "</Localisation>\n",
        error);
    ASSERT_TRUE(root) << error.m_Message;
    EXPECT_EQ(root->m_Name.GetText(), "Localisation");
    const enXml* t = root->m_pFirstChild;
    ASSERT_TRUE(t);
    EXPECT_EQ(t->m_Attributes[0].m_Value, "Caf\xE9");
    EXPECT_EQ(t->m_Attributes[1].m_Value, "5 \x80 & more");
    EXPECT_EQ(t->m_pNextSibling->m_Name.GetText(), "Second");
}

TEST(XmlTextReader, RefusesWhatTheProgramCannotHoldWithTheLine)
{
    std::string many = "<r";
    for (int i = 0; i < 64; ++i)
        many += " a" + std::to_string(i) + "=\"v\"";
    many += "/>";
    std::string wide = "<r>";
    for (int i = 0; i < 1024; ++i)
        wide += "<c/>";
    wide += "</r>";
    std::string deep;
    for (int i = 0; i < 300; ++i)
        deep += "<d>";

    const struct
    {
        std::string text;
        int line;
        const char* says;
    } cases[] = {
        {"<r>\n  <a/>\n  words\n</r>", 3, "text content"},
        {"<r>\n<![CDATA[x]]></r>", 2, "text content"},
        {"<r>\n<a v=\"\xC4\x81\"/></r>", 2, "U+0101"},
        {"<r>\n<a v=\"\xC2\x81\"/></r>", 2, "U+0081"},
        {"<!DOCTYPE r>\n<r/>", 1, "document type"},
        {"<r>\n<a></b></r>", 2, "mismatched tag"},
        {many, 1, "more than 63 attributes"},
        {wide, 1, "more than 1023 children"},
        {"<r a=\"" + std::string(32768, 'x') + "\"/>", 1, "longer than 32767"},
        {deep, 1, "nested"},
        {"", 1, "no element"},
    };
    for (const auto& c : cases)
    {
        const CXmlTextReader::tError e = ParseError(c.text);
        EXPECT_EQ(e.m_Line, c.line) << c.says;
        EXPECT_NE(e.m_Message.find(c.says), std::string::npos) << e.m_Message;
    }
}

TEST(XmlTextWriter, WritesWhatTheReaderReadsBack)
{
    enXml root("Root");
    root.SetStringAttribute("Text", "a<b>&\"c\"\ttab\nline \xE9\x80");
    enXml* child = root.AddChild("Child");
    child->SetIntValue("iLives", 3);
    std::string text, error;
    ASSERT_TRUE(CXmlTextWriter::Write(root, text, error)) << error;
    EXPECT_NE(text.find("\n  <Child>\n    <iLives Value=\"3\"/>\n  </Child>\n</Root>\n"), std::string::npos)
        << text;

    CXmlTextReader::tError parseError;
    auto back = CXmlTextReader::Parse(text, parseError);
    ASSERT_TRUE(back) << parseError.m_Message;
    EXPECT_EQ(back->m_Attributes[0].m_Value, root.m_Attributes[0].m_Value);
    int lives = 0;
    EXPECT_TRUE(back->m_pFirstChild->GetIntValue("iLives", lives));
    EXPECT_EQ(lives, 3);

    enXml control("Root");
    control.SetStringAttribute("a", "\x01");
    EXPECT_FALSE(CXmlTextWriter::Write(control, text, error));
    enXml badName("two words");
    EXPECT_FALSE(CXmlTextWriter::Write(badName, text, error));
}

TEST(Windows1252, TranscodesBothWays)
{
    std::string out;
    char32_t bad = 0;
    ASSERT_TRUE(plat::Utf8ToCp1252Strict("\xE2\x82\xAC\xC5\xB8\xC3\xBF", out, bad));
    EXPECT_EQ(out, "\x80\x9F\xFF");
    EXPECT_EQ(plat::Cp1252ToUtf8(out), "\xE2\x82\xAC\xC5\xB8\xC3\xBF");
    EXPECT_FALSE(plat::Utf8ToCp1252Strict("\xE2\x86\x92", out, bad)); // an arrow
    EXPECT_EQ(bad, U'\x2192');
    EXPECT_FALSE(plat::Utf8ToCp1252Strict("\xC3", out, bad)); // cut short
}
