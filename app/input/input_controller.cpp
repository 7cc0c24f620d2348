// The shared part of the input controllers: defaults, loading and saving the named bindings.
#include "app/input/input_controller.h"

#include "core/debug_log.h"
#include "core/xml.h"
#include "platform/numconv.h"

bool CInputController::SetDefaults()
{
    m_Bindings.clear();
    for (const tBindingRow& row : Rows())
        m_Bindings.push_back(row.m_iDefault);
    return true;
}

bool CInputController::Clear()
{
    m_Bindings.clear();
    return true;
}

void CInputController::Load(const enXml& element)
{
    std::span<const tBindingRow> rows = Rows();
    for (std::size_t action = 0; action < rows.size() && action < m_Bindings.size(); ++action)
    {
        const char* name = rows[action].m_pName;
        if (!*name)
            continue;
        std::string text;
        if (!element.GetStringValue(name, text))
            continue;
        std::uint32_t value = 0;
        bool parsed = plat::ParseHex(text, value);
        auto code = static_cast<std::int32_t>(value);
        if (!parsed || (code != -1 && !IsUsableCode(static_cast<int>(action), code)))
        {
            CDebugLog::Instance()->Print(
                2,
                "Warning: Controls %s %s has the value \"%s\", which is no usable code; "
                "keeping %x.",
                GetElementName(), name, text.c_str(), static_cast<unsigned>(m_Bindings[action]));
            continue;
        }
        m_Bindings[action] = code;
    }
}

void CInputController::Save(enXml& element) const
{
    std::span<const tBindingRow> rows = Rows();
    for (std::size_t action = 0; action < rows.size() && action < m_Bindings.size(); ++action)
        if (*rows[action].m_pName)
            element.SetStringValue(rows[action].m_pName,
                                   plat::HexToText(static_cast<std::uint32_t>(m_Bindings[action])));
}

std::int32_t CInputController::GetBinding(const std::string& name) const
{
    if (name.empty())
        return -1;
    std::span<const tBindingRow> rows = Rows();
    for (std::size_t action = 0; action < rows.size(); ++action)
        if (name == rows[action].m_pName)
            return Binding(static_cast<int>(action));
    return -1;
}

bool CInputController::SetBinding(const std::string& name, std::int32_t code)
{
    if (name.empty())
        return false;
    std::span<const tBindingRow> rows = Rows();
    for (std::size_t action = 0; action < rows.size() && action < m_Bindings.size(); ++action)
        if (name == rows[action].m_pName)
        {
            if (code != -1 && !IsUsableCode(static_cast<int>(action), code))
                return false;
            m_Bindings[action] = code;
            return true;
        }
    return false;
}
