#include "tests/support/tool_run.h"

#include <cstdio>
#include <sys/wait.h>

ToolRun Tool(const std::string& command)
{
    ToolRun r{-1, ""};
    std::FILE* p = popen((command + " 2>&1").c_str(), "r");
    if (!p)
        return r;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, p)) > 0;)
        r.output.append(buffer, n);
    const int status = pclose(p);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

std::string Q(const std::filesystem::path& p)
{
    return "'" + p.string() + "'";
}
