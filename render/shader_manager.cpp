#include "render/shader_manager.h"

#include "core/debug_log.h"
#include "core/split_string.h"

#include <vector>

enShaderManager::Registry& enShaderManager::GetRegistry()
{
    static Registry registry; // made at first use, so it exists before any manager
    return registry;
}

void enShaderManager::RegisterShader(const std::string& name, Creator creator)
{
    const CNameAtom atom(name);
    GetRegistry().emplace(atom.GetEntry()->m_Hash, std::make_pair(atom, creator));
}

std::unique_ptr<enShader> enShaderManager::CreateFromRequest(const std::string& request,
                                                             const std::string& path)
{
    if (GetRegistry().empty())
        if (enShaderManager* manager = Instance())
            manager->RegisterShaders();

    std::vector<std::string> pieces;
    SplitString(request, "()", pieces);
    if (pieces.empty() || pieces.size() > 2)
    {
        CDebugLog::Instance()->Print(
            2, "WARNING! Failed to parse the following shader request: \"%s\" (File: \"%s\").",
            request.c_str(), path.c_str());
        return nullptr;
    }
    return CreateByName(pieces[0], pieces.size() == 2 ? pieces[1] : std::string(), path);
}

std::unique_ptr<enShader>
enShaderManager::CreateByName(const std::string& name, const std::string& parameters, const std::string& path)
{
    const CNameAtom atom(name);
    std::unique_ptr<enShader> shader;
    for (auto [it, end] = GetRegistry().equal_range(atom.GetEntry()->m_Hash); it != end; ++it)
        if (it->second.first == atom)
        {
            shader = it->second.second(parameters, path);
            break;
        }
    if (!shader)
        CDebugLog::Instance()->PrintAlways(
            "Failed to create shader instance by name: \"%s\" -- unregistered class name. (File: \"%s\").",
            name.c_str(), path.c_str());
    return shader;
}
