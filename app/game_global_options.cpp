#include "app/game_global_options.h"

#include "app/failed_save.h"
#include "app/xml_version.h"
#include "core/debug_log.h"
#include "core/file_functions.h"
#include "core/xml.h"
#include "core/xml_cache.h"
#include "platform/atomic_file.h"
#include "platform/host_paths.h"

#include <memory>

namespace
{

// The file the binary form of `path` is stored in: its last three letters become "lbm".
std::string StoredPath(const std::string& path)
{
    std::string full = MakeFullPath(path);
    return full.size() >= 3 ? full.substr(0, full.size() - 3) + "lbm" : full;
}

bool SameFile(std::string a, std::string b)
{
    NormalisePath(a);
    NormalisePath(b);
    return a == b;
}

} // namespace

void gaGlobalOptions::ResetGameFields()
{
    bRenderEggs = false;
    bRenderShadows = true;
    bNoVertexShaders = false;
    bFirstLaunch = true;
    bWelcomeDialogShown = false;
}

void gaGlobalOptions::Load()
{
    ResetGameFields();
    const std::string userFile = JoinPath(GetUserFolder(), "Options.xml");
    const std::string exeFile = JoinPath(GetExeFolder(), "Options.xml");
    // Both files are optional: a first start has neither, and the one beside the program is a
    // default that an installation may bring. A missing one is no failure; one that is there
    // but cannot be read is (the XML cache says so).
    CXmlCache* cache = CXmlCache::Instance();
    if (cache->Exists(userFile) && ReadXml(userFile))
        return;
    // The file the close writes, refused (damaged, another version), is kept aside wherever it
    // lives, so its volumes, bindings and flags are not overwritten with the defaults. Without a
    // per-user folder that is the executable folder's own file, and there is nothing else to read.
    const std::string stored = StoredPath(userFile);
    if (PathExists(stored))
    {
        const std::string suffix = plat::KeepFileAside(stored);
        CXmlCache::Instance()->Remove(userFile);
        CDebugLog::Instance()->Print(1, "Error: the options file \"%s\" is damaged or of another version, so the "
                                        "defaults are used; %s%s.",
                                     stored.c_str(), suffix.empty() ? "it could not be moved aside" : "it was kept as ",
                                     suffix.c_str());
    }
    if (SameFile(stored, StoredPath(exeFile)))
        return;
    if (cache->Exists(exeFile))
        ReadXml(exeFile);
    else
        CDebugLog::Instance()->Print(3, "No options beside the program (\"%s\"): the defaults stand.",
                                     exeFile.c_str());
}

bool gaGlobalOptions::ReadXml(const std::string& path)
{
    enXml root;
    if (!root.LoadFromFile(path) || !CheckXmlVersion(root))
        return false;
    root.GetBoolValue("bRenderEggs", bRenderEggs);
    root.GetBoolValue("bRenderShadows", bRenderShadows);
    root.GetBoolValue("bFirstLaunch", bFirstLaunch);
    root.GetBoolValue("bWelcomeDialogShown", bWelcomeDialogShown);
    ReadFromXml(root);
    const std::string file = StoredPath(path);
    KeepInRange(file, root);
    KeepSwitchReadable(file, root, "bRenderEggs", bRenderEggs, false);
    KeepSwitchReadable(file, root, "bRenderShadows", bRenderShadows, true);
    KeepSwitchReadable(file, root, "bFirstLaunch", bFirstLaunch, true);
    KeepSwitchReadable(file, root, "bWelcomeDialogShown", bWelcomeDialogShown, false);
    return true;
}

void gaGlobalOptions::Save()
{
    enXml root("Options");
    root.SetBoolValue("bRenderEggs", bRenderEggs);
    root.SetBoolValue("bRenderShadows", bRenderShadows);
    root.SetBoolValue("bFirstLaunch", false);
    root.SetBoolValue("bWelcomeDialogShown", bWelcomeDialogShown);
    WriteToXml(root);
    WriteXmlVersion(root);
    const std::string path = JoinPath(GetUserFolder(), "Options.xml");
    std::string why;
    if (!root.SaveToFile(path, &why))
        ReportFailedSave("options file", StoredPath(path), why);
}
