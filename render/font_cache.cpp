// The font list (Fonts\AllFonts.xml) and the fonts made from it.
#include "render/font_cache.h"

#include "app/d3d_application.h"
#include "core/debug_log.h"
#include "core/file_functions.h"
#include "core/xml.h"
#include "core/xml_cache.h"
#include "platform/ascii.h"

namespace
{

// The least the game reads from the font list: one font with its name and file. A list that
// names none would leave every text blank.
std::string NamesNoFont(const enXml& list)
{
    const CNameAtom fontTag("Font"), nameKey("Name"), fileNameKey("FileName");
    if (list.m_Name.Matches(CNameAtom("AllFonts")))
        for (const enXml* child = list.GetFirstChild(); child; child = child->GetNextSibling())
        {
            std::string name, fileName;
            if (child->m_Name.Matches(fontTag) && child->GetStringAttribute(nameKey, name) &&
                child->GetStringAttribute(fileNameKey, fileName))
                return {};
        }
    return "it names no font";
}

} // namespace

CFontCache::CFontCache()
{
    LoadFontList();
}

CFontCache::~CFontCache()
{
    m_Items.clear(); // each font with its device objects
    m_FontList.clear();
}

void CFontCache::LoadFontList()
{
    // Without it no text could be drawn: the run ends on the failure's message, also when no copy
    // names a font.
    const enXml* list = CXmlCache::Instance()->LoadNeeded(GetExeFolder() + "Fonts\\AllFonts.xml",
                                                          "The font list", NamesNoFont);
    if (!list)
        return;
    const enXml& root = *list;
    CDebugLog* log = CDebugLog::Instance();
    if (!root.m_Name.Matches(CNameAtom("AllFonts")))
    {
        log->Print(1, "Warning: AllFonts.xml was not loaded -- root must be named\"AllFonts\".");
        return;
    }
    const CNameAtom fontTag("Font"), nameKey("Name"), fileNameKey("FileName");
    for (const enXml* child = root.GetFirstChild(); child; child = child->GetNextSibling())
    {
        if (!child->m_Name.Matches(fontTag))
        {
            log->Print(1, "Warning: AllFonts.xml\\AllFonts contains wrong tag: \"%s\".",
                       child->m_Name.c_str());
            continue;
        }
        std::string name, fileName;
        if (!child->GetStringAttribute(nameKey, name))
        {
            log->Print(1, "Warning: AllFonts.xml\\AllFonts\\Font has no \"Name\" attribute.");
            continue;
        }
        if (!child->GetStringAttribute(fileNameKey, fileName))
        {
            log->Print(1, "Warning: AllFonts.xml\\AllFonts\\Font has no \"FileName\" attribute.");
            continue;
        }
        // Kept all the same: lookups stop at the first entry of a name.
        for (const auto& earlier : m_FontList)
            if (plat::EqualsNoCaseAscii(earlier.first, name))
                log->Print(
                    2, "Warning: AllFonts.xml\\AllFonts\\Font has duplicated \"Name\" attribute -- skipping "
                       "(using first one).");
        m_FontList.emplace_back(std::move(name), std::move(fileName));
    }
}

CD3DFont* CFontCache::GetFont(const std::string& name)
{
    for (CFontCacheItem& item : m_Items)
        if (plat::EqualsNoCaseAscii(item.m_strName, name) && item.m_pFont)
            return item.m_pFont.get();
    auto* font = new CD3DFont(name);
    m_Items.emplace_back(name, font);
    font->InitDeviceObjects(AppDevice());
    font->RestoreDeviceObjects(); // tries the loading once more when the first attempt failed
    return font;
}

bool CFontCache::GetFontFileName(const std::string& name, std::string& fileName) const
{
    for (const auto& [listed, file] : m_FontList)
        if (plat::EqualsNoCaseAscii(listed, name))
        {
            fileName = file;
            return true;
        }
    CDebugLog::Instance()->Print(1, "WARNING! Unknown font name \"%s\".", name.c_str());
    return false;
}

int CFontCache::RestoreDeviceObjects()
{
    int failed = 0;
    for (CFontCacheItem& item : m_Items)
        if (item.m_pFont && item.m_pFont->RestoreDeviceObjects() < 0)
            failed = 1;
    return failed;
}

int CFontCache::InvalidateDeviceObjects()
{
    for (CFontCacheItem& item : m_Items)
        if (item.m_pFont)
            item.m_pFont->InvalidateDeviceObjects();
    return 0;
}
