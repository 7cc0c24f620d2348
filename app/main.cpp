// The program's entry point: the application is created, makes its window and device, runs its
// loop until the window closes, and is deleted.
#include "app/my_d3d_application.h"

int main()
{
    //  - the first pass over the command line (with the settings)
    CMyD3DApplication::Register();
    CD3DApplication* app = CD3DApplication::Instance();
    if (!app)
        return 1;

    int exitCode = 0;
    if (app->Create() < 0)
    {
        // The message is shown. Nothing was chosen and nothing runs: the teardown writes back
        // only what was read, and the run ends as a failure.
        app->Cleanup3DEnvironment();
        exitCode = 1;
    }
    else
    {
        //  - the second pass over the command line (with the settings)
        exitCode = app->Run();
    }
    app->DestroyInstance();
    return exitCode;
}
