// The typed accessors of enXml: text conversions of every value type, in one place.
#include "core/xml.h"
#include "platform/ascii.h"

#include "platform/numconv.h"

namespace
{

bool IsFalseText(const std::string& t) { return plat::EqualsNoCaseAscii(t, "false"); }

std::string Vector3Text(const plat::Vec3& v)
{
    return plat::FloatToText(v.x) + ',' + plat::FloatToText(v.y) + ',' + plat::FloatToText(v.z);
}

std::string BoxText(const plat::Box3& b) { return Vector3Text(b.vMin) + ',' + Vector3Text(b.vMax); }

// sscanf-style reads fill what the text supplies and keep the rest.
void ReadVector3(const std::string& t, plat::Vec3& v)
{
    float f[3] = {v.x, v.y, v.z};
    plat::ScanFloats(t, f, 3);
    v = {f[0], f[1], f[2]};
}

void ReadBox(const std::string& t, plat::Box3& b)
{
    float f[6] = {b.vMin.x, b.vMin.y, b.vMin.z, b.vMax.x, b.vMax.y, b.vMax.z};
    plat::ScanFloats(t, f, 6);
    b = {{f[0], f[1], f[2]}, {f[3], f[4], f[5]}};
}

} // namespace

const std::string* enXml::FindAttributeText(const CNameAtom& name) const
{
    const tAttribute* a = FindAttribute(name);
    return a ? &a->m_Value : nullptr;
}

const std::string* enXml::FindValueText(const CNameAtom& name) const
{
    const enXml* child = FindChild(name);
    return child ? child->FindAttributeText(g_NameAtomValue) : nullptr;
}

void enXml::SetAttributeText(const CNameAtom& name, std::string text)
{
    if (tAttribute* a = FindAttribute(name))
        a->m_Value = std::move(text);
    else
        m_Attributes.push_back({name, std::move(text)});
}

void enXml::SetValueText(const CNameAtom& name, std::string text)
{
    enXml* child = FindChild(name);
    if (!child)
        child = AddChild(name);
    child->SetAttributeText(g_NameAtomValue, std::move(text));
}

namespace
{
void ReadInt(const std::string& t, int& v) { v = plat::ParseInt(t); }
void ReadDword(const std::string& t, std::uint32_t& v) { plat::ParseHex(t, v); }
void ReadBool(const std::string& t, bool& v) { v = !IsFalseText(t); }
void ReadFloat(const std::string& t, float& v) { v = float(plat::ParseDouble(t)); }
void ReadString(const std::string& t, std::string& v) { v = t; }

// Every getter: find the text, convert it into the out value; false when there is none.
template <class V> bool Read(const std::string* text, V& value, void (*convert)(const std::string&, V&))
{
    if (!text)
        return false;
    convert(*text, value);
    return true;
}
} // namespace

// clang-format off
bool enXml::GetIntValue(const CNameAtom& n, int& v) const { return Read(FindValueText(n), v, ReadInt); }
bool enXml::GetIntAttribute(const CNameAtom& n, int& v) const { return Read(FindAttributeText(n), v, ReadInt); }
bool enXml::GetDwordValue(const CNameAtom& n, std::uint32_t& v) const { return Read(FindValueText(n), v, ReadDword); }
bool enXml::GetDwordAttribute(const CNameAtom& n, std::uint32_t& v) const { return Read(FindAttributeText(n), v, ReadDword); }
bool enXml::GetBoolValue(const CNameAtom& n, bool& v) const { return Read(FindValueText(n), v, ReadBool); }
bool enXml::GetBoolAttribute(const CNameAtom& n, bool& v) const { return Read(FindAttributeText(n), v, ReadBool); }
bool enXml::GetFloatValue(const CNameAtom& n, float& v) const { return Read(FindValueText(n), v, ReadFloat); }
bool enXml::GetFloatAttribute(const CNameAtom& n, float& v) const { return Read(FindAttributeText(n), v, ReadFloat); }
bool enXml::GetStringValue(const CNameAtom& n, std::string& v) const { return Read(FindValueText(n), v, ReadString); }
bool enXml::GetStringAttribute(const CNameAtom& n, std::string& v) const { return Read(FindAttributeText(n), v, ReadString); }
bool enXml::GetVector3Value(const CNameAtom& n, plat::Vec3& v) const { return Read(FindValueText(n), v, ReadVector3); }
bool enXml::GetVector3Attribute(const CNameAtom& n, plat::Vec3& v) const { return Read(FindAttributeText(n), v, ReadVector3); }
bool enXml::GetBoxValue(const CNameAtom& n, plat::Box3& v) const { return Read(FindValueText(n), v, ReadBox); }
bool enXml::GetBoxAttribute(const CNameAtom& n, plat::Box3& v) const { return Read(FindAttributeText(n), v, ReadBox); }
// clang-format on

bool enXml::GetBoolValueDefault(const CNameAtom& name, bool defaultValue) const
{
    bool v = defaultValue;
    GetBoolValue(name, v);
    return v;
}

bool enXml::GetOwnStringValue(std::string& value) const { return GetStringAttribute(g_NameAtomValue, value); }

void enXml::SetIntValue(const CNameAtom& name, int value) { SetValueText(name, plat::IntToText(value)); }
void enXml::SetIntAttribute(const CNameAtom& name, int value) { SetAttributeText(name, plat::IntToText(value)); }
void enXml::SetDwordValue(const CNameAtom& name, std::uint32_t value) { SetValueText(name, plat::HexToText(value)); }
void enXml::SetDwordAttribute(const CNameAtom& name, std::uint32_t value)
{
    SetAttributeText(name, plat::HexToText(value));
}
void enXml::SetBoolValue(const CNameAtom& name, bool value) { SetValueText(name, value ? "true" : "false"); }
void enXml::SetBoolAttribute(const CNameAtom& name, bool value) { SetAttributeText(name, value ? "true" : "false"); }
void enXml::SetFloatValue(const CNameAtom& name, float value) { SetValueText(name, plat::FloatToText(value)); }
void enXml::SetFloatAttribute(const CNameAtom& name, float value)
{
    SetAttributeText(name, plat::FloatToText(value));
}
void enXml::SetStringValue(const CNameAtom& name, const std::string& value) { SetValueText(name, value); }
void enXml::SetStringAttribute(const CNameAtom& name, const std::string& value) { SetAttributeText(name, value); }
void enXml::SetVector3Value(const CNameAtom& name, const plat::Vec3& value) { SetValueText(name, Vector3Text(value)); }
void enXml::SetVector3Attribute(const CNameAtom& name, const plat::Vec3& value)
{
    SetAttributeText(name, Vector3Text(value));
}
void enXml::SetBoxAttribute(const CNameAtom& name, const plat::Box3& value) { SetAttributeText(name, BoxText(value)); }
