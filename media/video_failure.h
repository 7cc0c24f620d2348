// What says a film cannot be played, for every video behaviour in one place: the codes a
// behaviour logs name neither the file nor the cause.
#pragma once

#include <string>

// Logs `Error: the video "<host path>" cannot be played: <why>.`; without words from the media
// graph (`why` empty), the cause given is that the file cannot be opened. The film beside the
// program is said once a run on standard error too, with what the game does without it.
void LogVideoCannotBePlayed(const std::string& enginePath, const std::string& why);
