// The program's entry point: the first pass over the command line, then the application is
// created, makes its window and device, takes the second pass, runs its loop until the window
// closes, and is deleted.
#include "app/command_line.h"
#include "app/failed_save.h"
#include "core/debug_log.h"
#include "core/group_file.h"
#include "platform/host_paths.h"
#include "platform/terminal_text.h"
#include "platform/third_party_leaks.h"
#include "platform/video_system.h"
#include "zephon/my_d3d_application.h"

#include <cstdio>
#include <string>
#include <vector>

ZEPHON_LEAK_CHECKER_DEFAULTS

namespace
{

// The exit statuses of a run that did not go as asked.
constexpr int kFailed = 1;         // the game could not start or ended on an error
constexpr int kRefusedRequest = 2; // the command line asks for what the game does not have

// The pack and what is wrong with it, for the failed start's message; a damaged pack (cut short,
// or bytes that differ from its checksums) is mended only by a whole copy.
std::string PackProblem()
{
    const CGroupFile* pack = CGroupFile::Instance();
    const std::string& error = pack->GetOpenError();
    return "The game's data file " + plat::HostPathForMessage(pack->GetFileName()) + " " + error + "." +
           (error.rfind("is damaged: ", 0) == 0 ? " Reinstall the game to replace it." : "");
}

} // namespace

int main(int argc, char** argv)
{
    plat::SetDriverDefaults();
    // Linux hands the arguments over already split.
    const std::vector<std::string> words(argv + 1, argv + argc);
    PreParseCommandLine(words);
    // Words that are no switch of the game are skipped; the user is told once, at the start. What
    // echoes the command line's words shows their control characters and bytes that are no UTF-8
    // escaped, so that each stays on its line.
    if (const std::string note = UnknownSwitchesNote(words); !note.empty())
        std::fprintf(stderr, "zephon: %s\n", plat::TerminalText(note).c_str());

    CMyD3DApplication::Register();
    auto* app = static_cast<CMyD3DApplication*>(CD3DApplication::Instance());
    if (!app)
        return kFailed;

    int exitCode = 0;
    std::string refusal;
    if (!CGroupFile::Instance()->IsOpen())
    {
        // Without its pack the game has nothing to show: the failed start-up's message, and the
        // run ends as a failure before any window opens or anything is written.
        app->DisplayErrorMsg(D3DAPP_E_MEDIA_NOT_FOUND, MSG_FATAL, PackProblem());
        exitCode = kFailed;
    }
    else if (refusal = app->RefuseCommandLine(words); !refusal.empty())
    {
        // A level, episode or scene the game does not have, or the cache rebuild with something
        // to play or show: refused before any window opens or anything is written, so no player
        // is saved holding it and no run waits for what never comes.
        CDebugLog::Instance()->Print(1, "Refused: %s", refusal.c_str());
        std::fprintf(stderr, "zephon: %s\n", plat::TerminalText(refusal).c_str());
        exitCode = kRefusedRequest;
    }
    else if (app->Create() < 0)
    {
        // The message is shown. Nothing ran: the teardown writes nothing back, and the run ends
        // as a failure.
        app->Cleanup3DEnvironment();
        exitCode = kFailed;
    }
    else
    {
        app->ParseCommandLine(words);
        exitCode = app->Run();
    }
    app->DestroyInstance();
    // A save that failed has been said on standard error, and fails the run.
    return exitCode != 0 || !AnySaveFailed() ? exitCode : kFailed;
}
