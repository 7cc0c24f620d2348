// The scene loader: a scene document lists the entities to create, each by its entity file or
// its registered name. Loading creates them on top of what exists; a reset deletes every
// entity. Scenes are switched by the messages ResetScene and LoadScene, handled once per tick
// right after the entity manager's update, or by direct calls.
//
// The scenes the game cannot do without are marked as needed, each with the behaviour that runs
// it: a needed scene that cannot be read, or that loads without that behaviour, would leave a
// screen where nothing answers, so it is reported through the failure handler (the application
// ends the run with its fatal message). A loose needed scene that names no entity (or does not
// decode) is refused and the pack's copy is loaded in its place, said once per run.
#pragma once

#include "core/singleton.h"
#include "entities/entity.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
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
    // The document a needed scene loads from: `document` when it names an entity, else the
    // pack's copy in place of a refused loose file; null, with `why`, when neither will do.
    const enXml* ChooseNeeded(const std::string& name, const enXml& document, std::string& why);
    // Why a needed scene's document cannot be read, in neither place.
    static std::string WhyUnreadable(const std::string& name);
    // Says once a run on standard error that the loose file of a needed scene `is` refused ("is
    // damaged", "names no entity") and the pack's copy is loaded.
    void SayLooseRefused(const std::string& name, const std::string& why);
    void Fail(const std::string& message) const;

    std::vector<tNeed> m_Needs;
    FailureHandler m_Failure;
    // The pack's copies that stand in for refused loose files, by normalised path.
    std::map<std::string, std::unique_ptr<enXml>> m_PackCopies;
    std::set<std::string> m_SaidLoose; // the scenes whose refused loose file was said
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
