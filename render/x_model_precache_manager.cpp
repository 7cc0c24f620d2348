#include "render/x_model_precache_manager.h"

#include "core/name_atom.h"

void CXModelPrecacheManager::AddModel(const std::string& name)
{
    if (!m_bActive || m_bAll)
        return;
    const unsigned long hash = HashString(name);
    for (auto [it, end] = equal_range(hash); it != end; ++it)
        if (it->second == name)
            return;
    emplace(hash, name);
}
