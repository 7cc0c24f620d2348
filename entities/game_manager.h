// The engine's side of the game manager: the game in progress as the engine sees it. The engine
// reads only the pause flag (pausable entities stand still while it is set) and calls the
// per-tick message step; the game's class (gaGameManager) registers itself as the instance and
// supplies the rest, so no engine library includes a game header.
#pragma once

#include "core/singleton.h"

class enGameManager : public tmSingletonGI<enGameManager>
{
  public:
    // Ends the game in progress.
    virtual void StopGame() = 0;
    // The game's share of the text messages, once per game tick.
    virtual void HandleMessages() = 0;

    // Whether the game is paused. Read without creating the manager: none means not paused.
    static bool IsGamePaused() { return s_pInstance && s_pInstance->m_bPaused; }

    bool m_bPaused = false; // while set, entities marked bPausable are not updated
};
