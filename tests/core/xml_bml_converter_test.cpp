#include "core/xml_bml_converter.h"
#include "core/xml.h"
#include "tests/support/xml_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{

using Bytes = std::vector<std::uint8_t>;

Bytes Encode(const enXml& e)
{
    const Bytes* b = CXmlBmlConverter::XmlToBml(e, true);
    EXPECT_NE(b, nullptr);
    return b ? *b : Bytes();
}

Bytes BodyOf(const Bytes& file)
{
    return Bytes(file.begin(), file.end() - 8);
}

Bytes WithTrailer(Bytes body)
{
    const std::uint64_t sum = CXmlBmlConverter::Checksum(body.data(), body.size());
    for (int i = 0; i < 8; ++i)
        body.push_back(std::uint8_t(sum >> (8 * i)));
    return body;
}

std::unique_ptr<enXml> Decode(const Bytes& b)
{
    return std::unique_ptr<enXml>(CXmlBmlConverter::BmlToXml(b.data(), b.size()));
}

Bytes Literal(const std::string& s)
{
    // Sized first, then filled: inserting into the two-byte vector made GCC 12's optimiser warn
    // of a copy out of bounds (-Warray-bounds) that does not happen.
    Bytes b(2 + s.size());
    b[0] = std::uint8_t(s.size() >> 8);
    b[1] = std::uint8_t(s.size());
    std::copy(s.begin(), s.end(), b.begin() + 2);
    return b;
}

Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

std::string ValueText(const enXml& e)
{
    std::string s;
    EXPECT_TRUE(e.GetOwnStringValue(s));
    return s;
}

} // namespace

TEST(XmlBmlConverter, SmallestTreeIsGoldenBytes)
{
    enXml a("a");
    EXPECT_EQ(Encode(a), (Bytes{0x00, 0x01, 0x61, 0x00, 0x00, 0x00, 0x62, 0, 0, 0, 0xC2, 0, 0, 0}));
    auto back = Decode(Encode(a));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->m_Name.GetText(), "a");
    EXPECT_TRUE(back->m_Attributes.empty());
    EXPECT_EQ(back->m_pFirstChild, nullptr);
}

TEST(XmlBmlConverter, TypedAndPlainLeavesAreGoldenBytes)
{
    auto typed = XmlFromText(R"(<iLives Value="3"/>)");
    EXPECT_EQ(BodyOf(Encode(*typed)), Concat({Literal("iLives"), {0x01, 0x01, 0x03, 0x00, 0x00, 0x00}}));
    auto back = Decode(Encode(*typed));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->m_Name.GetText(), "iLives");
    ASSERT_EQ(back->m_Attributes.size(), 1u);
    EXPECT_EQ(back->m_Attributes[0].m_Name.GetText(), "Value");
    EXPECT_EQ(back->m_Attributes[0].m_Value, "3");

    auto plain = XmlFromText(R"(<Lives Value="3"/>)");
    EXPECT_EQ(BodyOf(Encode(*plain)),
              Concat({Literal("Lives"), {0x00, 0x01, 0x00}, Literal("Value"), Literal("3")}));
}

TEST(XmlBmlConverter, KeywordsAreSingleBytes)
{
    auto e = XmlFromText(R"(<Entity FileName="Model"/>)");
    EXPECT_EQ(BodyOf(Encode(*e)), (Bytes{0x80, 0x00, 0x01, 0x00, 0x82, 0x83}));
    EXPECT_EQ(CXmlBmlConverter::FindKeyword("Entity"), 0); // never the second copy, 10
    EXPECT_EQ(CXmlBmlConverter::FindKeyword("entity"), -1);
    EXPECT_EQ(CXmlBmlConverter::FindKeyword("SubEntity"), 12);
    // The second copy reads as "Entity" too.
    auto back = Decode(WithTrailer({0x8A, 0x00, 0x00, 0x00}));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->m_Name.GetText(), "Entity");
}

TEST(XmlBmlConverter, ChildCountHighBitsPackIntoTheAttributeByte)
{
    enXml root("r");
    root.SetStringAttribute("a", "1");
    root.SetStringAttribute("b", "2");
    for (int i = 0; i < 300; ++i)
        root.AddChild("c");
    const Bytes file = Encode(root);
    ASSERT_GE(file.size(), 6u);
    EXPECT_EQ(file[4], 0x42);
    EXPECT_EQ(file[5], 0x2C);
    auto back = Decode(file);
    ASSERT_TRUE(back);
    int n = 0;
    for (enXml* c = back->m_pFirstChild; c; c = c->m_pNextSibling)
        ++n;
    EXPECT_EQ(n, 300);
    EXPECT_EQ(back->m_Attributes.size(), 2u);
}

TEST(XmlBmlConverter, ValueTypeComesFromTheNamePrefix)
{
    const std::pair<const char*, int> cases[] = {
        {"sName", 0}, {"iLives", 1},   {"dwColor", 2}, {"fSpeed", 3},   {"p3Color", 4},
        {"b3Box", 5}, {"bVisible", 6}, {"s1", 0},      {"fileName", 7}, {"Speed", 7},
        {"x", 7},     {"i", 7},        {"iota", 7},    {"b3", 6}};
    for (const auto& [name, code] : cases)
        EXPECT_EQ(CXmlBmlConverter::GetValueType(name), code) << name;
}

TEST(XmlBmlConverter, TypedValuesReadBackCanonicalised)
{
    const struct
    {
        const char* name;
        const char* stored;
        const char* readBack;
    } cases[] = {
        {"fSpeed", "1e-3", "0.001"}, {"fStep", "0.1", "0.1"},
        {"fHalf", "0.5", "0.5"},     {"iLives", "12abc", "12"},
        {"iDrop", "-5", "-5"},       {"dwColor", "0xFF00", "ff00"},
        {"p3Pos", "1,2", "1,2,0"},   {"b3Box", "1,2,3,4", "1,2,3,4,-1.19209e-07,-1.19209e-07"},
        {"bZero", "0", "true"},      {"bOff", "FALSE", "false"},
        {"sText", "hello", "hello"}, {"sKind", "Model", "Model"},
        {"sEmpty", "", ""},
    };
    for (const auto& c : cases)
    {
        enXml e(c.name);
        e.SetStringAttribute("vALUE", c.stored); // the attribute name matches ignoring case
        const Bytes file = Encode(e);
        ASSERT_GE(file.size(), 2 + std::string(c.name).size() + 2);
        EXPECT_EQ(file[2 + std::string(c.name).size()], 1) << c.name << " is written typed";
        auto back = Decode(file);
        ASSERT_TRUE(back) << c.name;
        EXPECT_EQ(ValueText(*back), c.readBack) << c.name;
    }
}

TEST(XmlBmlConverter, OnlyLoneValueLeavesAreTyped)
{
    for (const char* text :
         {R"(<iA Value="1" Other="2"/>)", R"(<iA Value="1"><c/></iA>)", R"(<iA Val="1"/>)"})
    {
        auto e = XmlFromText(text);
        const Bytes file = Encode(*e);
        EXPECT_EQ(file[4], 0) << text; // plain flag
        auto back = Decode(file);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->m_Attributes[0].m_Value, "1") << text;
    }
}

TEST(XmlBmlConverter, DocumentRoundTripsInOrder)
{
    auto doc = XmlFromText(R"(
        <Entity Name="Ball" FileName="ball.xml">
          <Model FileName="Models\ball.x" Extra="caf&#xE9;"/>
          <fSpeed Value="2.5"/>
          <AIList>
            <AI Name="CAIMover"><p3Velocity Value="1,0,-1"/><bLoop Value="true"/></AI>
            <AI Name="CAIRotator"/>
          </AIList>
          <Lives Value="3"/>
        </Entity>)");
    auto back = Decode(Encode(*doc));
    ASSERT_TRUE(back);
    std::string a, b;
    // Encoding the decoded tree again gives the same bytes: nothing was lost or reordered.
    EXPECT_EQ(Encode(*back), Encode(*doc));
    EXPECT_EQ(back->FindChild("Model")->m_Attributes[1].m_Value, "caf\xE9");
    EXPECT_EQ(back->FindChild("AIList")->m_pLastChild->GetRootName(), "Ball");
}

TEST(XmlBmlConverter, LongLiteralsReadWhole)
{
    for (std::size_t n : {4091u, 4092u, 5000u, 32767u})
    {
        enXml e("r");
        e.SetStringAttribute("long", std::string(n, 'x'));
        auto back = Decode(Encode(e));
        ASSERT_TRUE(back) << n;
        EXPECT_EQ(back->m_Attributes[0].m_Value.size(), n);
    }
    // A text ends at its first zero byte.
    auto back = Decode(WithTrailer(
        Concat({Literal("r"), {0x00, 0x01, 0x00}, Literal("a"), Literal(std::string("ab\0cd", 5))})));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->m_Attributes[0].m_Value, "ab");
}

TEST(XmlBmlConverter, WriterRefusesWhatCannotReadBack)
{
    auto withAttributes = [](int n)
    {
        auto e = std::make_unique<enXml>("r");
        for (int i = 0; i < n; ++i)
            e->m_Attributes.push_back({CNameAtom("a" + std::to_string(i)), "v"});
        return e;
    };
    auto withChildren = [](int n)
    {
        auto e = std::make_unique<enXml>("r");
        for (int i = 0; i < n; ++i)
            e->AddChild("c");
        return e;
    };
    EXPECT_NE(CXmlBmlConverter::XmlToBml(*withAttributes(63)), nullptr);
    EXPECT_NE(CXmlBmlConverter::XmlToBml(*withChildren(1023)), nullptr);
    EXPECT_EQ(CXmlBmlConverter::XmlToBml(*withAttributes(64)), nullptr);
    EXPECT_EQ(CXmlBmlConverter::XmlToBml(*withChildren(1024)), nullptr);

    enXml longValue("r");
    longValue.SetStringAttribute("a", std::string(32768, 'x'));
    EXPECT_EQ(CXmlBmlConverter::XmlToBml(longValue), nullptr);
    enXml longTyped("sText");
    longTyped.SetStringAttribute("Value", std::string(32768, 'x'));
    EXPECT_EQ(CXmlBmlConverter::XmlToBml(longTyped), nullptr);

    enXml unnamedChild("r");
    unnamedChild.AddChild(CNameAtom());
    EXPECT_EQ(CXmlBmlConverter::XmlToBml(unnamedChild), nullptr);
    enXml unnamedAttribute("r");
    unnamedAttribute.m_Attributes.push_back({CNameAtom(), "v"});
    EXPECT_EQ(CXmlBmlConverter::XmlToBml(unnamedAttribute), nullptr);
    enXml zeroByte("r");
    zeroByte.SetStringAttribute("a", std::string("a\0b", 3));
    EXPECT_EQ(CXmlBmlConverter::XmlToBml(zeroByte), nullptr);
}

TEST(XmlBmlConverter, DamagedInputFailsCleanly)
{
    auto doc =
        XmlFromText(R"(<Root A="1"><iX Value="7"/><p3P Value="1,2,3"/><Child B="x"><C/></Child></Root>)");
    const Bytes file = Encode(*doc);
    ASSERT_TRUE(Decode(file));

    Bytes lastByte = file;
    lastByte.back() ^= 1;
    EXPECT_FALSE(Decode(lastByte));
    for (std::size_t n = 0; n < 8; ++n)
        EXPECT_FALSE(Decode(Bytes(file.begin(), file.begin() + long(n))));
    EXPECT_EQ(CXmlBmlConverter::BmlToXml(nullptr, 0), nullptr);

    // Every truncation, even with a checksum that holds, fails rather than reading past the end.
    const Bytes body = BodyOf(file);
    for (std::size_t n = 0; n < body.size(); ++n)
        EXPECT_FALSE(Decode(WithTrailer(Bytes(body.begin(), body.begin() + long(n))))) << n;

    const struct
    {
        const char* what;
        Bytes body;
    } bad[] = {
        {"child count past the end", Concat({Literal("r"), {0x00, 0xC0, 0xFF}})},
        {"attribute count past the end",
         Concat({Literal("r"), {0x00, 0x3F, 0x00}, Literal("a"), Literal("b")})},
        {"string length past the end", Concat({{0x00, 0x09, 'r'}, {0x00, 0x00, 0x00}})},
        {"unknown type code", Concat({Literal("iX"), {0x01, 0x07}})},
        {"short typed payload", Concat({Literal("p3X"), {0x01, 0x04, 0, 0, 0, 0}})},
        {"unknown keyword as a name", {0x8D, 0x00, 0x00, 0x00}},
        {"unknown keyword as an attribute name",
         Concat({Literal("r"), {0x00, 0x01, 0x00, 0xFF}, Literal("v")})},
        {"empty element name", Concat({Literal(""), {0x00, 0x00, 0x00}})},
        {"empty attribute name", Concat({Literal("r"), {0x00, 0x01, 0x00}, Literal(""), Literal("v")})},
        {"no flag", Literal("r")},
    };
    for (const auto& b : bad)
        EXPECT_FALSE(Decode(WithTrailer(b.body))) << b.what;
}

TEST(XmlBmlConverter, ReadsTheLenientFormsTheWriterNeverMakes)
{
    // A flag other than 0 or 1 keeps the element with its name alone; reading goes on with the
    // next byte as the next element.
    auto back = Decode(WithTrailer(Concat(
        {Literal("r"), {0x00, 0x00, 0x02}, Literal("odd"), {0x07}, Literal("next"), {0x00, 0x00, 0x00}})));
    ASSERT_TRUE(back);
    const enXml* odd = back->m_pFirstChild;
    ASSERT_TRUE(odd && odd->m_pNextSibling);
    EXPECT_EQ(odd->m_Name.GetText(), "odd");
    EXPECT_TRUE(odd->m_Attributes.empty());
    EXPECT_EQ(odd->m_pFirstChild, nullptr);
    EXPECT_EQ(odd->m_pNextSibling->m_Name.GetText(), "next");

    // A keyword code past the table is the empty text where a value stands.
    back = Decode(WithTrailer(Concat(
        {Literal("r"), {0x00, 0x01, 0x01}, Literal("a"), {0x8D}, Literal("sText"), {0x01, 0x00, 0xFF}})));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->m_Attributes[0].m_Value, "");
    EXPECT_EQ(ValueText(*back->m_pFirstChild), "");

    // Bytes after the root are not read, but the checksum still covers them.
    Bytes trailing = WithTrailer(Concat({Literal("r"), {0x00, 0x00, 0x00, 0x42, 0x43}}));
    back = Decode(trailing);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->m_Name.GetText(), "r");
    trailing[trailing.size() - 9] ^= 1;
    EXPECT_FALSE(Decode(trailing));
}

TEST(XmlBmlConverter, NestingIsCappedFarAboveRealDocuments)
{
    auto nested = [](int levels)
    {
        Bytes body;
        for (int i = 0; i < levels; ++i)
        {
            const Bytes e = Concat({Literal("a"), {0x00, 0x00, std::uint8_t(i + 1 < levels ? 1 : 0)}});
            body.insert(body.end(), e.begin(), e.end());
        }
        return WithTrailer(body);
    };
    EXPECT_TRUE(Decode(nested(CXmlBmlConverter::kMaxDepth + 1)));
    EXPECT_FALSE(Decode(nested(CXmlBmlConverter::kMaxDepth + 2)));
    EXPECT_FALSE(Decode(nested(100000)));

    // The writer stores exactly what the reader takes back, and refuses one level more.
    enXml root("a");
    enXml* leaf = &root;
    for (int i = 0; i < CXmlBmlConverter::kMaxDepth; ++i)
        leaf = leaf->AddChild("a");
    EXPECT_TRUE(Decode(Encode(root)));
    leaf->AddChild("a");
    EXPECT_EQ(CXmlBmlConverter::XmlToBml(root), nullptr);
}
