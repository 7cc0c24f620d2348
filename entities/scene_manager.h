// The scene loader: a scene document lists the entities to create, each by its entity file or
// its registered name. Loading creates them on top of what exists; a reset deletes every
// entity. Scenes are switched by the messages ResetScene and LoadScene, handled once per tick
// right after the entity manager's update, or by direct calls.
//
// A loose scene that does not decode, or names no entity, gives way to the pack's copy when that
// one names an entity: the XML cache makes the choice and says it once a run on standard error
// and in the log.
//
// The scenes the game cannot do without are marked as needed, each with the behaviour that runs
// it: a needed scene that cannot be read, names no entity in either place, or loads without that
// behaviour, would leave a screen where nothing answers, so it is reported through the failure
// handler (the application ends the run with its fatal message), naming the files it was looked
// for in and what is wrong with each.
#pragma once

#include "core/singleton.h"
#include "entities/entity.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class enXml;

class CSceneManager : public tmSingleton<CSceneManager>
{
  public:
    // Whether an entity (its own behaviours, not its children's) runs what a needed scene is for.
    using RunsCheck = bool (*)(const CEntity& entity);
    // Gets the sentence that says which needed scene failed and why.
    using FailureHandler = std::function<void(const std::string& message)>;

    CSceneManager();
    ~CSceneManager();

    // Creates the entities of "Scenes\<name>" beside the executable, appending the serial IDs
    // of the top-level entities created to `ids` when given. False when the document cannot be
    // read, and when a needed scene failed (reported).
    bool LoadScene(const std::string& name, std::vector<std::int32_t>* ids = nullptr);
    // Deletes every entity (deferred to the end of the root updates when asked for during them).
    bool ResetScene();
    // Handles the tick's current message: ResetScene or LoadScene.
    void Update();

    // Marks the scene `name` (any letter case) as needed: `what` names what it runs in messages
    // ("the play field"), `runs` finds it among the entities a load made and their children.
    void Need(const std::string& name, const std::string& what, RunsCheck runs);
    bool IsNeeded(const std::string& name) const;
    // No scene is needed any more (a program run without the game's data).
    void ClearNeeds();
    // Where a needed scene's failure is said besides the log; none: the log alone.
    void SetFailureHandler(FailureHandler handler);

  private:
    struct tNeed
    {
        std::string m_sName;
        std::string m_sWhat;
        RunsCheck m_Runs = nullptr;
    };
    const tNeed* FindNeed(const std::string& name) const;
    void Fail(const std::string& message) const;

    std::vector<tNeed> m_Needs;
    FailureHandler m_Failure;
};

// Whether the entity carries a behaviour of class T in its behaviour lists.
template <class T> bool RunsBehaviour(const CEntity& entity)
{
    for (const std::vector<C_AI*>* list : {&entity.m_PrefixAIs, &entity.m_SuffixAIs})
        for (const C_AI* ai : *list)
            if (dynamic_cast<const T*>(ai))
                return true;
    return false;
}
