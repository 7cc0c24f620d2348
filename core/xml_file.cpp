// Loading and saving enXml documents: loads go through the XML cache, saves write the compact
// binary form whole (temporary file, flushed, renamed over) and drop the cache's old tree.
#include "core/debug_log.h"
#include "core/file_functions.h"
#include "core/xml.h"
#include "core/xml_bml_converter.h"
#include "core/xml_cache.h"
#include "platform/atomic_file.h"

bool enXml::LoadFromFile(const std::string& path)
{
    const enXml* cached = CXmlCache::Instance()->Load(path);
    if (!cached)
        return false;
    CopyFrom(*cached);
    return true;
}

bool enXml::SaveToFile(const std::string& path, std::string* why) const
{
    const auto refuse = [why](const char* reason)
    {
        if (why)
            *why = reason;
        return false;
    };
    if (path.size() < 3)
        return refuse("the file has no name");
    // Resolved exactly as the cache resolves it, so the entry dropped below is this file's.
    const std::string file = MakeFullPath(path.substr(0, path.size() - 3) + "lbm");
    const std::vector<std::uint8_t>* bytes = CXmlBmlConverter::XmlToBml(*this, true);
    if (!bytes) // the converter has logged why; the old file is untouched
        return refuse("the document cannot be stored");
    if (!plat::WriteFileAtomically(file, bytes->data(), bytes->size(), why))
    {
        CDebugLog::Instance()->Print(1, "Failed to save XML: %s", file.c_str());
        return false;
    }
    CXmlCache::Instance()->Remove(path);
    return true;
}
