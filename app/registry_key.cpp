#include "app/registry_key.h"

#include "app/failed_save.h"
#include "app/user_file_read.h"
#include "core/debug_log.h"

#include <cstdint>
#include <cstdio>

namespace
{

// A stored value as a log line can show it: bytes outside printable ASCII as "\xNN", and a long
// value cut.
std::string PrintableValue(const std::string& value)
{
    constexpr std::size_t kShown = 40;
    std::string shown;
    for (std::size_t i = 0; i < value.size() && i < kShown; ++i)
    {
        const auto c = static_cast<unsigned char>(value[i]);
        if (c >= 0x20 && c < 0x7F && c != '\\' && c != '"')
            shown += static_cast<char>(c);
        else
        {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            shown += escaped;
        }
    }
    if (value.size() > kShown)
        shown += "...";
    return shown;
}

} // namespace

bool CRegistryKey::Open()
{
    Close();
    using R = plat::SettingsStore::OpenResult;
    const R result = m_Store.Open(plat::SettingsFolderHost());
    m_sOpenFailure.clear();
    if (result == R::Failed)
    {
        m_sOpenFailure = m_Store.OpenFailure();
        return false;
    }
    const tUserFileKind kind = {"settings file", "the default window settings", false};
    if (result == R::Unreadable)
    {
        // Left as it is: the run's close does not write the defaults over it.
        SayUserFileLeftAsItIs(kind, m_Store.FilePath(), "cannot be read: " + m_Store.Refusal(),
                              "it could not be read at the start (" + m_Store.Refusal() + ")", kind.instead);
        m_Store = plat::SettingsStore();
        return false;
    }
    if (result == R::Damaged)
    {
        if (m_Store.KeptAs().empty())
        {
            // Not moved: it stays, and nothing is written over it in this run.
            SayUserFileLeftAsItIs(kind, m_Store.FilePath(),
                                  m_Store.Refusal() + " and could not be moved aside",
                                  "it " + m_Store.Refusal() + " and could not be moved aside", kind.instead);
            m_Store = plat::SettingsStore();
            return false;
        }
        SayUserFileKeptAside(kind, m_Store.FilePath(), m_Store.Refusal(), m_Store.KeptAs(), kind.instead);
    }
    // A new key exists from the moment it is opened, as a registry key would.
    m_bDirty = result != R::Opened;
    return true;
}

void CRegistryKey::Close()
{
    std::string why;
    if (m_Store.IsOpen() && m_bDirty && !SaveRefusedForKeptHostFile("settings file", m_Store.FilePath()) &&
        !m_Store.Save(&why))
        ReportFailedHostSave("settings file", m_Store.FilePath(), why);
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
    if (key && key->GetInt(name, *destination))
        return;
    *destination = defaultValue;
    // Absent is the ordinary case; present but no number (a word, a sign, too many digits, a
    // stray byte) is a damaged value, said once as it is replaced.
    std::string text;
    if (key && key->GetString(name, text))
        CDebugLog::Instance()->Print(
            1, "Warning! \"%s\": %s is \"%s\", not a number from 0 to %u; %u is taken instead.",
            key->FilePath().c_str(), name, PrintableValue(text).c_str(), UINT32_MAX, defaultValue);
}

gfx::Result WriteIntRegKey(CRegistryKey* key, const char* name, std::uint32_t value)
{
    return key && key->SetInt(name, value) ? gfx::result::Ok : gfx::result::Fail;
}
