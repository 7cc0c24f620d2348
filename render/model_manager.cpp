#include "render/model_manager.h"

#include "core/debug_log.h"
#include "core/file_enumerator.h"
#include "core/file_functions.h"
#include "core/group_file.h"

#include <vector>

enModelManager* enModelManager::Instance()
{
    const bool first = tmSingletonGI<enModelManager>::s_pInstance == nullptr;
    enModelManager* manager = tmSingletonGI<enModelManager>::Instance();
    if (first && manager)
        manager->LoadTemplates();
    return manager;
}

std::unique_ptr<CModel> enModelManager::CreateModel()
{
    return std::make_unique<CModel>();
}

void enModelManager::LoadTemplates()
{
    const std::string folder = GetExeFolder() + "Models\\Templates";
    CFileEnumerator enumerator;
    std::vector<std::string> files = enumerator.Enumerate(folder, "*.xml", true, false);
    CGroupFile::Instance()->ListFiles(files, folder, "*.lbm", true);

    for (const std::string& path : files)
    {
        std::unique_ptr<CModel> model = CreateModel();
        model->Create(path, true); // a failed template stays registered under the name it got
        const CNameAtom name(model->m_sName);
        m_Templates.emplace(name.GetEntry()->m_Hash, std::make_pair(name, std::move(model)));
    }
}

const CModel* enModelManager::FindTemplate(const std::string& templateName) const
{
    if (templateName.empty())
        return nullptr; // templates that failed to load all have the empty name
    const CNameAtom name(templateName);
    for (auto [it, end] = m_Templates.equal_range(name.GetEntry()->m_Hash); it != end; ++it)
        if (it->second.first == name)
            return it->second.second.get();
    return nullptr;
}

std::unique_ptr<CModel> enModelManager::CreateModelByFilename(const std::string& file,
                                                              const std::string& templateName)
{
    CDebugLog* log = CDebugLog::Instance();
    // Only the last character tells an X file.
    const bool xFile = !file.empty() && (file.back() == 'x' || file.back() == 'X');
    if (!xFile)
    {
        std::unique_ptr<CModel> model = CreateModel();
        if (!model->Create(file, false))
            return nullptr;
        return model;
    }

    std::unique_ptr<CModel> model;
    if (templateName.empty())
    {
        log->Print(2,
                   "Warning: enModelManager::CreateModelByFilename: Trying to create model using x-file "
                   "directly and "
                   "w/o template. Using default settings. (\"%s\")",
                   file.c_str());
        model = CreateModel();
    }
    else if (const CModel* found = FindTemplate(templateName))
    {
        model = std::make_unique<CModel>();
        model->CopyTemplate(*found);
    }
    else
    {
        log->Print(
            1,
            "Warning: enModelManager::CreateModelByFilename: Trying to create model using unknown template. "
            "Using default settings. (File: \"%s\", Template: \"%s\")",
            file.c_str(), templateName.c_str());
        model = CreateModel();
    }
    if (!model->LoadMesh(file))
        return nullptr;
    return model;
}
