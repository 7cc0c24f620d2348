// The X file reader (DirectX's mesh file format) in place of DirectX File: the text, binary and
// compressed encodings read into one tree of data objects. Template declarations are read and
// skipped; every object is kept whatever its template, so callers pick the ones they know and
// pass over the rest with their children. Everything taken from the bytes is checked (counts
// against the bytes left, nesting depth, string lengths, inflated sizes): a damaged file fails
// with a message, never reads out of bounds nor allocates by an unchecked count.
#pragma once

#include "platform/gfx/types.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace gfx
{

// One data object: its template's name, its own name (may be empty), the numbers and strings of
// its data in order, and its nested objects and references in order.
struct XFileObject
{
    struct Child
    {
        std::unique_ptr<XFileObject> object; // a nested object, or
        std::string reference;               // the name of a referenced object ({ Name })
        const XFileObject* target = nullptr; // the object that name refers to, when found
        bool IsReference() const { return !object; }
    };

    std::string m_Template;
    std::string m_Name;
    std::vector<double> m_Numbers;
    std::vector<std::string> m_Strings;
    std::vector<Child> m_Children;

    // True when the template's name is `name` (letter case ignored).
    bool Is(const char* name) const;
};

struct XFileDocument
{
    enum class Encoding
    {
        Text,
        Binary
    };
    Encoding m_Encoding = Encoding::Text;
    bool m_bCompressed = false;
    std::uint32_t m_FloatBits = 32;
    std::vector<std::unique_ptr<XFileObject>> m_Objects; // the top-level objects, in file order
};

namespace xfile
{
// Deepest nesting of objects accepted.
constexpr int kMaxDepth = 64;
// Longest name or string accepted (bytes).
constexpr std::uint32_t kMaxStringLength = 65536;
// Largest inflated size of a compressed file accepted.
constexpr std::uint64_t kMaxInflatedSize = 256u << 20;
} // namespace xfile

// Reads a whole X file image. Ok with the document filled; Fail (with `error` saying what and
// where) for a file that is not an X file or is damaged.
Result ReadXFile(const void* data, std::size_t size, XFileDocument& document, std::string* error);

// The inflated body of a compressed X file (the bytes after its 16-byte header): a 32-bit size
// (of the whole inflated file, header included), then blocks of {inflated size, stored size}
// (16 bits each) whose stored bytes begin with "CK" and go on as raw deflate data, each block
// inflated with the output before it as its dictionary. False with `error` when damaged.
bool InflateXFileBody(const std::uint8_t* data, std::size_t size, std::vector<std::uint8_t>& out,
                      std::string* error);

} // namespace gfx
