// Test fixtures: a temporary host folder, and one that stands in as the executable's folder
// ("Z:\") for the life of the test.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

class TempFolder
{
  public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return m_Path; }
    // Creates a file (and its folders) below the folder, relative path with '/'.
    void WriteFile(const std::string& relative, const std::string& content = "x") const;
    std::string ReadFile(const std::string& relative) const;
    bool Exists(const std::string& relative) const;

  private:
    std::filesystem::path m_Path;
};

// The messages of a debug-log file ("0001 (12:34:56.789): text" gives "text"), in order; empty
// when the file does not exist.
std::vector<std::string> LogMessages(const std::filesystem::path& logFile);

// A temporary folder mapped as the executable's folder while it lives. What the process read from
// the executable's folder before (the XML cache, the pack, the translations) is forgotten as it
// is mapped and as it goes, so a test meets only its own folder's documents.
class TempExeFolder : public TempFolder
{
  public:
    TempExeFolder();
    ~TempExeFolder();
    // The messages of the run's first debug-log file.
    std::vector<std::string> LogMessages() const { return ::LogMessages(Path() / "DebugLogs/Debug0000.log"); }
};
