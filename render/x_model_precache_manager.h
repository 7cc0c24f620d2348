// The registry of requested X-model names, by their HashString: a name is recorded once, and
// only while recording is switched on for a selection (m_bActive set, m_bAll clear). Nothing
// switches it on yet, so it records nothing; the X-model cache tells it every request.
#pragma once

#include "core/singleton.h"

#include <map>
#include <string>

class CXModelPrecacheManager : public std::multimap<unsigned long, std::string>,
                               public tmSingleton<CXModelPrecacheManager>
{
  public:
    CXModelPrecacheManager() = default;
    virtual ~CXModelPrecacheManager() = default;

    void AddModel(const std::string& name);

    std::string m_strFileName;
    bool m_bActive = false;
    bool m_bAll = true;
};
