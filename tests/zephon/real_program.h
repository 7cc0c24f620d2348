// The real program started as a user's system starts it: a copy of it and its data in a folder of
// its own, its standard error in a file, its per-user folders below a home of the test's, its close
// signals at their default or ignored; waits on what it writes, never on the clock alone.
#pragma once

#include "platform/process.h"
#include "tests/support/permission_overrides.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace real_program
{

namespace fs = std::filesystem;

// The program and the data it starts with (where built) in a folder of their own.
inline void CopyProgramAndData(const TempFolder& folder)
{
    const fs::path build = ZEPHON_BUILD_DIR;
    fs::copy_file(ZEPHON_PROGRAM, folder.Path() / "zephon");
    for (const char* data : {"Localisation.lbm", "ZephonPuzzle.grp"})
        if (fs::exists(build / data))
            fs::copy_file(build / data, folder.Path() / data);
}

// Starts `program` with the environment variables `names` left out (this process keeps them).
inline bool SpawnWithout(const fs::path& program, std::initializer_list<const char*> names, int& pid)
{
    std::vector<std::pair<std::string, std::string>> saved;
    for (const char* name : names)
        if (const char* value = std::getenv(name))
        {
            saved.emplace_back(name, value);
            unsetenv(name);
        }
    const bool spawned = plat::SpawnProcess(program.string(), {}, pid);
    for (const auto& [name, value] : saved)
        setenv(name.c_str(), value.c_str(), 1);
    return spawned;
}

// A run of the program to its end, with what it said on stderr.
struct EndedRun
{
    int status = -2;
    std::string stderrText;
    bool endedByItself = false;
};

// Runs the program of the folder `place` with `args` and the variables `set` given (an empty value
// leaves the variable out) until it ends by itself, killing it after a minute. Its stderr goes to
// a file of the folder, its per-user files under the folder's "user".
inline EndedRun RunToItsEnd(const fs::path& place, const std::vector<std::string>& args,
                     const std::vector<std::pair<std::string, std::string>>& set)
{
    const fs::path user = place / "user";
    std::vector<std::pair<std::string, std::string>> all = {
        {"HOME", user.string()}, {"XDG_DATA_HOME", ""}, {"XDG_CONFIG_HOME", ""}};
    all.insert(all.end(), set.begin(), set.end());
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
    for (const auto& [name, value] : all)
    {
        const char* old = std::getenv(name.c_str());
        saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        if (value.empty())
            unsetenv(name.c_str());
        else
            setenv(name.c_str(), value.c_str(), 1);
    }
    // The child's stderr is this process's at the moment it starts.
    const fs::path errors = place / "stderr.txt";
    std::fflush(stderr);
    const int kept = dup(2);
    const int file = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(file, 2);
    close(file);
    int pid = 0;
    const bool spawned = plat::SpawnProcess((place / "zephon").string(), args, pid);
    dup2(kept, 2);
    close(kept);
    for (const auto& [name, value] : saved)
    {
        if (value)
            setenv(name.c_str(), value->c_str(), 1);
        else
            unsetenv(name.c_str());
    }

    EndedRun run;
    if (!spawned)
        return run;
    run.endedByItself = plat::WaitProcess(pid, 60000, run.status);
    if (!run.endedByItself)
    {
        kill(pid, SIGKILL);
        plat::WaitProcess(pid, 60000, run.status);
    }
    std::ifstream in(errors);
    std::stringstream text;
    text << in.rdbuf();
    run.stderrText = text.str();
    return run;
}

inline EndedRun RunToItsEnd(const TempFolder& folder, const std::vector<std::string>& args,
                     const std::vector<std::pair<std::string, std::string>>& set)
{
    return RunToItsEnd(folder.Path(), args, set);
}

// The regular files under `folder`, relative.
inline std::vector<std::string> FilesUnder(const fs::path& folder)
{
    std::vector<std::string> files;
    if (fs::exists(folder))
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            if (entry.is_regular_file())
                files.push_back(fs::relative(entry.path(), folder).string());
    return files;
}

// Waits up to a minute until the program runs: its device is made once the closing line of
// the device's description stands in `log` (the restore step logs after it). False, with a
// failure added, when it ended by itself first (its exit status in `status`) or did not get
// that far.
inline bool WaitUntilRunning(int pid, const fs::path& log, int& status)
{
    for (int i = 0; i < 3000; ++i)
    {
        const std::vector<std::string> lines = LogMessages(log);
        if (std::find(lines.begin(), lines.end(), "---------------------------") != lines.end())
            return true;
        if (plat::WaitProcess(pid, 20, status))
        {
            ADD_FAILURE() << "the program ended by itself with status " << status;
            return false;
        }
    }
    ADD_FAILURE() << "the program did not get its device within a minute";
    return false;
}

inline void NoteSignal(int) {}

// The per-user folders (XDG_DATA_HOME, XDG_CONFIG_HOME) below `home` while it lives, for a
// program started meanwhile; this process's own come back at its end.
class HomeFolders
{
  public:
    explicit HomeFolders(const fs::path& home)
    {
        for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME"})
            m_Saved.emplace_back(name, std::getenv(name) ? std::getenv(name) : "");
        setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
    }
    ~HomeFolders()
    {
        for (const auto& [name, value] : m_Saved)
            setenv(name.c_str(), value.c_str(), 1);
    }
    HomeFolders(const HomeFolders&) = delete;
    HomeFolders& operator=(const HomeFolders&) = delete;

  private:
    std::vector<std::pair<std::string, std::string>> m_Saved;
};

// Starts `program` with its standard error going to the file `errors` and the per-user folders
// (XDG_DATA_HOME, XDG_CONFIG_HOME) below `home` (this process keeps its own), with `args`. Of the
// close signals, those in `ignored` are ignored in it (SIGHUP under nohup, SIGINT for a job
// started in the background by a shell without job control), the others at their default,
// whatever this process does.
inline bool SpawnWithErrorsAndHome(const fs::path& program, const fs::path& errors, const fs::path& home, int& pid,
                            const std::vector<std::string>& args = {}, const std::vector<int>& ignored = {})
{
    const int file = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (file < 0)
        return false;
    const HomeFolders folders(home);
    std::fflush(stderr);
    const int kept = dup(2);
    dup2(file, 2);
    // A handler of this process is the default in the program it starts; an ignored signal stays.
    // This process has its own dispositions back once the program is started.
    const int closeSignals[] = {SIGINT, SIGTERM, SIGHUP};
    struct sigaction before[std::size(closeSignals)] = {};
    for (std::size_t i = 0; i < std::size(closeSignals); ++i)
    {
        struct sigaction action = {};
        const bool ignore = std::find(ignored.begin(), ignored.end(), closeSignals[i]) != ignored.end();
        action.sa_handler = ignore ? SIG_IGN : NoteSignal;
        sigemptyset(&action.sa_mask);
        sigaction(closeSignals[i], &action, &before[i]);
    }
    const bool spawned = plat::SpawnProcess(program.string(), args, pid);
    for (std::size_t i = 0; i < std::size(closeSignals); ++i)
        sigaction(closeSignals[i], &before[i], nullptr);
    dup2(kept, 2);
    close(kept);
    close(file);
    return spawned;
}

// Waits until the program runs, then ends it with SIGTERM; its exit status.
inline int RunUntilRunningThenTerminate(int pid, const fs::path& log)
{
    int status = -2; // stays so unless the program ended
    if (!WaitUntilRunning(pid, log, status) && status != -2)
        return status;
    kill(pid, SIGTERM);
    EXPECT_TRUE(plat::WaitProcess(pid, 60000, status));
    return status;
}

// Whether the process `pid` ignores `signal`, as the kernel has it.
inline bool IgnoresSignal(int pid, int signal)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("SigIgn:", 0) == 0)
            return (std::stoull(line.substr(7), nullptr, 16) >> (signal - 1)) & 1;
    return false;
}

// How often `part` stands in `text`.
inline int Occurrences(const std::string& text, const std::string& part)
{
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

inline std::string FileText(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// As SpawnWithErrorsAndHome, the program started without the powers that let the superuser read
// and write whatever the permissions say (permission_overrides.h): a file of mode 000 refuses it
// as it refuses any user.
inline bool SpawnAsAnyUserWithErrorsAndHome(const fs::path& program, const fs::path& errors, const fs::path& home,
                                     int& pid)
{
    const int file = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (file < 0)
        return false;
    const HomeFolders folders(home);
    std::string path = program.string();
    char* argv[] = {path.data(), nullptr};
    std::fflush(stderr);
    const pid_t child = fork();
    if (child == 0)
    {
        dup2(file, 2);
        DropPermissionOverridesForExec();
        execv(argv[0], argv);
        _exit(127);
    }
    close(file);
    pid = child;
    return child > 0;
}

} // namespace real_program
