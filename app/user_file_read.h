// The player's own files that the program reads at the start and writes back (profiles, high
// scores, options): read from the per-user folder, else from the executable's folder (a default
// an installation may bring, which the program never writes while it has a per-user folder).
// A per-user file that is there but refused is never silently replaced:
// - damaged, of another version, not a regular file or too large, it is moved aside (".bad",
//   then ".bad.1", ...) before anything can write over it;
// - one the system will not let the program read (no permission) is left where it is, and no
//   save of the run writes over it (each save refused for it is said as a failed save);
// either way it is said once on standard error (and in the debug log) with the file, why, where
// it was kept and what the game starts with instead. The notices of the players' own files
// (profiles, high scores) are also kept for the screen, which shows them once the window is up.
#pragma once

#include <functional>
#include <string>

// One kind of per-user file, in the words its notices use.
struct tUserFileKind
{
    const char* what;    // "profiles file", as a failed save names it too
    const char* instead; // what the game starts with without it: "no players"
    bool onScreen;       // also shown in a box once the window is up
};

// The file the compact binary form of the document `path` is stored in ("...lbm").
std::string StoredXmlPath(const std::string& path);

// Tries `read` on the per-user folder + `relative` (such as "\Profiles\Profiles.xml"), then on
// the executable's folder + `relative`. A per-user file there that was refused is kept aside or
// left unwritten, as above, and said; without a per-user folder that is the executable folder's
// file, and nothing else is tried. True when one was read.
bool ReadUserFile(const std::string& relative, const tUserFileKind& kind,
                  const std::function<bool(const std::string& path)>& read);

// The notices of a refused file at `hostPath` (the path as it is on disk; the notices show each
// byte of it that is no UTF-8 escaped): `why` follows the file's name ("is damaged"). Kept
// aside under `keptAs` (the suffix, ".bad"):
//   the settings file "P" is damaged; it was kept as "settings.ini.bad" and the game starts with
//   the default window settings.
void SayUserFileKeptAside(const tUserFileKind& kind, const std::string& hostPath, const std::string& why,
                          const std::string& keptAs, const std::string& instead);
// Left where it is, and marked so that no save of the run writes over it; `cause` is what a
// refused save then says ("it could not be read at the start (Permission denied)").
void SayUserFileLeftAsItIs(const tUserFileKind& kind, const std::string& hostPath, const std::string& why,
                           const std::string& cause, const std::string& instead);

// The notices of the files shown on screen, as one text for a box (Windows-1252, a paragraph a
// file, a character the encoding lacks and a byte that is no UTF-8 shown as "\xHH" for each of
// its bytes), and forgotten; "" when there are none.
std::string TakeUserFileNoticesForScreen();
