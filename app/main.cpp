// The program's entry point. Until the application frame exists it starts the core services,
// writes the first and last log lines and exits.
#include "core/debug_log.h"

int main()
{
    CDebugLog* log = CDebugLog::Instance();
    log->Init();
    log->PrintAlways("=========== Program Started ============");
    log->PrintAlways("=========== Program Finished ===========");
    return 0;
}
