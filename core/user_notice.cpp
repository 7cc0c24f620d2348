#include "core/user_notice.h"

#include "core/debug_log.h"
#include "platform/terminal_text.h"

#include <cstdio>
#include <set>

namespace
{

std::set<std::string>& Said()
{
    static std::set<std::string> subjects;
    return subjects;
}

} // namespace

bool SayToUserOnce(const std::string& subject, const std::string& text)
{
    if (!Said().insert(subject).second)
        return false;
    const std::string line = plat::TerminalText(text);
    CDebugLog::Instance()->Print(1, "%s", line.c_str());
    std::fprintf(stderr, "zephon: %s\n", line.c_str());
    std::fflush(stderr);
    return true;
}

bool LogToUserOnce(const std::string& subject, const std::string& text)
{
    if (!Said().insert(subject).second)
        return false;
    CDebugLog::Instance()->Print(1, "%s", plat::TerminalText(text).c_str());
    return true;
}

bool WasSaidToUser(const std::string& subject)
{
    return Said().count(subject) != 0;
}

void ForgetSaidToUser()
{
    Said().clear();
}
