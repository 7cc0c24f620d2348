// The scene loader: a scene document lists the entities to create, each by its entity file or
// its registered name. Loading creates them on top of what exists; a reset deletes every
// entity. Scenes are switched by the messages ResetScene and LoadScene, handled once per tick
// right after the entity manager's update, or by direct calls.
#pragma once

#include "core/singleton.h"

#include <cstdint>
#include <string>
#include <vector>

class CSceneManager : public tmSingleton<CSceneManager>
{
  public:
    // Creates the entities of "Scenes\<name>" beside the executable, appending the serial IDs
    // of the top-level entities created to `ids` when given. False only when the document
    // cannot be read.
    bool LoadScene(const std::string& name, std::vector<std::int32_t>* ids = nullptr);
    // Deletes every entity (deferred to the end of the root updates when asked for during them).
    bool ResetScene();
    // Handles the tick's current message: ResetScene or LoadScene.
    void Update();
};
