// The font list and the fonts made from it: Fonts\AllFonts.xml maps short font names to font
// files; each name asked for becomes one CD3DFont, kept for the rest of the run and taken
// through the device-object steps with the device. The list and each font's description are
// documents the game cannot do without (CXmlCache::LoadNeeded): one that cannot be read from
// anywhere ends the run on the application's fatal message rather than leaving texts blank.
#pragma once

#include "core/singleton.h"
#include "render/d3d_font.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// One font made on request, under the name it was first asked for.
class CFontCacheItem
{
  public:
    CFontCacheItem(const std::string& name, CD3DFont* font) : m_strName(name), m_pFont(font) {}
    virtual ~CFontCacheItem() = default;
    CFontCacheItem(CFontCacheItem&&) = default;
    CFontCacheItem& operator=(CFontCacheItem&&) = default;

    std::string m_strName;
    std::unique_ptr<CD3DFont> m_pFont;
};

class CFontCache : public tmSingleton<CFontCache>
{
  public:
    // Reads the font list.
    CFontCache();
    // Destroys every font (its device objects with it).
    virtual ~CFontCache();

    // The font of that name (letter case aside), made on the first request. A font whose files
    // could not be loaded is returned too: it draws nothing.
    CD3DFont* GetFont(const std::string& name);
    // The file of the first list entry of that name (letter case aside); false, logged, when
    // the list has none.
    bool GetFontFileName(const std::string& name, std::string& fileName) const;
    // Every font's step, in order of creation. Every font is restored even when one fails, so
    // one bad font never leaves the later ones without their device objects; 1 when any
    // failed, else 0.
    int RestoreDeviceObjects();
    int InvalidateDeviceObjects();

    std::vector<CFontCacheItem> m_Items;
    std::vector<std::pair<std::string, std::string>> m_FontList; // {name, file name}

  private:
    void LoadFontList();
};
