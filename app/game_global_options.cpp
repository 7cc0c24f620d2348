#include "app/game_global_options.h"

#include "app/failed_save.h"
#include "app/user_file_read.h"
#include "app/xml_version.h"
#include "core/file_functions.h"
#include "core/xml.h"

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
    // Both files are optional: a first start has neither, and the one beside the program is a
    // default that an installation may bring. The one the close writes, refused, is kept aside
    // (or, unreadable, left unwritten) and said, so its volumes, bindings and flags are never
    // silently overwritten with the defaults.
    ReadUserFile("Options.xml", {"options file", "the default options", false},
                 [this](const std::string& path) { return ReadXml(path); });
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
    const std::string file = StoredXmlPath(path);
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
    if (SaveRefusedForKeptFile("options file", StoredXmlPath(path)))
        return; // the file the run could not read holds options it never saw
    std::string why;
    if (!root.SaveToFile(path, &why))
        ReportFailedSave("options file", StoredXmlPath(path), why);
}
