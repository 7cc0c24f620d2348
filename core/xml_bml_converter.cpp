#include "core/xml_bml_converter.h"
#include "platform/ascii.h"

#include "core/debug_log.h"
#include "core/xml.h"

#include <cstring>
#include <iterator>
#include <memory>

std::vector<std::uint8_t> CXmlBmlConverter::s_Buffer;

namespace
{

// The index is the code (written as 0x80 + index). Index 10 is a second "Entity": never
// written, read as "Entity".
const char* const kKeywords[CXmlBmlConverter::kKeywordCount] = {
    "Entity", "Name",          "FileName",     "Model",      "AI",
    "AIList", "PrefixAIList",  "SuffixAIList", "AILifeTime", "AIPhysics",
    "Entity", "SubEntityList", "SubEntity"};

// Bytes of the typed payloads, by type code.
constexpr std::size_t kPayloadSize[] = {0, 4, 4, 4, 12, 24, 1};

bool IsLower(char c)
{
    return c >= 'a' && c <= 'z';
}

void PutU32(std::uint32_t v)
{
    auto& b = CXmlBmlConverter::s_Buffer;
    b.push_back(std::uint8_t(v));
    b.push_back(std::uint8_t(v >> 8));
    b.push_back(std::uint8_t(v >> 16));
    b.push_back(std::uint8_t(v >> 24));
}

void PutFloat(float f)
{
    std::uint32_t v;
    std::memcpy(&v, &f, 4);
    PutU32(v);
}

std::uint32_t GetU32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

float GetFloat(const std::uint8_t* p)
{
    std::uint32_t v = GetU32(p);
    float f;
    std::memcpy(&f, &v, 4);
    return f;
}

} // namespace

int CXmlBmlConverter::FindKeyword(const std::string& text)
{
    for (int i = 0; i < kKeywordCount; ++i)
        if (text == kKeywords[i])
            return i;
    return -1;
}

int CXmlBmlConverter::GetValueType(const std::string& name)
{
    if (name.size() < 2 || !IsLower(name[0]))
        return kUntyped;
    static const char* const kPrefixes[] = {"s", "i", "dw", "f", "p3", "b3", "b"};
    for (int code = 0; code < 7; ++code)
    {
        const std::size_t n = std::strlen(kPrefixes[code]);
        if (name.size() > n && name.compare(0, n, kPrefixes[code]) == 0 && !IsLower(name[n]))
            return code;
    }
    return kUntyped;
}

std::uint64_t CXmlBmlConverter::Checksum(const std::uint8_t* bytes, std::size_t length)
{
    std::uint64_t s1 = 0, s2 = 0;
    for (std::size_t i = 0; i < length; ++i)
    {
        const unsigned b = bytes[i];
        s1 += b;
        s2 += (b * b) & 0xFF;
    }
    return (s2 << 32) + s1;
}

// --- encoding ---

void CXmlBmlConverter::WriteString(const std::string& text)
{
    s_Buffer.push_back(std::uint8_t(text.size() >> 8));
    s_Buffer.push_back(std::uint8_t(text.size() & 0xFF));
    s_Buffer.insert(s_Buffer.end(), text.begin(), text.end());
}

bool CXmlBmlConverter::WriteText(const std::string& text, const char* what)
{
    const int keyword = FindKeyword(text);
    if (keyword >= 0)
    {
        s_Buffer.push_back(std::uint8_t(0x80 + keyword));
        return true;
    }
    if (text.size() > kMaxStringLength)
    {
        CDebugLog::Instance()->Print(1, "Error! CXmlBmlConverter:: %s of %zu bytes is too long to store.",
                                     what, text.size());
        return false;
    }
    // The reader ends a text at its first zero byte: such a text would not read back.
    if (text.find('\0') != std::string::npos)
    {
        CDebugLog::Instance()->Print(1, "Error! CXmlBmlConverter:: %s holds a zero byte.", what);
        return false;
    }
    WriteString(text);
    return true;
}

void CXmlBmlConverter::WriteTyped(const enXml& element, int type)
{
    // The text goes through the getter of its type, so it is stored canonically (12abc as 12).
    switch (type)
    {
    case kInt:
    {
        int v = 0;
        element.GetIntAttribute(g_NameAtomValue, v);
        PutU32(std::uint32_t(v));
        break;
    }
    case kDword:
    {
        std::uint32_t v = 0;
        element.GetDwordAttribute(g_NameAtomValue, v);
        PutU32(v);
        break;
    }
    case kFloat:
    {
        float v = 0;
        element.GetFloatAttribute(g_NameAtomValue, v);
        PutFloat(v);
        break;
    }
    case kVector3:
    {
        plat::Vec3 v;
        element.GetVector3Attribute(g_NameAtomValue, v);
        PutFloat(v.x);
        PutFloat(v.y);
        PutFloat(v.z);
        break;
    }
    case kBox:
    {
        // Fields the text does not supply keep these: 0 for the minimum, -epsilon for the maximum.
        const float e = -1.1920929e-7f;
        plat::Box3 v{{0, 0, 0}, {e, e, e}};
        element.GetBoxAttribute(g_NameAtomValue, v);
        for (float f : {v.vMin.x, v.vMin.y, v.vMin.z, v.vMax.x, v.vMax.y, v.vMax.z})
            PutFloat(f);
        break;
    }
    case kBool:
    {
        bool v = true;
        element.GetBoolAttribute(g_NameAtomValue, v);
        s_Buffer.push_back(v ? 1 : 0);
        break;
    }
    default:
        break;
    }
}

bool CXmlBmlConverter::WriteElement(const enXml& element, int depth)
{
    const std::string& name = element.m_Name.GetText();
    // The reader refuses a tree nested deeper than this: storing one would replace a good file
    // with one that never reads back.
    if (depth > kMaxDepth)
    {
        CDebugLog::Instance()->Print(1, "Error! CXmlBmlConverter:: elements are nested more than %d deep.",
                                     kMaxDepth);
        return false;
    }
    if (name.empty())
    {
        CDebugLog::Instance()->Print(1, "Error! CXmlBmlConverter:: an element has no name.");
        return false;
    }
    if (!WriteText(name, "element name"))
        return false;

    const int type = GetValueType(name);
    const bool typed = type != kUntyped && element.m_Attributes.size() == 1 &&
                       plat::EqualsNoCaseAscii(element.m_Attributes[0].m_Name.GetText(), "Value") &&
                       !element.m_pFirstChild;
    if (typed)
    {
        s_Buffer.push_back(1);
        s_Buffer.push_back(std::uint8_t(type));
        if (type == kString)
            return WriteText(element.m_Attributes[0].m_Value, "value");
        WriteTyped(element, type);
        return true;
    }

    std::size_t children = 0;
    for (const enXml* c = element.m_pFirstChild; c; c = c->m_pNextSibling)
        ++children;
    const std::size_t pairs = element.m_Attributes.size();
    if (children > kMaxChildren || pairs > kMaxAttributes)
    {
        CDebugLog::Instance()->Print(0, "Error! CXmlBmlConverter::  Overflowed num children or pairs.");
        return false;
    }
    s_Buffer.push_back(0);
    s_Buffer.push_back(std::uint8_t(pairs | ((children >> 2) & 0xC0)));
    s_Buffer.push_back(std::uint8_t(children & 0xFF));
    for (const enXml::tAttribute& a : element.m_Attributes)
    {
        if (a.m_Name.GetText().empty())
        {
            CDebugLog::Instance()->Print(1, "Error! CXmlBmlConverter:: an attribute of %s has no name.",
                                         name.c_str());
            return false;
        }
        if (!WriteText(a.m_Name.GetText(), "attribute name") || !WriteText(a.m_Value, "attribute value"))
            return false;
    }
    for (const enXml* c = element.m_pFirstChild; c; c = c->m_pNextSibling)
        if (!WriteElement(*c, depth + 1))
            return false;
    return true;
}

const std::vector<std::uint8_t>* CXmlBmlConverter::XmlToBml(const enXml& element, bool top)
{
    if (top)
        s_Buffer.clear();
    if (!WriteElement(element, 0))
    {
        if (top)
            s_Buffer.clear();
        return nullptr;
    }
    if (top)
    {
        const std::uint64_t sum = Checksum(s_Buffer.data(), s_Buffer.size());
        for (int i = 0; i < 8; ++i)
            s_Buffer.push_back(std::uint8_t(sum >> (8 * i)));
    }
    return &s_Buffer;
}

// --- decoding ---

bool CXmlBmlConverter::ReadString(tReader& in, std::string& text)
{
    if (in.pos >= in.end)
        return false;
    const std::uint8_t first = *in.pos;
    if (first & 0x80)
    {
        const int index = first & 0x7F;
        ++in.pos;
        // A code past the table names no keyword: it reads as the empty text.
        if (index >= kKeywordCount)
            text.clear();
        else
            text = kKeywords[index];
        return true;
    }
    if (in.end - in.pos < 2)
        return false;
    const std::size_t n = std::size_t(first) << 8 | in.pos[1];
    in.pos += 2;
    if (std::size_t(in.end - in.pos) < n)
        return false;
    const auto* zero = static_cast<const std::uint8_t*>(std::memchr(in.pos, 0, n));
    text.assign(reinterpret_cast<const char*>(in.pos), zero ? std::size_t(zero - in.pos) : n);
    in.pos += n;
    return true;
}

bool CXmlBmlConverter::ReadName(tReader& in, CNameAtom& name)
{
    if (in.pos >= in.end)
        return false;
    if (*in.pos & 0x80)
    {
        // Interned once per run, after the name table exists.
        static const std::vector<CNameAtom> keywordAtoms(std::begin(kKeywords), std::end(kKeywords));
        const int index = *in.pos & 0x7F;
        if (index >= kKeywordCount)
            return false; // the empty text, and a name may not be empty
        ++in.pos;
        name = keywordAtoms[std::size_t(index)];
        return true;
    }
    if (in.end - in.pos < 2)
        return false;
    std::size_t n = std::size_t(in.pos[0]) << 8 | in.pos[1];
    if (std::size_t(in.end - in.pos - 2) < n)
        return false;
    const char* text = reinterpret_cast<const char*>(in.pos + 2);
    in.pos += 2 + n;
    if (const void* zero = std::memchr(text, 0, n))
        n = std::size_t(static_cast<const char*>(zero) - text);
    if (n == 0)
        return false;
    const std::string_view view(text, n);
    std::uint32_t h = 0;
    for (char c : view)
        h = ((h << 8) | (h >> 24)) + std::uint32_t(std::int32_t(std::int8_t(c)));
    tNameSlot& slot = in.names[(h ^ (h >> 8) ^ (h >> 16)) & 63];
    if (slot.m_Text != view)
    {
        slot.m_Atom = CNameAtom(std::string(view));
        slot.m_Text = view;
    }
    name = slot.m_Atom;
    return true;
}

bool CXmlBmlConverter::ReadTyped(tReader& in, int type, enXml& element)
{
    if (type == kString)
    {
        std::string s;
        if (!ReadString(in, s))
            return false;
        element.SetStringAttribute(g_NameAtomValue, s);
        return true;
    }
    if (type < 0 || type > kBool || std::size_t(in.end - in.pos) < kPayloadSize[type])
        return false;
    const std::uint8_t* p = in.pos;
    in.pos += kPayloadSize[type];
    switch (type)
    {
    case kInt:
        element.SetIntAttribute(g_NameAtomValue, int(GetU32(p)));
        break;
    case kDword:
        element.SetDwordAttribute(g_NameAtomValue, GetU32(p));
        break;
    case kFloat:
        element.SetFloatAttribute(g_NameAtomValue, GetFloat(p));
        break;
    case kVector3:
        element.SetVector3Attribute(g_NameAtomValue, {GetFloat(p), GetFloat(p + 4), GetFloat(p + 8)});
        break;
    case kBox:
        element.SetBoxAttribute(g_NameAtomValue, {{GetFloat(p), GetFloat(p + 4), GetFloat(p + 8)},
                                                  {GetFloat(p + 12), GetFloat(p + 16), GetFloat(p + 20)}});
        break;
    case kBool:
        element.SetBoolAttribute(g_NameAtomValue, *p != 0);
        break;
    default:
        return false;
    }
    return true;
}

enXml* CXmlBmlConverter::ReadElement(tReader& in, int depth)
{
    if (depth > kMaxDepth)
        return nullptr;
    CNameAtom name;
    if (!ReadName(in, name) || in.pos >= in.end)
        return nullptr;
    auto element = std::make_unique<enXml>(name);
    const std::uint8_t flag = *in.pos++;
    if (flag == 1)
    {
        if (in.pos >= in.end || !ReadTyped(in, *in.pos++, *element))
            return nullptr;
        return element.release();
    }
    // Only 0 and 1 are ever written. Any other flag keeps the element with its name alone and
    // reads nothing more for it; the next element starts at the following byte.
    if (flag != 0)
        return element.release();
    if (in.end - in.pos < 2)
        return nullptr;
    const std::uint8_t a = in.pos[0], b = in.pos[1];
    in.pos += 2;
    const int pairs = a & 0x3F;
    const int children = b + ((a >> 6) << 8);
    element->m_Attributes.reserve(std::size_t(pairs)); // at most 63
    for (int i = 0; i < pairs; ++i)
    {
        CNameAtom attributeName;
        std::string value;
        if (!ReadName(in, attributeName) || !ReadString(in, value))
            return nullptr;
        element->m_Attributes.push_back({attributeName, std::move(value)});
    }
    for (int i = 0; i < children; ++i)
    {
        enXml* child = ReadElement(in, depth + 1);
        if (!child)
            return nullptr; // the partly built tree goes with `element`
        element->AppendChild(child);
    }
    return element.release();
}

enXml* CXmlBmlConverter::BmlToXml(const std::uint8_t* bytes, std::size_t length, std::string* why)
{
    const auto refuse = [why](std::string reason) -> enXml*
    {
        if (why)
            *why = std::move(reason);
        return nullptr;
    };
    if (!bytes || length == 0)
        return refuse("it is empty");
    if (length < 8)
        return refuse("it is only " + std::to_string(length) + (length == 1 ? " byte" : " bytes") + " long");
    const std::size_t body = length - 8;
    std::uint64_t stored = 0;
    for (int i = 0; i < 8; ++i)
        stored |= std::uint64_t(bytes[body + std::size_t(i)]) << (8 * i);
    if (stored != Checksum(bytes, body))
        return refuse("its checksum does not match its contents");
    tReader in{bytes, bytes + body, {}};
    // Bytes after the root (before the trailer) are not read; the checksum covered them.
    enXml* root = ReadElement(in, 0);
    return root ? root : refuse("its contents make no document");
}
