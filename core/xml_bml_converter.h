// The compact binary form of XML documents (".lbm" files): thirteen frequent names coded as
// single bytes, typed leaf elements (iLives, fSpeed, p3Color, ... with one "Value") stored as raw
// little-endian numbers, attribute and child counts packed into two bytes, and an 8-byte
// checksum at the end. No magic number and no version.
//
// The encoder refuses (with a log line) every tree the form cannot carry, nesting deeper than the
// decoder accepts included, so a saved file always reads back; the decoder checks every read
// against the input and fails (null) where the bytes run out or make no tree, whatever the
// checksum says.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/name_atom.h"

class enXml;

class CXmlBmlConverter
{
  public:
    // Value type codes of typed elements, chosen by the name's prefix.
    enum eValueType
    {
        kString = 0,  // s
        kInt = 1,     // i
        kDword = 2,   // dw
        kFloat = 3,   // f
        kVector3 = 4, // p3
        kBox = 5,     // b3
        kBool = 6,    // b
        kUntyped = 7
    };

    static constexpr int kKeywordCount = 13;
    static constexpr std::size_t kMaxAttributes = 63;
    static constexpr std::size_t kMaxChildren = 1023;
    static constexpr std::size_t kMaxStringLength = 32767;
    // The deepest nesting (the root is at 0) that is read and written. Far above any real
    // document; keeps a hostile file from exhausting the stack.
    static constexpr int kMaxDepth = 256;

    // Encodes the element and its subtree. With `top` set the buffer is cleared first and the
    // checksum appended. Returns the buffer (valid until the next top-level encode), or null
    // when the tree cannot be carried by the form (logged).
    static const std::vector<std::uint8_t>* XmlToBml(const enXml& element, bool top = true);
    // Decodes a whole file's bytes; a new root the caller owns, or null with `why`, when given,
    // saying what is wrong with them ("its checksum does not match its contents").
    static enXml* BmlToXml(const std::uint8_t* bytes, std::size_t length, std::string* why = nullptr);

    // Index 0..12 of the first keyword equal to `text` (case-sensitive), or -1.
    static int FindKeyword(const std::string& text);
    // The type code the name's prefix selects (kUntyped when none).
    static int GetValueType(const std::string& name);
    // The 8-byte trailer value of `length` bytes.
    static std::uint64_t Checksum(const std::uint8_t* bytes, std::size_t length);

    // Appends a string in literal form (length in two bytes, big-endian, then the bytes).
    static void WriteString(const std::string& text);

    static std::vector<std::uint8_t> s_Buffer;

  private:
    struct tNameSlot
    {
        std::string_view m_Text;
        CNameAtom m_Atom;
    };
    // The read position, and a small cache of the names met so far in this document: documents
    // repeat a few names many times, and a hit skips the interning of the text.
    struct tReader
    {
        const std::uint8_t* pos;
        const std::uint8_t* end;
        tNameSlot names[64];
    };

    static bool WriteElement(const enXml& element, int depth);
    // A name or value: keyword byte when the text is a keyword, else the literal form. False
    // (logged) when the text cannot be carried.
    static bool WriteText(const std::string& text, const char* what);
    static void WriteTyped(const enXml& element, int type);

    static enXml* ReadElement(tReader& in, int depth);
    static bool ReadString(tReader& in, std::string& text);
    // A name string, interned; false on a read fault or an empty name.
    static bool ReadName(tReader& in, CNameAtom& name);
    static bool ReadTyped(tReader& in, int type, enXml& element);
};
