// A program that shows its message box as SDL does on X11, for the message box tests: the box is
// a child process, forked without a new program, that the program waits for until it ends (the
// wait taken up again whenever a signal interrupts it). This one stays up until it is ended. Once
// it is up, the box's process writes its id on standard output. Exit status 0 when the box was
// shown and closed, 3 when it was not (the text went to stderr).
#include "platform/message_box.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

int main()
{
    plat::SetModalBox(
        [](const std::string&, const std::string&, plat::MessageBoxIcon)
        {
            const pid_t box = fork();
            if (box < 0)
                return false;
            if (box == 0)
            {
                // Up: the box says so itself, once its process has made its start.
                std::printf("%d\n", static_cast<int>(getpid()));
                std::fflush(stdout);
                for (;;)
                    pause();
            }
            int status = 0;
            while (waitpid(box, &status, 0) < 0 && errno == EINTR)
            {
            }
            return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        });
    const bool shown =
        plat::ShowMessageBox("Zephon Puzzle", "Could not load required media.\n\nThe game will now exit.",
                             plat::MessageBoxIcon::Error);
    return shown ? 0 : 3;
}
