// The numbered debug log of a run: one line per message with a running line number and the
// local time to the millisecond, in "DebugLogs" beside the executable, a new file every 1000
// lines. A message is written when its level is at or below the log level (1 errors,
// 2 warnings, 3 start-up steps, 4 cache chatter, 5 traces); PrintAlways ignores the level.
// Nothing is written before Init. Each line opens and closes the file, so a crash loses nothing.
// Each run writes files of its own: a run alone in the folder deletes the earlier runs' logs and
// numbers its files from Debug0000.log on; a run that starts while another still writes there
// leaves that run's files alone, and each new file of either takes the next number no file has.
#pragma once

#include "core/singleton.h"
#include "platform/run_folder_lock.h"

#include <cstdarg>
#include <string>

class CDebugLog : public tmSingleton<CDebugLog>
{
  public:
    virtual ~CDebugLog() = default;

    // Creates the log folder, deletes the logs of earlier runs (when no other run uses the folder)
    // and starts file 0 (made by the first line, under the first number free then).
    void Init();
    void Print(int level, const char* format, ...) __attribute__((format(printf, 3, 4)));
    void PrintAlways(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // A failure the user must learn of (a run that ends in failure because of it): written
    // whatever the level, and to standard error as well when the log cannot hold it (not
    // started, or its file cannot be written, as in a read-only program folder).
    void PrintFailure(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Deletes every "debug*.log" in the log folder, whatever the case of the names.
    void DeleteOldLogs();

    // The level messages must not exceed: 1 until the options exist, then their iDebugInfoLevel,
    // read at every message so a change of the option takes effect at once.
    void SetLevel(int level) { m_iDebugInfoLevel = level; }
    // Reads the level from `level` from now on (null: back to the level of SetLevel).
    void SetLevelSource(const int* level) { m_pLevelSource = level; }
    int GetLevel() const { return m_pLevelSource ? *m_pLevelSource : m_iDebugInfoLevel; }

    int m_LineCount = 0;
    int m_FileIndex = -1; // -1 until Init: nothing is written
    std::string m_FilePath;

  private:
    // False when the line did not reach the file.
    bool Write(const char* format, va_list args) __attribute__((format(printf, 2, 0)));
    static std::string FolderPath();
    static std::string FilePathOf(int index);
    // Creates the first file numbered `index` or later that no file has yet, and returns its
    // path (the path of `index` when none can be created).
    static std::string ClaimFile(int index);

    int m_iDebugInfoLevel = 1;
    const int* m_pLevelSource = nullptr;
    plat::RunFolderLock m_LogFolderLock; // from Init on: tells other runs that this one writes there
    bool m_FileClaimed = false;          // m_FilePath is this run's own file
};
