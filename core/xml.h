// The one document model: every data file, the broker and saved state are trees of enXml
// elements. An element has an interned name, ordered attributes {name, text} and ordered
// children. Values are text, converted by typed accessors; a value lives either in an attribute
// of the element itself or in the "Value" attribute of a named child (the child-value form).
// Names are looked up by the case-insensitive match rule of CNameAtom, first match wins.
#pragma once

#include "core/name_atom.h"
#include "core/tree.h"
#include "platform/vec.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class enXml : public tmTree<enXml>
{
  public:
    struct tAttribute
    {
        CNameAtom m_Name;
        std::string m_Value;

        // 0 when the attribute's name matches `name` by the lookup rule, else non-zero.
        int CompareName(const CNameAtom& name) const { return m_Name.Matches(name) ? 0 : 1; }
    };

    explicit enXml(CNameAtom name = CNameAtom());
    enXml(CNameAtom name, const tAttribute& first);
    ~enXml() override;

    // --- structure ---
    enXml* FindChild(const CNameAtom& name) const;
    enXml* AddChild(const CNameAtom& name);
    tAttribute* FindAttribute(const CNameAtom& name);
    const tAttribute* FindAttribute(const CNameAtom& name) const;
    // A deep copy without a parent; the caller owns it.
    enXml* Clone() const;
    // Takes the source's name, attributes and file name (when it has one) and appends copies of
    // its children after this element's own. Copying from itself or an ancestor copies a
    // snapshot taken first.
    void CopyFrom(const enXml& source);
    // The "Name" attribute of the tree's root, or "".
    std::string GetRootName() const;
    // The file name kept on the tree's root.
    void SetFileName(const std::string& path);
    std::string GetFileName() const;

    // --- typed accessors: "Value" of the first matching child, or an own attribute ---
    // Getters return false and leave `value` unchanged when the child, its "Value" or the
    // attribute is missing. Setters create what is missing and leave everything else alone.
    bool GetIntValue(const CNameAtom& name, int& value) const;
    bool GetIntAttribute(const CNameAtom& name, int& value) const;
    void SetIntValue(const CNameAtom& name, int value);
    void SetIntAttribute(const CNameAtom& name, int value);

    bool GetDwordValue(const CNameAtom& name, std::uint32_t& value) const;
    bool GetDwordAttribute(const CNameAtom& name, std::uint32_t& value) const;
    void SetDwordValue(const CNameAtom& name, std::uint32_t value);
    void SetDwordAttribute(const CNameAtom& name, std::uint32_t value);

    bool GetBoolValue(const CNameAtom& name, bool& value) const;
    bool GetBoolAttribute(const CNameAtom& name, bool& value) const;
    void SetBoolValue(const CNameAtom& name, bool value);
    void SetBoolAttribute(const CNameAtom& name, bool value);
    bool GetBoolValueDefault(const CNameAtom& name, bool defaultValue) const;

    bool GetFloatValue(const CNameAtom& name, float& value) const;
    bool GetFloatAttribute(const CNameAtom& name, float& value) const;
    void SetFloatValue(const CNameAtom& name, float value);
    void SetFloatAttribute(const CNameAtom& name, float value);

    bool GetStringValue(const CNameAtom& name, std::string& value) const;
    bool GetStringAttribute(const CNameAtom& name, std::string& value) const;
    void SetStringValue(const CNameAtom& name, const std::string& value);
    void SetStringAttribute(const CNameAtom& name, const std::string& value);
    // This element's own "Value" text.
    bool GetOwnStringValue(std::string& value) const;

    bool GetVector3Value(const CNameAtom& name, plat::Vec3& value) const;
    bool GetVector3Attribute(const CNameAtom& name, plat::Vec3& value) const;
    void SetVector3Value(const CNameAtom& name, const plat::Vec3& value);
    void SetVector3Attribute(const CNameAtom& name, const plat::Vec3& value);

    bool GetBoxValue(const CNameAtom& name, plat::Box3& value) const;
    bool GetBoxAttribute(const CNameAtom& name, plat::Box3& value) const;
    void SetBoxAttribute(const CNameAtom& name, const plat::Box3& value);

    // --- files (compact binary form, through the XML cache) ---
    // Fills this (fresh) element with a copy of the cached tree of `path`; false when the
    // document cannot be loaded (the cache has logged why).
    bool LoadFromFile(const std::string& path);
    // Writes the tree in compact binary form to `path` with its last three characters replaced
    // by "lbm", made absolute against the executable's folder as the cache does. The file is
    // replaced whole or not at all: false, with the old file untouched, when the path is too
    // short, the tree cannot be stored in the binary form, or the file cannot be written; `why`,
    // when given, then says which.
    bool SaveToFile(const std::string& path, std::string* why = nullptr) const;

    std::vector<tAttribute> m_Attributes;
    CNameAtom m_Name;
    std::unique_ptr<std::string> m_pFileName; // on a document's root only

  private:
    const std::string* FindValueText(const CNameAtom& name) const;
    const std::string* FindAttributeText(const CNameAtom& name) const;
    void SetValueText(const CNameAtom& name, std::string text);
    void SetAttributeText(const CNameAtom& name, std::string text);
    const enXml* Root() const;
};
