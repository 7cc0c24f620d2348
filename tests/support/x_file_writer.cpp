#include "tests/support/x_file_writer.h"

#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <map>
#include <stdexcept>
#include <vector>

namespace
{

class BinaryWriter
{
  public:
    explicit BinaryWriter(int floatBits) : m_FloatBits(floatBits) {}

    void Token(std::uint16_t t) { m_Out.append({char(t), char(t >> 8)}); }
    void U32(std::uint32_t v) { m_Out.append({char(v), char(v >> 8), char(v >> 16), char(v >> 24)}); }
    void Text(std::uint16_t token, const std::string& s)
    {
        Token(token);
        U32(static_cast<std::uint32_t>(s.size()));
        m_Out += s;
    }
    void Flush()
    {
        if (m_Numbers.empty())
            return;
        Token(m_Floats ? 7 : 6);
        U32(static_cast<std::uint32_t>(m_Numbers.size()));
        for (double d : m_Numbers)
            if (!m_Floats)
                U32(static_cast<std::uint32_t>(d));
            else if (m_FloatBits == 64)
            {
                char b[8];
                std::memcpy(b, &d, 8);
                m_Out.append(b, 8);
            }
            else
            {
                const float f = static_cast<float>(d);
                char b[4];
                std::memcpy(b, &f, 4);
                m_Out.append(b, 4);
            }
        m_Numbers.clear();
    }
    void Number(double d, bool isFloat)
    {
        if (!m_Numbers.empty() && isFloat != m_Floats)
            Flush();
        m_Floats = isFloat;
        m_Numbers.push_back(d);
    }
    std::string m_Out;

  private:
    int m_FloatBits;
    std::vector<double> m_Numbers;
    bool m_Floats = false;
};

bool IsNumber(const std::string& w)
{
    if (w.empty())
        return false;
    std::size_t i = w[0] == '-' || w[0] == '+' ? 1 : 0;
    if (i == w.size())
        return false;
    for (; i < w.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(w[i])) && w[i] != '.' && w[i] != 'e' && w[i] != 'E' &&
            w[i] != '-' && w[i] != '+')
            return false;
    return true;
}

} // namespace

std::string XBinaryFromText(const std::string& text, int floatBits)
{
    if (text.size() < 16 || text.compare(0, 4, "xof ") != 0)
        throw std::runtime_error("not a text X file");
    static const std::map<std::string, std::uint16_t> keywords = {
        {"WORD", 40},    {"DWORD", 41},   {"FLOAT", 42},  {"DOUBLE", 43}, {"CHAR", 44},
        {"UCHAR", 45},   {"SWORD", 46},   {"SDWORD", 47}, {"VOID", 48},   {"STRING", 49},
        {"UNICODE", 50}, {"CSTRING", 51}, {"array", 52}};
    BinaryWriter w(floatBits);
    bool inTemplate = false;
    std::size_t p = 16;
    while (p < text.size())
    {
        const char c = text[p];
        if (std::isspace(static_cast<unsigned char>(c)) || c == ',' || c == ';')
        {
            if (inTemplate && c == ';')
                w.Token(20);
            ++p;
            continue;
        }
        if (c == '#' || (c == '/' && p + 1 < text.size() && text[p + 1] == '/'))
        {
            while (p < text.size() && text[p] != '\n')
                ++p;
            continue;
        }
        if (c == '{' || c == '}' || c == '[' || c == ']')
        {
            w.Flush();
            w.Token(c == '{' ? 10 : c == '}' ? 11 : c == '[' ? 14 : 15);
            if (c == '}')
                inTemplate = false;
            ++p;
            continue;
        }
        if (c == '<')
        {
            w.Flush();
            p = text.find('>', p) + 1;
            w.Token(5);
            w.m_Out.append(16, '\x11');
            continue;
        }
        if (c == '"')
        {
            w.Flush();
            const std::size_t end = text.find('"', p + 1);
            w.Text(2, text.substr(p + 1, end - p - 1));
            w.Token(20);
            p = end + 1;
            continue;
        }
        std::size_t end = p;
        while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end])) &&
               std::strchr(",;{}[]<\"", text[end]) == nullptr)
            ++end;
        const std::string word = text.substr(p, end - p);
        p = end;
        if (!inTemplate && IsNumber(word))
        {
            w.Number(std::stod(word), word.find_first_of(".eE") != std::string::npos);
            continue;
        }
        w.Flush();
        if (word == "template")
        {
            w.Token(31);
            inTemplate = true;
        }
        else if (inTemplate && IsNumber(word))
        {
            w.Token(3);
            w.U32(static_cast<std::uint32_t>(std::stoul(word)));
        }
        else if (auto it = keywords.find(word); inTemplate && it != keywords.end())
            w.Token(it->second);
        else
            w.Text(1, word);
    }
    w.Flush();
    std::string header = text.substr(0, 16);
    header.replace(8, 4, "bin ");
    header.replace(12, 4, floatBits == 64 ? "0064" : "0032");
    return header + w.m_Out;
}

std::string XCompressed(const std::string& file, std::size_t blockSize)
{
    const std::string body = file.substr(16);
    std::string out = file.substr(0, 16);
    out.replace(8, 4, file.compare(8, 4, "bin ") == 0 ? "bzip" : "tzip");
    const std::uint32_t total = static_cast<std::uint32_t>(file.size());
    out.append({char(total), char(total >> 8), char(total >> 16), char(total >> 24)});
    for (std::size_t at = 0; at < body.size(); at += blockSize)
    {
        const std::size_t n = std::min(blockSize, body.size() - at);
        z_stream z{};
        deflateInit2(&z, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
        const std::size_t dictionary = std::min<std::size_t>(at, 32768);
        if (dictionary)
            deflateSetDictionary(&z, reinterpret_cast<const Bytef*>(body.data() + at - dictionary),
                                 static_cast<uInt>(dictionary));
        std::vector<unsigned char> packed(deflateBound(&z, static_cast<uLong>(n)) + 16);
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(body.data() + at));
        z.avail_in = static_cast<uInt>(n);
        z.next_out = packed.data();
        z.avail_out = static_cast<uInt>(packed.size());
        deflate(&z, Z_FINISH);
        const std::size_t stored = packed.size() - z.avail_out;
        deflateEnd(&z);
        const std::size_t withMark = stored + 2;
        out.append({char(n), char(n >> 8), char(withMark), char(withMark >> 8), 'C', 'K'});
        out.append(reinterpret_cast<const char*>(packed.data()), stored);
    }
    return out;
}
