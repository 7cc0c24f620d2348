// The program's registry key: window and display settings and the game-finished flag, kept for
// the current user in the settings store. Open reads it (creating it when missing); changes are
// written back whole when the key is closed.
#pragma once

#include "platform/gfx/types.h"
#include "platform/settings_store.h"

#include <cstdint>
#include <string>

class CRegistryKey
{
  public:
    CRegistryKey() = default;
    CRegistryKey(const CRegistryKey&) = delete;
    CRegistryKey& operator=(const CRegistryKey&) = delete;
    ~CRegistryKey() { Close(); }

    // Opens or creates the key; false when it cannot be, or when its file is there but cannot be
    // read (logged; the key stays closed, so nothing is written over the file). A damaged store
    // is logged, kept aside and replaced by an empty one.
    bool Open();
    // After an Open that failed because the settings' folder cannot be made (or there is no home
    // folder): why; "" otherwise (opened, or a file there that cannot be read).
    const std::string& OpenFailure() const { return m_sOpenFailure; }
    // Writes back what changed and closes the key.
    void Close();
    // Closes the key without writing anything back: a read at the start leaves no file behind.
    void CloseUnwritten();

    // The file the key is kept in ("" when it is not open).
    const std::string& FilePath() const { return m_Store.FilePath(); }
    bool GetInt(const char* name, std::uint32_t& value) const;
    // False (value unchanged) when the name is absent.
    bool GetString(const char* name, std::string& value) const;
    bool SetInt(const char* name, std::uint32_t value);
    bool SetDefaultString(const std::string& value);

  private:
    plat::SettingsStore m_Store;
    bool m_bDirty = false;
    std::string m_sOpenFailure;
};

// The stored 32-bit value, or `defaultValue` when it cannot be read (absent or not a number; a
// value there that is no number gets a log line naming the file, the value and the default).
void ReadIntRegKey(const CRegistryKey* key, const char* name, std::uint32_t* destination, std::uint32_t defaultValue);
// Stores a 32-bit value: 0, or E_FAIL when the key refuses it.
gfx::Result WriteIntRegKey(CRegistryKey* key, const char* name, std::uint32_t value);
