// What a movie player tells whoever listens: the movie finished, or it sent a command. `owner`
// is the opaque pointer given to the player.
#pragma once

#include <string>

class enFlashListener
{
  public:
    virtual ~enFlashListener() = default;
    virtual void OnMovieFinished(void* owner) = 0;
    virtual void OnFSCommand(void* owner, std::string command, std::string arguments) = 0;
};
