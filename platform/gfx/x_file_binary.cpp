// The binary form of an X file: a stream of 16-bit tokens, some followed by their data (names
// and strings with a 32-bit length, integers, GUIDs, and lists of 32-bit integers or of floats of
// the header's size, each with a 32-bit count). Objects and templates have the text form's shape.
#include "platform/gfx/x_file_parsers.h"

#include <cmath>
#include <cstring>

namespace gfx::xfile
{

namespace
{

enum Token : std::uint16_t
{
    kName = 1,
    kString = 2,
    kInteger = 3,
    kGuid = 5,
    kIntegerList = 6,
    kFloatList = 7,
    kOBrace = 10,
    kCBrace = 11,
    kOParen = 12,
    kCParen = 13,
    kOBracket = 14,
    kCBracket = 15,
    kOAngle = 16,
    kCAngle = 17,
    kDot = 18,
    kComma = 19,
    kSemicolon = 20,
    kTemplate = 31,
    kFirstKeyword = 40, // WORD .. ARRAY: the member types of templates
    kLastKeyword = 53,
};

class BinaryParser
{
  public:
    BinaryParser(const std::uint8_t* data, std::size_t size, std::uint32_t floatBits, std::string& error)
        : m_Data(data), m_Size(size), m_FloatBytes(floatBits == 64 ? 8 : 4), m_Error(error)
    {
    }

    bool Parse(XFileDocument& document)
    {
        while (m_At < m_Size)
        {
            std::uint16_t token = 0;
            if (!ReadToken(token))
                return false;
            if (token == kComma || token == kSemicolon)
                continue;
            if (token == kTemplate)
            {
                if (!SkipTemplate())
                    return false;
                continue;
            }
            if (token != kName)
                return Fail("an object or a template expected");
            auto object = std::make_unique<XFileObject>();
            if (!ReadName(object->m_Template) || !ParseObject(*object, 1))
                return false;
            document.m_Objects.push_back(std::move(object));
        }
        return true;
    }

  private:
    bool Fail(const std::string& what)
    {
        if (m_Error.empty())
            m_Error = what + " at byte " + std::to_string(m_At + 16);
        return false;
    }

    std::size_t Left() const { return m_Size - m_At; }

    bool ReadU16(std::uint16_t& v)
    {
        if (Left() < 2)
            return Fail("file cut short");
        v = std::uint16_t(m_Data[m_At] | m_Data[m_At + 1] << 8);
        m_At += 2;
        return true;
    }

    bool ReadU32(std::uint32_t& v)
    {
        if (Left() < 4)
            return Fail("file cut short");
        const std::uint8_t* p = m_Data + m_At;
        v = std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
            std::uint32_t(p[3]) << 24;
        m_At += 4;
        return true;
    }

    bool ReadToken(std::uint16_t& token) { return ReadU16(token); }

    bool PeekToken(std::uint16_t& token) const
    {
        if (Left() < 2)
            return false;
        token = std::uint16_t(m_Data[m_At] | m_Data[m_At + 1] << 8);
        return true;
    }

    // The length and bytes after a name or string token.
    bool ReadName(std::string& text)
    {
        std::uint32_t length = 0;
        if (!ReadU32(length))
            return false;
        if (length > kMaxStringLength || length > Left())
            return Fail("name or string longer than the bytes left");
        text.assign(reinterpret_cast<const char*>(m_Data + m_At), length);
        m_At += length;
        // Names may carry their terminating zero.
        while (!text.empty() && text.back() == '\0')
            text.pop_back();
        return true;
    }

    bool Skip(std::size_t bytes)
    {
        if (bytes > Left())
            return Fail("file cut short");
        m_At += bytes;
        return true;
    }

    bool SkipTemplate()
    {
        int depth = 0;
        for (;;)
        {
            std::uint16_t token = 0;
            if (!ReadToken(token))
                return Fail("unterminated template");
            if (!SkipTokenData(token))
                return false;
            if (token == kOBrace)
                ++depth;
            else if (token == kCBrace && --depth <= 0)
                return true;
            if (depth > kMaxDepth)
                return Fail("template nested too deeply");
        }
    }

    // Passes over the data that follows a token inside a template.
    bool SkipTokenData(std::uint16_t token)
    {
        std::uint32_t count = 0;
        switch (token)
        {
        case kName:
        case kString:
            if (!ReadU32(count))
                return false;
            return Skip(count);
        case kInteger:
            return Skip(4);
        case kGuid:
            return Skip(16);
        case kIntegerList:
            if (!ReadU32(count))
                return false;
            return Skip(std::size_t(count) * 4);
        case kFloatList:
            if (!ReadU32(count))
                return false;
            return Skip(std::size_t(count) * m_FloatBytes);
        default:
            if ((token >= kOBrace && token <= kSemicolon) || token == kTemplate ||
                (token >= kFirstKeyword && token <= kLastKeyword))
                return true;
            return Fail("unknown token " + std::to_string(token));
        }
    }

    // After the template's name: the optional name and GUID, then the body.
    bool ParseObject(XFileObject& object, int depth)
    {
        if (depth > kMaxDepth)
            return Fail("objects nested too deeply");
        std::uint16_t token = 0;
        if (!ReadToken(token))
            return false;
        if (token == kName)
        {
            if (!ReadName(object.m_Name) || !ReadToken(token))
                return false;
        }
        if (token == kGuid)
        {
            if (!Skip(16) || !ReadToken(token))
                return false;
        }
        if (token != kOBrace)
            return Fail("object \"" + object.m_Template + "\" without a body");
        return ParseBody(object, depth);
    }

    bool ParseBody(XFileObject& object, int depth)
    {
        for (;;)
        {
            std::uint16_t token = 0;
            if (!ReadToken(token))
                return Fail("object \"" + object.m_Template + "\" not closed");
            std::uint32_t count, value;
            switch (token)
            {
            case kCBrace:
                return true;
            case 0: // the high half of a separator some writers store in 32 bits
            case kComma:
            case kSemicolon:
                break;
            case kInteger:
                if (!ReadU32(value))
                    return false;
                object.m_Numbers.push_back(value);
                break;
            case kIntegerList:
                if (!ReadU32(count))
                    return false;
                if (count > Left() / 4)
                    return Fail("integer list longer than the bytes left");
                object.m_Numbers.reserve(object.m_Numbers.size() + count);
                for (std::uint32_t i = 0; i < count; ++i)
                {
                    ReadU32(value);
                    object.m_Numbers.push_back(value);
                }
                break;
            case kFloatList:
                if (!ReadU32(count))
                    return false;
                if (count > Left() / m_FloatBytes)
                    return Fail("float list longer than the bytes left");
                object.m_Numbers.reserve(object.m_Numbers.size() + count);
                for (std::uint32_t i = 0; i < count; ++i)
                    object.m_Numbers.push_back(ReadFloat());
                break;
            case kString:
            {
                std::string text;
                if (!ReadName(text))
                    return false;
                object.m_Strings.push_back(std::move(text));
                break;
            }
            case kOBrace:
                if (!ParseReference(object))
                    return false;
                break;
            case kName:
            {
                if (depth + 1 > kMaxDepth)
                    return Fail("objects nested too deeply");
                XFileObject::Child child;
                child.object = std::make_unique<XFileObject>();
                if (!ReadName(child.object->m_Template) || !ParseObject(*child.object, depth + 1))
                    return false;
                object.m_Children.push_back(std::move(child));
                break;
            }
            case kGuid:
                if (!Skip(16))
                    return false;
                break;
            default:
                return Fail("unexpected token " + std::to_string(token) + " in object \"" +
                            object.m_Template + "\"");
            }
        }
    }

    bool ParseReference(XFileObject& object)
    {
        XFileObject::Child child;
        std::uint16_t token = 0;
        if (!ReadToken(token))
            return false;
        if (token == kName)
        {
            if (!ReadName(child.reference) || !ReadToken(token))
                return false;
        }
        if (token == kGuid)
        {
            if (!Skip(16) || !ReadToken(token))
                return false;
        }
        if (token != kCBrace)
            return Fail("damaged reference in object \"" + object.m_Template + "\"");
        object.m_Children.push_back(std::move(child));
        return true;
    }

    // One float of the header's size (the bytes are known to be there); non-finite values
    // become 0.
    double ReadFloat()
    {
        double v;
        if (m_FloatBytes == 8)
        {
            std::memcpy(&v, m_Data + m_At, 8);
        }
        else
        {
            float f;
            std::memcpy(&f, m_Data + m_At, 4);
            v = f;
        }
        m_At += m_FloatBytes;
        return std::isfinite(v) ? v : 0.0;
    }

    const std::uint8_t* m_Data;
    std::size_t m_Size;
    std::size_t m_At = 0;
    std::size_t m_FloatBytes;
    std::string& m_Error;
};

} // namespace

bool ParseBinary(const std::uint8_t* data, std::size_t size, std::uint32_t floatBits, XFileDocument& document,
                 std::string& error)
{
    BinaryParser parser(data, size, floatBits, error);
    return parser.Parse(document);
}

} // namespace gfx::xfile
