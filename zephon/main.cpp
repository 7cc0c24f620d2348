// The program's entry point: the first pass over the command line, then the application is
// created, makes its window and device, takes the second pass, runs its loop until the window
// closes, and is deleted.
#include "app/command_line.h"
#include "core/group_file.h"
#include "platform/failed_saves.h"
#include "platform/third_party_leaks.h"
#include "platform/video_system.h"
#include "zephon/my_d3d_application.h"

#include <string>
#include <vector>

ZEPHON_LEAK_CHECKER_DEFAULTS

int main(int argc, char** argv)
{
    plat::SetDriverDefaults();
    // Linux hands the arguments over already split.
    const std::vector<std::string> words(argv + 1, argv + argc);
    PreParseCommandLine(words);

    CMyD3DApplication::Register();
    auto* app = static_cast<CMyD3DApplication*>(CD3DApplication::Instance());
    if (!app)
        return 1;

    int exitCode = 0;
    if (!CGroupFile::Instance()->IsOpen())
    {
        // Without its pack the game has nothing to show: the failed start-up's message, and the
        // run ends as a failure before any window opens or anything is written.
        app->DisplayErrorMsg(D3DAPP_E_MEDIA_NOT_FOUND, MSG_FATAL);
        exitCode = 1;
    }
    else if (app->Create() < 0)
    {
        // The message is shown. Nothing was chosen and nothing runs: the teardown writes back
        // only what was read, and the run ends as a failure.
        app->Cleanup3DEnvironment();
        exitCode = 1;
    }
    else
    {
        app->ParseCommandLine(words);
        exitCode = app->Run();
    }
    app->DestroyInstance();
    // A save that failed has been said on standard error, and fails the run.
    return exitCode != 0 || !plat::AnySaveFailed() ? exitCode : 1;
}
