#include "core/xml.h"

enXml::enXml(CNameAtom name) : m_Name(name) {}

enXml::enXml(CNameAtom name, const tAttribute& first) : m_Name(name) { m_Attributes.push_back(first); }

enXml::~enXml() = default;

enXml* enXml::FindChild(const CNameAtom& name) const
{
    for (enXml* c = m_pFirstChild; c; c = c->m_pNextSibling)
        if (c->m_Name.Matches(name))
            return c;
    return nullptr;
}

enXml* enXml::AddChild(const CNameAtom& name)
{
    auto* child = new enXml(name);
    AppendChild(child);
    return child;
}

enXml::tAttribute* enXml::FindAttribute(const CNameAtom& name)
{
    for (tAttribute& a : m_Attributes)
        if (a.CompareName(name) == 0)
            return &a;
    return nullptr;
}

const enXml::tAttribute* enXml::FindAttribute(const CNameAtom& name) const
{
    return const_cast<enXml*>(this)->FindAttribute(name);
}

enXml* enXml::Clone() const
{
    auto* copy = new enXml(m_Name);
    copy->m_Attributes = m_Attributes;
    if (m_pFileName)
        copy->m_pFileName = std::make_unique<std::string>(*m_pFileName);
    for (const enXml* c = m_pFirstChild; c; c = c->m_pNextSibling)
        copy->AppendChild(c->Clone());
    return copy;
}

void enXml::CopyFrom(const enXml& source)
{
    // Appending copies of our own children to ourselves would never end: copy a snapshot.
    if (&source == this || source.IsAncestorOf(this))
    {
        std::unique_ptr<enXml> snapshot(source.Clone());
        CopyFrom(*snapshot);
        return;
    }
    m_Attributes = source.m_Attributes;
    m_Name = source.m_Name;
    if (source.m_pFileName)
        m_pFileName = std::make_unique<std::string>(*source.m_pFileName);
    for (const enXml* c = source.m_pFirstChild; c; c = c->m_pNextSibling)
        AppendChild(c->Clone());
}

const enXml* enXml::Root() const
{
    const enXml* r = this;
    while (r->m_pParent)
        r = r->m_pParent;
    return r;
}

std::string enXml::GetRootName() const
{
    std::string name;
    Root()->GetStringAttribute(g_NameAtomName, name);
    return name;
}

void enXml::SetFileName(const std::string& path)
{
    const_cast<enXml*>(Root())->m_pFileName = std::make_unique<std::string>(path);
}

std::string enXml::GetFileName() const
{
    const enXml* r = Root();
    return r->m_pFileName ? *r->m_pFileName : std::string();
}
