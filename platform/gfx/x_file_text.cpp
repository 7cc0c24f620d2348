// The text form of an X file: objects `Template [name] [<guid>] { data, nested objects,
// { references } }`, data as numbers and quoted strings between ',' and ';' separators, comments
// from '#' or "//" to the end of the line, and `template` declarations that are skipped.
#include "platform/gfx/x_file_parsers.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace gfx::xfile
{

namespace
{

class TextParser
{
  public:
    TextParser(const std::uint8_t* data, std::size_t size, std::string& error)
        : m_p(reinterpret_cast<const char*>(data)), m_End(m_p + size), m_Start(m_p), m_Error(error)
    {
    }

    bool Parse(XFileDocument& document)
    {
        for (;;)
        {
            SkipSpace();
            if (m_p == m_End)
                return true;
            if (*m_p == ';' || *m_p == ',')
            {
                ++m_p;
                continue;
            }
            std::string word;
            if (!ReadWord(word))
                return Fail("an object or a template expected");
            if (word == "template")
            {
                if (!SkipTemplate())
                    return false;
                continue;
            }
            auto object = std::make_unique<XFileObject>();
            object->m_Template = std::move(word);
            if (!ParseObject(*object, 1))
                return false;
            document.m_Objects.push_back(std::move(object));
        }
    }

  private:
    bool Fail(const std::string& what)
    {
        if (m_Error.empty())
            m_Error = what + " at line " + std::to_string(Line());
        return false;
    }

    int Line() const
    {
        int line = 1;
        for (const char* q = m_Start; q < m_p && q < m_End; ++q)
            line += *q == '\n';
        return line;
    }

    void SkipSpace()
    {
        while (m_p < m_End)
        {
            const char c = *m_p;
            if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v' || c == '\0')
                ++m_p;
            else if (c == '#' || (c == '/' && m_p + 1 < m_End && m_p[1] == '/'))
                while (m_p < m_End && *m_p != '\n')
                    ++m_p;
            else
                break;
        }
    }

    static bool IsWordChar(char c)
    {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
               c == '-' || c == '.' || c == '+' || c == '$' || c == '@' || c == '!' || c == '|' || c == '~' ||
               c == '\'' || c == '`' || c == '?' || c == '&' || c == '%' || c == '*' || c == '=' ||
               c == ':' || c == '^' || c == '\\' || static_cast<unsigned char>(c) >= 0x80;
    }

    // A run of name characters (numbers are words too until they are read as numbers).
    bool ReadWord(std::string& word)
    {
        SkipSpace();
        const char* start = m_p;
        while (m_p < m_End && IsWordChar(*m_p))
            ++m_p;
        if (m_p == start)
            return false;
        if (std::size_t(m_p - start) > kMaxStringLength)
            return Fail("name too long");
        word.assign(start, m_p);
        return true;
    }

    bool Expect(char c)
    {
        SkipSpace();
        if (m_p < m_End && *m_p == c)
        {
            ++m_p;
            return true;
        }
        return false;
    }

    bool SkipGuid()
    {
        SkipSpace();
        if (m_p >= m_End || *m_p != '<')
            return true;
        const void* close = std::memchr(m_p, '>', std::size_t(m_End - m_p));
        if (!close)
            return Fail("unterminated GUID");
        m_p = static_cast<const char*>(close) + 1;
        return true;
    }

    // `template Name { ... }`: read and passed over (templates hold no nested braces, but
    // their restrictions are bracketed).
    bool SkipTemplate()
    {
        std::string name;
        if (!ReadWord(name) || !Expect('{'))
            return Fail("template without a name or a body");
        while (m_p < m_End && *m_p != '}')
        {
            if (*m_p == '{')
                return Fail("brace inside a template");
            ++m_p;
        }
        if (m_p == m_End)
            return Fail("unterminated template");
        ++m_p;
        return true;
    }

    // After the template's name: the optional name and GUID, then the body.
    bool ParseObject(XFileObject& object, int depth)
    {
        if (depth > kMaxDepth)
            return Fail("objects nested too deeply");
        SkipSpace();
        if (m_p < m_End && *m_p != '{' && *m_p != '<')
            if (!ReadWord(object.m_Name))
                return Fail("object \"" + object.m_Template + "\" without a body");
        if (!SkipGuid() || !Expect('{'))
            return Fail("object \"" + object.m_Template + "\" without a body");
        return ParseBody(object, depth);
    }

    bool ParseBody(XFileObject& object, int depth)
    {
        for (;;)
        {
            SkipSpace();
            if (m_p == m_End)
                return Fail("object \"" + object.m_Template + "\" not closed");
            const char c = *m_p;
            if (c == '}')
            {
                ++m_p;
                return true;
            }
            if (c == ',' || c == ';')
            {
                ++m_p;
                continue;
            }
            if (c == '"')
            {
                std::string text;
                if (!ReadString(text))
                    return false;
                object.m_Strings.push_back(std::move(text));
                continue;
            }
            if (c == '{')
            {
                if (!ParseReference(object))
                    return false;
                continue;
            }
            std::string word;
            if (!ReadWord(word))
                return Fail("unexpected character in object \"" + object.m_Template + "\"");
            double number;
            if (ReadNumber(word, number))
            {
                // "1.#QNAN0", "-1.#IND00": what some exporters print for a value that is not a
                // number; read as 0 rather than leaving its tail to the comment rule.
                if (!word.empty() && word.back() == '.' && m_p < m_End && *m_p == '#')
                {
                    ++m_p;
                    while (m_p < m_End && IsWordChar(*m_p))
                        ++m_p;
                    number = 0.0;
                }
                object.m_Numbers.push_back(number);
                continue;
            }
            // A nested object: its template's name, then an optional name and GUID, then '{'.
            SkipSpace();
            const char* afterWord = m_p;
            std::string name;
            if (m_p < m_End && IsWordChar(*m_p))
                ReadWord(name);
            SkipSpace();
            if (m_p < m_End && (*m_p == '{' || *m_p == '<'))
            {
                XFileObject::Child child;
                child.object = std::make_unique<XFileObject>();
                child.object->m_Template = std::move(word);
                child.object->m_Name = std::move(name);
                if (!SkipGuid() || !Expect('{'))
                    return Fail("object \"" + child.object->m_Template + "\" without a body");
                if (depth + 1 > kMaxDepth)
                    return Fail("objects nested too deeply");
                if (!ParseBody(*child.object, depth + 1))
                    return false;
                object.m_Children.push_back(std::move(child));
                continue;
            }
            // A bare word in the data (some exporters write symbolic values): passed over.
            m_p = afterWord;
        }
    }

    bool ParseReference(XFileObject& object)
    {
        ++m_p; // '{'
        XFileObject::Child child;
        SkipSpace();
        if (m_p < m_End && *m_p != '<')
            ReadWord(child.reference);
        if (!SkipGuid() || !Expect('}'))
            return Fail("damaged reference in object \"" + object.m_Template + "\"");
        object.m_Children.push_back(std::move(child));
        return true;
    }

    bool ReadString(std::string& text)
    {
        ++m_p; // '"'
        const char* start = m_p;
        while (m_p < m_End && *m_p != '"')
            ++m_p;
        if (m_p == m_End)
            return Fail("unterminated string");
        if (std::size_t(m_p - start) > kMaxStringLength)
            return Fail("string too long");
        text.assign(start, m_p);
        ++m_p;
        return true;
    }

    // A word that is wholly a number (decimal, with sign, fraction and exponent).
    static bool ReadNumber(const std::string& word, double& number)
    {
        const char* first = word.data();
        const char* last = first + word.size();
        if (first < last && *first == '+')
            ++first;
        if (first == last || !((*first >= '0' && *first <= '9') || *first == '-' || *first == '.'))
            return false;
        const auto [end, ec] = std::from_chars(first, last, number);
        if (ec == std::errc::result_out_of_range && end == last)
        {
            number = 0; // denormal or huge: treated as 0 rather than failing the file
            return true;
        }
        return ec == std::errc() && end == last && std::isfinite(number);
    }

    const char* m_p;
    const char* m_End;
    const char* m_Start;
    std::string& m_Error;
};

} // namespace

bool ParseText(const std::uint8_t* data, std::size_t size, XFileDocument& document, std::string& error)
{
    TextParser parser(data, size, error);
    return parser.Parse(document);
}

} // namespace gfx::xfile
