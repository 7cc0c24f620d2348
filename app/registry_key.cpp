#include "app/registry_key.h"

#include "core/debug_log.h"

bool CRegistryKey::Open()
{
    Close();
    using R = plat::SettingsStore::OpenResult;
    const R result = m_Store.Open(plat::SettingsFolderHost());
    if (result == R::Failed)
        return false;
    if (result == R::Unreadable)
    {
        CDebugLog::Instance()->Print(1, "Error: the settings file \"%s\" cannot be read; the defaults are used and "
                                        "nothing is written over it.",
                                     m_Store.FilePath().c_str());
        m_Store = plat::SettingsStore();
        return false;
    }
    if (result == R::Damaged)
        CDebugLog::Instance()->Print(1, "Warning: the settings file \"%s\" is damaged; %s%s%s and the defaults are used.",
                                     m_Store.FilePath().c_str(),
                                     m_Store.KeptAs().empty() ? "it could not be moved aside" : "it was kept as \"",
                                     m_Store.KeptAs().empty() ? "" : (m_Store.FilePath() + m_Store.KeptAs()).c_str(),
                                     m_Store.KeptAs().empty() ? "" : "\"");
    // A new key exists from the moment it is opened, as a registry key would.
    m_bDirty = result != R::Opened;
    return true;
}

void CRegistryKey::Close()
{
    if (m_Store.IsOpen() && m_bDirty && !m_Store.Save())
        CDebugLog::Instance()->Print(1, "Error: could not write the settings file \"%s\".",
                                     m_Store.FilePath().c_str());
    m_bDirty = false;
    m_Store = plat::SettingsStore();
}

void CRegistryKey::CloseUnwritten()
{
    m_bDirty = false;
    Close();
}

bool CRegistryKey::GetInt(const char* name, std::uint32_t& value) const { return m_Store.GetInt(name, value); }

bool CRegistryKey::GetString(const char* name, std::string& value) const { return m_Store.GetString(name, value); }

bool CRegistryKey::SetInt(const char* name, std::uint32_t value)
{
    if (!m_Store.IsOpen())
        return false;
    std::uint32_t old;
    if (!m_Store.GetInt(name, old) || old != value)
    {
        m_Store.SetInt(name, value);
        m_bDirty = true;
    }
    return true;
}

bool CRegistryKey::SetDefaultString(const std::string& value)
{
    if (!m_Store.IsOpen())
        return false;
    std::string old;
    if (!m_Store.GetString("@", old) || old != value)
    {
        m_Store.SetString("@", value);
        m_bDirty = true;
    }
    return true;
}

void ReadIntRegKey(const CRegistryKey* key, const char* name, std::uint32_t* destination, std::uint32_t defaultValue)
{
    if (!destination)
        return;
    if (!key || !key->GetInt(name, *destination))
        *destination = defaultValue;
}

gfx::Result WriteIntRegKey(CRegistryKey* key, const char* name, std::uint32_t value)
{
    return key && key->SetInt(name, value) ? gfx::result::Ok : gfx::result::Fail;
}
