// The X-model cache: loaded X files by file name, so every model that names one file shares one
// tree, found loose beside the executable first and then in the pack file; the trees follow the
// device through the device-object steps. Beside it, the bounding-box caches of the X files
// under "Models": Models\XFilesMetrics.xml for loose files (checked against their modification
// time, written back when the cache is deleted) and Models\GrpXFilesMetrics.xml for packed ones
// (only read). Every X file without a current box is loaded once when the cache is created.
#pragma once

#include "core/singleton.h"
#include "core/xml.h"

#include <map>
#include <string>

class CD3DFile;

// A cached tree and its key (the normalised full path).
struct CXModelCacheItem
{
    std::string m_strFileName;
    CD3DFile* m_pFile = nullptr;
};

class CXModelManager : public std::multimap<unsigned long, CXModelCacheItem>,
                       public tmSingleton<CXModelManager>
{
  public:
    // Sets up the two caches' names and documents, then checks every loose and packed X file.
    CXModelManager();
    // Saves the loose files' bounding-box cache, then frees every cached tree.
    virtual ~CXModelManager();

    // The tree of `path` (made a full path against the executable's folder). With `cache` the
    // tree is shared and stays the cache's; without, a new tree is loaded and belongs to the
    // caller. Null when neither the loose file nor the pack entry loads.
    CD3DFile* GetModelByFileName(const std::string& path, bool cache);
    // A new tree of the file whose cached tree is `shared`, belonging to the caller; null when
    // `shared` is not one of the cache's or the file no longer loads.
    CD3DFile* LoadPrivateCopy(const CD3DFile* shared);

    void RestoreDeviceObjects();
    void InvalidateDeviceObjects();

    std::string m_sMetricsFile;
    enXml m_Metrics;
    std::string m_sGroupedMetricsFile;
    enXml m_GroupedMetrics;

  private:
    void ScanGenericModels();
    void ScanGroupedModels();
    void CheckGenericMetrics(const std::string& path);
    void CheckGroupedMetrics(const std::string& path);
    void SaveMetrics();
};
