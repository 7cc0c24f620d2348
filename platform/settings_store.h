// The per-user settings store that stands in for the registry key of the program: one small text
// file of "name=value" lines under $XDG_CONFIG_HOME/Tarvik Games/Zephon Puzzle/, replaced
// atomically on every save. Values are 32-bit numbers or texts; "@" names the key's default value.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace plat
{

// The folder of the settings file ($XDG_CONFIG_HOME, else ~/.config, + "/Tarvik Games/Zephon
// Puzzle"); "" when neither variable is set.
std::string SettingsFolderHost();
// The settings file in that folder; "" when the folder is unknown.
std::string SettingsFileHost();
// The per-user application-data root ($XDG_DATA_HOME, else ~/.local/share), created when missing;
// "" when neither variable is set or it cannot be created.
std::string UserDataRootHost();

class SettingsStore
{
  public:
    enum class OpenResult
    {
        Opened,     // the file was read
        Created,    // there was none: the store starts empty
        Damaged,    // the file could not be taken (empty, a line that is no setting, not a regular
                    // file, too large): it was moved aside (KeptAs), the store starts empty
        Unreadable, // the file is there but the system refuses to open it (no permission): the
                    // store is not open, so nothing is written over the file
        Failed,     // the folder cannot be made: nothing can be read or kept
    };

    // Opens the store in `hostFolder` (created when missing), reading its file.
    OpenResult Open(const std::string& hostFolder);
    bool IsOpen() const { return !m_FilePath.empty(); }
    const std::string& FilePath() const { return m_FilePath.empty() ? m_LockedPath : m_FilePath; }
    // After Damaged: the suffix the damaged file was kept under (".bad", ".bad.1", ...), "" when
    // it could not be moved.
    const std::string& KeptAs() const { return m_KeptAs; }
    // After Damaged or Unreadable: why, in words that follow the file's name after Damaged ("is
    // damaged", "is not a regular file"), the system's reason after Unreadable ("Permission
    // denied").
    const std::string& Refusal() const { return m_Refusal; }

    // False (value unchanged) when the name is absent or does not hold a 32-bit number.
    bool GetInt(const std::string& name, std::uint32_t& value) const;
    void SetInt(const std::string& name, std::uint32_t value);
    bool GetString(const std::string& name, std::string& value) const;
    void SetString(const std::string& name, const std::string& value);

    // After Failed: why the folder could not be made (the system's reason).
    const std::string& OpenFailure() const { return m_OpenFailure; }

    // Writes the file atomically; false (old file whole) on failure or when not open, with the
    // reason in `why` when given.
    bool Save(std::string* why = nullptr) const;

  private:
    std::string m_FilePath;
    std::string m_LockedPath; // the unreadable file of the last Open
    std::string m_KeptAs;
    std::string m_Refusal;
    std::string m_OpenFailure;
    std::map<std::string, std::string> m_Values;
};

} // namespace plat
