#include "app/game_global_options.h"

#include "app/xml_version.h"
#include "core/debug_log.h"
#include "core/file_functions.h"
#include "core/xml.h"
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
    if (!ReadXml(GetUserFolder() + "\\Options.xml"))
        ReadXml(GetExeFolder() + "\\Options.xml");
}

bool gaGlobalOptions::ReadXml(const std::string& path)
{
    enXml root;
    if (!root.LoadFromFile(path))
    {
        const std::string stored = StoredPath(path);
        if (PathExists(stored))
        {
            const std::string aside = stored + ".bad";
            const bool kept = plat::RenameFile(stored, aside);
            CDebugLog::Instance()->Print(1, "Error: the options file \"%s\" is damaged; %s and the defaults are used.",
                                         stored.c_str(), kept ? "it was kept as .bad" : "it could not be moved aside");
        }
        return false;
    }
    if (!CheckXmlVersion(root))
        return false;
    root.GetBoolValue("bRenderEggs", bRenderEggs);
    root.GetBoolValue("bRenderShadows", bRenderShadows);
    root.GetBoolValue("bFirstLaunch", bFirstLaunch);
    root.GetBoolValue("bWelcomeDialogShown", bWelcomeDialogShown);
    ReadFromXml(root);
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
    root.SaveToFile(GetUserFolder() + "\\Options.xml");
}
