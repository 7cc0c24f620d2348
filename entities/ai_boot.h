// The behaviour factory: turns a behaviour's XML element into an object by the class name in
// its "Name" attribute. It is a registry of creators by interned name that each subsystem fills
// from its own code (the engine's generic behaviours register at the first creation); the
// names' hashes all differ, so the order of registration never matters. A class nobody
// registered is logged and gives no behaviour, so data naming classes of later parts still loads.
#pragma once

#include "core/name_atom.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

class C_AI;
class CEntity;
class enXml;

class CAIBoot
{
  public:
    // Allocates the class's object and runs its XML constructor on the element.
    using CreatorFunc = C_AI* (*)(const enXml* element);

    // The public entry: registers the engine's behaviours on the first call, then creates.
    C_AI* CreateAI(const enXml* element, CEntity* owner);
    // The lookup and creation: null for a null element, a missing or empty name (logged at
    // level 1) or a name no creator is registered under (logged always). On success the
    // behaviour's owner is `owner`; the caller owns the result.
    C_AI* CreateFromXml(const enXml* element, CEntity* owner);
    // Registers the engine's own behaviours (those of the entities library). Runs once.
    void RegisterAll();
    // Adds a creator; a name registered twice keeps its first creator.
    void Register(const char* name, CreatorFunc creator);

    // How many names are registered.
    std::size_t Count() const { return m_Creators.size(); }
    // The registered names, sorted.
    std::vector<std::string> Names() const;

  private:
    // By the name entry's hash; equal hashes keep their insertion order.
    std::multimap<std::uint32_t, std::pair<CNameAtom, CreatorFunc>> m_Creators;
    bool m_bEngineRegistered = false;
};

// The one factory.
extern CAIBoot g_AIBoot;

// A creator for class T from its XML constructor.
template <class T> C_AI* CreateAIOf(const enXml* element)
{
    return new T(element);
}
