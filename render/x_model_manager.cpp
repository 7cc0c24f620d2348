#include "render/x_model_manager.h"

#include "app/d3d_application.h"
#include "core/debug_log.h"
#include "core/file_enumerator.h"
#include "core/file_functions.h"
#include "core/group_file.h"
#include "core/media_files.h"
#include "core/name_atom.h"
#include "core/xml_cache.h"
#include "render/d3d_file.h"
#include "render/x_model_precache_manager.h"

#include <ctime>
#include <vector>

namespace
{

const CNameAtom kMetrics("Metrics"), kFileName("FileName"), kTime("Time"), kBox("b3BBox");

std::string NormalisedExeFolder()
{
    std::string folder = GetExeFolder();
    NormalisePath(folder);
    return folder;
}

// The C library's text of a modification time, without its newline ("Thu Dec 11 04:17:03 2026").
std::string TimeText(std::int64_t seconds)
{
    const std::time_t t = static_cast<std::time_t>(seconds);
    char buffer[64] = {};
    if (!ctime_r(&t, buffer))
        return "";
    std::string text = buffer;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

bool HasFileName(const enXml& element, const std::string& path)
{
    std::string name;
    return element.GetStringAttribute(kFileName, name) && name == path;
}

// The box of a loaded tree, with the identity matrix and every frame.
plat::Box3 TreeBox(CD3DFile& file)
{
    return file.ComputeBoundingBox(gfx::Matrix::Identity(), -1);
}

// The metrics element of `path` made current: the first element of that name is rewritten in
// place and any further ones dropped, so the document holds one element per file; a new one is
// appended when there is none.
enXml* ReplaceMetrics(enXml& root, const std::string& path)
{
    enXml* keep = nullptr;
    for (enXml* e = root.m_pFirstChild; e;)
    {
        enXml* next = e->m_pNextSibling;
        if (HasFileName(*e, path))
        {
            if (!keep)
                keep = e;
            else
                delete e; // unlinks itself
        }
        e = next;
    }
    if (keep)
    {
        while (keep->m_pFirstChild)
            delete keep->m_pFirstChild;
        keep->m_Attributes.clear();
        keep->m_Name = kMetrics;
    }
    else
        keep = root.AddChild(kMetrics);
    keep->SetStringAttribute(kFileName, path);
    return keep;
}

// Drops every metrics element of `path`: a file that no longer loads keeps no box.
void DropMetrics(enXml& root, const std::string& path)
{
    for (enXml* e = root.m_pFirstChild; e;)
    {
        enXml* next = e->m_pNextSibling;
        if (HasFileName(*e, path))
            delete e; // unlinks itself
        e = next;
    }
}

} // namespace

CXModelManager::CXModelManager()
    : m_sMetricsFile(GetExeFolder() + "Models\\XFilesMetrics.xml"), m_Metrics(CNameAtom("XFilesMetrics")),
      m_sGroupedMetricsFile(GetExeFolder() + "Models\\GrpXFilesMetrics.xml"),
      m_GroupedMetrics(CNameAtom("XFilesMetrics"))
{
    ScanGenericModels();
    ScanGroupedModels();
}

CXModelManager::~CXModelManager()
{
    SaveMetrics();
    for (auto& [hash, item] : *this)
    {
        item.m_pFile->Destroy();
        delete item.m_pFile;
    }
    clear();
}

CD3DFile* CXModelManager::GetModelByFileName(const std::string& path, bool cache)
{
    std::string key = MakeFullPath(path);
    NormalisePath(key);
    const unsigned long hash = HashString(key);
    if (cache)
        for (auto [it, end] = equal_range(hash); it != end; ++it)
            if (it->second.m_strFileName == key)
            {
                CDebugLog::Instance()->Print(4, "GetModuleByFileName( \"%s\" ) -- cached.", path.c_str());
                CXModelPrecacheManager::Instance()->AddModel(key);
                return it->second.m_pFile;
            }

    // The loose file first, then the pack's copy: one that does not load gives way to the next
    // place, and is said.
    static const tMediaKind kModel{"what it shapes is not drawn", true, true};
    CD3DFile* file = nullptr;
    tMediaPlace used;
    const auto decode = [&](const tMediaPlace& place, std::string& why)
    {
        // A fresh tree for each place: what a failed load left behind must not stay.
        file = new CD3DFile;
        if (file->CreateFromMemory(AppDevice(), place.m_Bytes.data(),
                                   static_cast<std::uint32_t>(place.m_Bytes.size()), key) >= 0 &&
            file->GetBrokenMesh().empty())
            return true;
        // A mesh that could not be built would leave its part of the model undrawn: the file is
        // refused as damaged.
        why = file->GetLoadError().empty() ? file->GetBrokenMesh() : file->GetLoadError();
        file->Destroy();
        delete file;
        file = nullptr;
        return false;
    };
    const bool loaded = CMediaFiles::Instance()->Load({MakeFullPath(path)}, kModel, decode, &used);
    if (!loaded)
    {
        CDebugLog::Instance()->Print(1, "Failed to create X-Model: %s", key.c_str());
        return nullptr;
    }
    CDebugLog::Instance()->Print(4, "Created X-Model from %s file: %s",
                                 used.m_bPacked ? "grouped" : "generic", key.c_str());
    if (cache)
    {
        emplace(hash, CXModelCacheItem{key, file});
        CDebugLog::Instance()->Print(4, "GetModelByFileName( \"%s\" ) -- first time.", path.c_str());
    }
    CXModelPrecacheManager::Instance()->AddModel(key);
    return file;
}

CD3DFile* CXModelManager::LoadPrivateCopy(const CD3DFile* shared)
{
    for (const auto& [hash, item] : *this)
        if (item.m_pFile == shared)
        {
            const std::string key = item.m_strFileName; // the load below may add to the cache
            return GetModelByFileName(key, false);
        }
    return nullptr;
}

void CXModelManager::RestoreDeviceObjects()
{
    for (auto& [hash, item] : *this)
        item.m_pFile->RestoreDeviceObjects(AppDevice());
}

void CXModelManager::InvalidateDeviceObjects()
{
    for (auto& [hash, item] : *this)
        item.m_pFile->InvalidateDeviceObjects();
}

void CXModelManager::ScanGenericModels()
{
    // The caches are optional: the loose one is written at the first close, the packed one
    // only comes with a pack that brings it. A missing one is no failure.
    if (CXmlCache::Instance()->Exists(m_sMetricsFile))
        m_Metrics.LoadFromFile(m_sMetricsFile);
    const std::string folder = NormalisedExeFolder();
    for (enXml* e = m_Metrics.m_pFirstChild; e; e = e->m_pNextSibling)
    {
        std::string name;
        if (e->GetStringAttribute(kFileName, name))
            e->SetStringAttribute(kFileName, folder + name);
    }
    CFileEnumerator enumerator;
    for (const std::string& path : enumerator.Enumerate(GetExeFolder() + "Models", "*.x", true, true))
        CheckGenericMetrics(path);
}

void CXModelManager::ScanGroupedModels()
{
    if (CXmlCache::Instance()->Exists(m_sGroupedMetricsFile))
        m_GroupedMetrics.LoadFromFile(m_sGroupedMetricsFile);
    const std::string folder = NormalisedExeFolder();
    for (enXml* e = m_GroupedMetrics.m_pFirstChild; e; e = e->m_pNextSibling)
    {
        std::string name;
        if (e->GetStringAttribute(kFileName, name))
            e->SetStringAttribute(kFileName, folder + name);
    }
    std::vector<std::string> paths;
    CGroupFile::Instance()->ListFiles(paths, GetExeFolder() + "Models", "*.x", true);
    for (const std::string& path : paths)
        CheckGroupedMetrics(path);
}

void CXModelManager::CheckGenericMetrics(const std::string& path)
{
    if (!PathExists(path))
        return;
    const std::string time = TimeText(GetFileModTime(path));
    for (enXml* e = m_Metrics.m_pFirstChild; e; e = e->m_pNextSibling)
    {
        std::string stored;
        plat::Box3 box;
        // An empty box is no metrics of a model: one stored from a file that held no mesh is
        // made again.
        if (HasFileName(*e, path) && e->GetStringValue(kTime, stored) && stored == time &&
            e->GetBoxValue(kBox, box) && !IsEmptyBox(box))
            return;
    }
    CDebugLog::Instance()->Print(4, "Missing X-Files Mertics Cache with generic file \"%s\".", path.c_str());
    CD3DFile file;
    if (file.Create(AppDevice(), path) < 0)
    {
        file.Destroy();
        DropMetrics(m_Metrics, path);
        return;
    }
    const plat::Box3 box = TreeBox(file);
    file.Destroy();
    enXml* element = ReplaceMetrics(m_Metrics, path);
    element->AddChild(kTime)->SetStringAttribute(g_NameAtomValue, time);
    element->AddChild(kBox)->SetBoxAttribute(g_NameAtomValue, box);
}

void CXModelManager::CheckGroupedMetrics(const std::string& path)
{
    std::vector<std::uint8_t> bytes;
    if (!CGroupFile::Instance()->ReadFile(path, bytes))
        return;
    for (enXml* e = m_GroupedMetrics.m_pFirstChild; e; e = e->m_pNextSibling)
    {
        plat::Box3 box;
        if (HasFileName(*e, path) && e->GetBoxValue(kBox, box) && !IsEmptyBox(box))
            return;
    }
    CDebugLog::Instance()->Print(4, "Missing X-Files Mertics Cache with grouped file \"%s\".", path.c_str());
    CD3DFile file;
    if (file.CreateFromMemory(AppDevice(), bytes.data(), static_cast<std::uint32_t>(bytes.size()), path) < 0)
    {
        file.Destroy();
        DropMetrics(m_GroupedMetrics, path);
        return;
    }
    const plat::Box3 box = TreeBox(file);
    file.Destroy();
    ReplaceMetrics(m_GroupedMetrics, path)->AddChild(kBox)->SetBoxAttribute(g_NameAtomValue, box);
}

void CXModelManager::SaveMetrics()
{
    enXml copy(m_Metrics.m_Name);
    copy.CopyFrom(m_Metrics);
    const std::size_t cut = GetExeFolder().size();
    for (enXml* e = copy.m_pFirstChild; e; e = e->m_pNextSibling)
    {
        std::string name;
        if (e->GetStringAttribute(kFileName, name))
            e->SetStringAttribute(kFileName, name.size() > cut ? name.substr(cut) : std::string());
    }
    // Without a models folder there is nothing to keep, and a failed write is not reported.
    if (PathExists(GetExeFolder() + "Models"))
        copy.SaveToFile(m_sMetricsFile);
}
