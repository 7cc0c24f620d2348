// The game's options: the engine's plus a few game flags, and the reading and writing of
// "\Options.xml" (its compact binary form) in the per-user folder. enGlobalOptions::Instance
// creates this class.
#pragma once

#include "app/global_options.h"

#include <string>

class gaGlobalOptions : public tmSingletonGD<gaGlobalOptions, enGlobalOptions>
{
  public:
    // Resets the game fields, then reads the per-user file, else the one beside the executable.
    // A per-user file that exists but is refused (damaged, another version) is logged and moved
    // aside (".bad", ".bad.1", ...), so the next save does not silently replace it.
    void Load() override;
    // Writes the per-user file (bFirstLaunch always as false).
    void Save() override;
    // Reads one file; false, changing nothing, when it cannot be loaded or is not version 1.
    bool ReadXml(const std::string& path);
    void ResetGameFields();

    bool bRenderEggs = false;
    bool bRenderShadows = true;
    bool bNoVertexShaders = false; // set on every device creation; not stored
    bool bFirstLaunch = true;
    bool bWelcomeDialogShown = false;
};
