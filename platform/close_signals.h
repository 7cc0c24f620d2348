// The signals that ask the program to close as the window's close does, saving what the run did:
// SIGINT (Ctrl+C in the terminal that started it), SIGTERM (a kill, the end of a session) and
// SIGHUP (the terminal that started it was closed). SDL turns SIGINT and SIGTERM into its quit,
// which the window hands on as its close (also inside the development dialogs); SIGHUP is handed
// on as SIGTERM, so it takes the same way in every state, a message box's wait included. A signal
// the process inherited as ignored (a job started under nohup, or in the background of a shell
// without job control) stays ignored.
#pragma once

#include <csignal>

namespace plat
{

// The close signals, in the order a modal wait catches them.
inline constexpr int kCloseSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Hands each SIGHUP on to the process as SIGTERM, to whatever handles SIGTERM when it comes, from
// now on. Nothing changes when SIGHUP is ignored or handled already, or when SIGTERM is ignored
// (a hangup then keeps its default end). The video system calls it as each of its users acquires
// it, once SDL's handling of SIGTERM is in place; where the hand-on is in place already, a call
// changes nothing.
void HandleHangupAsTermination();

} // namespace plat
