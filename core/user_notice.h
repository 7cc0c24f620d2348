// What the user must learn of while the program goes on (a damaged file set aside, a loose file
// that is not used, a file that cannot be read): said on standard error once a run for each
// subject, a line starting "zephon: " in which control characters and bytes that are not UTF-8
// are shown escaped (plat::TerminalText), and written to the debug log at level 1.
#pragma once

#include <string>

// Says `text` unless something was said of `subject` (a file's host path, say) before in this
// run. True when it was said now.
bool SayToUserOnce(const std::string& subject, const std::string& text);
// What the user may learn from the debug log alone (a damaged file the game makes again by
// itself): `text` logged at level 1 unless something was said of `subject` before in this run.
// True when it was logged now.
bool LogToUserOnce(const std::string& subject, const std::string& text);
// Whether something was said of `subject` in this run.
bool WasSaidToUser(const std::string& subject);
// Forgets what was said, as a new run would (tests).
void ForgetSaidToUser();
