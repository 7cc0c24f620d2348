// The shader manager: the registry of shader classes by name and the making of a shader from a
// model document's request, "ClassName" or "ClassName(parameters)". The registry is one
// process-wide table that exists before the manager; the game's manager fills it with the
// built-in classes at the first request.
#pragma once

#include "core/name_atom.h"
#include "core/singleton.h"
#include "render/shader.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>

class enShaderManager : public tmSingletonGI<enShaderManager>
{
  public:
    // Makes a shader from the parameter text and the model document's path; null on failure.
    using Creator = std::unique_ptr<enShader> (*)(const std::string& parameters, const std::string& path);
    // Interned class names by their hash; equal hashes keep their registration order.
    using Registry = std::multimap<std::uint32_t, std::pair<CNameAtom, Creator>>;

    ~enShaderManager() override = default;

    // Fills the registry (the game's class registers the built-in shaders).
    virtual void RegisterShaders() = 0;

    // A new shader for `request`, or null (logged). The first request of a run has the
    // manager fill the registry when it is empty.
    static std::unique_ptr<enShader> CreateFromRequest(const std::string& request, const std::string& path);
    // A new shader of the registered class `name` (exact, case-sensitive), or null (logged
    // whatever the log level).
    static std::unique_ptr<enShader> CreateByName(const std::string& name, const std::string& parameters,
                                                  const std::string& path);

    // Adds a class after any of the same name (the first one registered is the one found).
    static void RegisterShader(const std::string& name, Creator creator);
    static Registry& GetRegistry();
};
