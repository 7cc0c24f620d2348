#include "platform/gfx/x_file.h"

#include "platform/gfx/x_file_parsers.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <strings.h>

namespace gfx
{

bool XFileObject::Is(const char* name) const
{
    return strcasecmp(m_Template.c_str(), name) == 0;
}

namespace
{

std::uint16_t U16(const std::uint8_t* p)
{
    return std::uint16_t(p[0] | p[1] << 8);
}

std::uint32_t U32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

// Names of every object in the document, first one wins, so that references find their target.
void CollectNames(const XFileObject& object, std::map<std::string, const XFileObject*>& names)
{
    if (!object.m_Name.empty())
        names.emplace(object.m_Name, &object);
    for (const XFileObject::Child& child : object.m_Children)
        if (child.object)
            CollectNames(*child.object, names);
}

void ResolveReferences(XFileObject& object, const std::map<std::string, const XFileObject*>& names)
{
    for (XFileObject::Child& child : object.m_Children)
    {
        if (child.object)
            ResolveReferences(*child.object, names);
        else if (auto it = names.find(child.reference); it != names.end())
            child.target = it->second;
    }
}

} // namespace

bool InflateXFileBody(const std::uint8_t* data, std::size_t size, std::vector<std::uint8_t>& out,
                      std::string* error)
{
    auto fail = [error](const std::string& what)
    {
        if (error)
            *error = what;
        return false;
    };
    out.clear();
    if (size < 4)
        return fail("compressed file without its size");
    const std::uint32_t total = U32(data);
    if (total < 16 || total - 16 > xfile::kMaxInflatedSize)
        return fail("compressed file with an impossible size " + std::to_string(total));
    const std::size_t expected = total - 16;
    std::size_t at = 4;
    while (at < size && out.size() < expected)
    {
        if (size - at < 4)
            return fail("compressed block header cut short");
        const std::uint32_t inflated = U16(data + at), stored = U16(data + at + 2);
        at += 4;
        if (stored < 2 || stored > size - at)
            return fail("compressed block reaches past the end of the file");
        if (data[at] != 'C' || data[at + 1] != 'K')
            return fail("compressed block without its CK mark");
        if (inflated > expected - out.size())
            return fail("compressed blocks inflate beyond the file's size");

        z_stream z{};
        if (inflateInit2(&z, -MAX_WBITS) != Z_OK)
            return fail("cannot start inflating");
        const std::size_t dictionary = std::min<std::size_t>(out.size(), 32768);
        if (dictionary > 0 && inflateSetDictionary(&z, out.data() + out.size() - dictionary,
                                                   static_cast<uInt>(dictionary)) != Z_OK)
        {
            inflateEnd(&z);
            return fail("cannot set the dictionary of a compressed block");
        }
        const std::size_t start = out.size();
        out.resize(start + inflated);
        z.next_in = const_cast<Bytef*>(data + at + 2);
        z.avail_in = stored - 2;
        z.next_out = out.data() + start;
        z.avail_out = inflated;
        const int rc = inflate(&z, Z_FINISH);
        const std::size_t produced = inflated - z.avail_out;
        inflateEnd(&z);
        if ((rc != Z_STREAM_END && rc != Z_BUF_ERROR && rc != Z_OK) || produced != inflated)
            return fail("compressed block does not inflate to its size");
        at += stored;
    }
    if (out.size() != expected)
        return fail("compressed file inflates to " + std::to_string(out.size()) + " bytes, not " +
                    std::to_string(expected));
    return true;
}

Result ReadXFile(const void* data, std::size_t size, XFileDocument& document, std::string* error)
{
    std::string message;
    document = XFileDocument{};
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    auto fail = [&](const std::string& what)
    {
        if (error)
            *error = what;
        document.m_Objects.clear();
        return result::Fail;
    };
    if (!bytes || size < 16 || std::memcmp(bytes, "xof ", 4) != 0)
        return fail("not an X file (no \"xof \" header)");
    const std::string format(reinterpret_cast<const char*>(bytes) + 8, 4);
    const std::string floats(reinterpret_cast<const char*>(bytes) + 12, 4);
    if (floats == "0032")
        document.m_FloatBits = 32;
    else if (floats == "0064")
        document.m_FloatBits = 64;
    else
        return fail("unknown float size \"" + floats + "\"");

    std::vector<std::uint8_t> inflated;
    const std::uint8_t* body = bytes + 16;
    std::size_t bodySize = size - 16;
    if (format == "tzip" || format == "bzip")
    {
        document.m_bCompressed = true;
        if (!InflateXFileBody(body, bodySize, inflated, &message))
            return fail(message);
        body = inflated.data();
        bodySize = inflated.size();
    }
    bool parsed;
    if (format == "txt " || format == "tzip")
    {
        document.m_Encoding = XFileDocument::Encoding::Text;
        parsed = xfile::ParseText(body, bodySize, document, message);
    }
    else if (format == "bin " || format == "bzip")
    {
        document.m_Encoding = XFileDocument::Encoding::Binary;
        parsed = xfile::ParseBinary(body, bodySize, document.m_FloatBits, document, message);
    }
    else
        return fail("unknown format \"" + format + "\"");
    if (!parsed)
        return fail(message);

    std::map<std::string, const XFileObject*> names;
    for (const auto& object : document.m_Objects)
        CollectNames(*object, names);
    for (auto& object : document.m_Objects)
        ResolveReferences(*object, names);
    return result::Ok;
}

} // namespace gfx
