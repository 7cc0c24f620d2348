#include "platform/process.h"

#include <chrono>
#include <cstdlib>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <utility>
#include <unistd.h>

extern char** environ;

namespace plat
{

int CurrentProcessId()
{
    return int(getpid());
}

bool IsExecutableFile(const std::string& hostPath)
{
    struct stat st;
    return stat(hostPath.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(hostPath.c_str(), X_OK) == 0;
}

bool SpawnProcess(const std::string& hostPath, const std::vector<std::string>& args, int& pid)
{
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(hostPath.c_str()));
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    pid_t child = 0;
    if (posix_spawn(&child, hostPath.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    pid = int(child);
    return true;
}

std::string FindProgramOnPath(const std::string& name)
{
    const char* path = std::getenv("PATH");
    if (name.empty() || name.find('/') != std::string::npos)
        return IsExecutableFile(name) ? name : std::string();
    std::string folders = path && *path ? path : "/usr/local/bin:/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= folders.size())
    {
        std::size_t end = folders.find(':', start);
        if (end == std::string::npos)
            end = folders.size();
        std::string folder = folders.substr(start, end - start);
        if (folder.empty())
            folder = ".";
        std::string candidate = folder + "/" + name;
        if (IsExecutableFile(candidate))
            return candidate;
        start = end + 1;
    }
    return std::string();
}

bool OpenInBrowser(const std::string& url)
{
    const char* off = std::getenv("ZEPHON_NO_BROWSER");
    if (off && *off && std::string(off) != "0")
        return false;
    std::string opener = FindProgramOnPath("xdg-open");
    int pid = 0;
    return !opener.empty() && SpawnProcess(opener, {url}, pid);
}

namespace
{
ExitHook& TheExitHook()
{
    static ExitHook hook;
    return hook;
}
} // namespace

void ExitProgram(int code)
{
    if (TheExitHook())
        TheExitHook()(code);
    std::exit(code);
}

void SetExitHook(ExitHook hook)
{
    TheExitHook() = std::move(hook);
}

bool ReapProcess(int pid)
{
    if (pid <= 0)
        return false;
    int status = 0;
    return waitpid(pid_t(pid), &status, WNOHANG) == pid_t(pid);
}

bool WaitProcess(int pid, int timeoutMs, int& status)
{
    if (pid <= 0)
        return false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;)
    {
        int raw = 0;
        const pid_t r = waitpid(pid_t(pid), &raw, WNOHANG);
        if (r == pid_t(pid))
        {
            status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
            return true;
        }
        if (r < 0 || std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

} // namespace plat
