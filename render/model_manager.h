// The model manager: makes the models that entities name, either from a model document or from
// an X file with the render settings of a named template. The templates are model documents in
// "Models\Templates" (loose or packed), loaded once when the manager is first used.
#pragma once

#include "core/name_atom.h"
#include "core/singleton.h"
#include "render/model.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>

class enModelManager : public tmSingletonGI<enModelManager>
{
  public:
    // Template names by their hash; equal hashes keep their registration order. The registry
    // owns the templates.
    using Registry = std::multimap<std::uint32_t, std::pair<CNameAtom, std::unique_ptr<CModel>>>;

    ~enModelManager() override = default;

    // The manager: the first call makes the game's manager and loads the templates.
    static enModelManager* Instance();

    // A model with the constructor's settings.
    virtual std::unique_ptr<CModel> CreateModel();

    // Registers every template document: the loose "*.xml" files of "Models\Templates" and its
    // subfolders, then the pack's "*.lbm" entries there. A document that fails keeps the name
    // it got before the failure (usually none, so it is never found).
    void LoadTemplates();

    // A new model for `file`, or null (logged). A file whose name ends in 'x' or 'X' is an X
    // file: it gets a copy of the template `templateName` (the defaults without one) and its
    // mesh; any other file is read as a model document.
    std::unique_ptr<CModel> CreateModelByFilename(const std::string& file, const std::string& templateName);

    // The first template registered under `name` (exact, case-sensitive), or null; never one
    // for the empty name.
    const CModel* FindTemplate(const std::string& name) const;
    const Registry& GetRegistry() const { return m_Templates; }

  private:
    Registry m_Templates;
};
