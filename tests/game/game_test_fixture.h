// The game tests' harness: the entity harness (temporary executable folder, recording device,
// registry and entity documents as inline text XML) with a fresh game manager, broker and help
// table, a per-user folder "Z:\User", and a game step in the application's order: the game
// manager's messages, then the entity manager (which advances the queue) and the scene loader.
#pragma once

#include "app/game_global_options.h"
#include "core/broker.h"
#include "core/file_functions.h"
#include "game/progress/baloon_help.h"
#include "game/progress/game_game_manager.h"
#include "tests/entities/entity_fixture.h"
#include "tests/entities/test_behaviours.h"

// The game's options, made with the game's own class when there are none yet.
inline gaGlobalOptions* Options()
{
    gaGlobalOptions::Register();
    return static_cast<gaGlobalOptions*>(enGlobalOptions::Instance());
}

class GameTest : public EntityTest
{
  public:
    GameTest()
    {
        RegisterTestBehaviours();
        ResetGame();
        CreateFolder("Z:\\User");
        SetUserFolder("Z:\\User");
    }
    ~GameTest() override
    {
        ResetGame();
        SetUserFolder("");
    }
    static void ResetGame()
    {
        if (enGameManager::s_pInstance)
            enGameManager::s_pInstance->DestroyInstance();
        CBroker::DestroyInstance();
        CBaloonHelp::Instance()->ResetAll();
    }

    static gaGameManager* Game() { return GetGameManager(); }

    // One game step as the application runs it.
    void Step()
    {
        Game()->HandleMessages();
        Tick();
    }
    // Makes `text` the only current message, as the queue's advance does.
    static void Current(const std::string& text)
    {
        CMessagesBroker* messages = CMessagesBroker::Instance();
        messages->m_CurrentMessages.clear();
        messages->m_CurrentMessages.push_back(CMessagesBroker::ParseMessage(text));
    }
    static int Score()
    {
        int score = 0;
        CBroker::Instance()->GetIntSubParameter("Game\\Score\\iScore", score);
        return score;
    }
};
