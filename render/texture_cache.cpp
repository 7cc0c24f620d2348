#include "render/texture_cache.h"

#include "app/d3d_application.h"
#include "core/debug_log.h"
#include "core/file_functions.h"
#include "core/media_files.h"
#include "core/name_atom.h"

#include <vector>

namespace
{

// The ".dds" twin of a name as the caller gave it: drive, folder and base name kept, the
// extension (from the last '.' of the file name) replaced; then made a full path.
std::string DdsTwin(const std::string& name)
{
    const std::size_t slash = name.find_last_of("\\/");
    const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
    std::size_t dot = name.find_last_of('.');
    if (dot == std::string::npos || dot < start)
        dot = name.size();
    return MakeFullPath(name.substr(0, dot) + ".dds");
}

} // namespace

gfx::Texture* CTextureCache::LoadTexture(const std::string& name, std::uint32_t Width, std::uint32_t Height,
                                         std::uint32_t MipLevels, std::uint32_t Usage, gfx::Format Format,
                                         gfx::Pool Pool, std::uint32_t Filter, std::uint32_t MipFilter,
                                         gfx::Color ColorKey, gfx::ImageInfo* pSrcInfo, void*)
{
    if ((MipLevels == 0 || MipLevels == gfx::kDefault) && !m_bKeepMipLevels)
        MipLevels = 1;
    if (name.empty())
        return nullptr;

    std::string key = MakeFullPath(name);
    NormalisePath(key);
    const std::uint32_t hash = HashString(key);
    for (auto it = begin(); it != end(); ++it)
        if (it->m_dwHash == hash && it->m_strName == key)
        {
            CDebugLog::Instance()->Print(4, "LoadTexture( \"%s\" ) -- cached.", key.c_str());
            splice(begin(), *this, it);
            return front().m_pTexture;
        }

    // Loose files before the pack; in each, the twin before the name itself. A file that is
    // found but does not decode falls through to the next place, and is said.
    static const tMediaKind kTexture{"what shows it is drawn without it", true, true};
    const std::string twin = DdsTwin(name);
    gfx::Texture* texture = nullptr;
    tMediaPlace used;
    const auto decode = [&](const tMediaPlace& place, std::string& why)
    {
        texture = Create(place.m_sPath, place.m_Bytes, Width, Height, MipLevels, Usage, Format, Pool, Filter,
                         MipFilter, ColorKey, pSrcInfo, why);
        return texture != nullptr;
    };
    if (CMediaFiles::Instance()->Load({twin, MakeFullPath(name)}, kTexture, decode, &used))
    {
        // The words of each place: "generic DDS", "generic texture", "grouped DDS", "grouped TGA".
        const bool isTwin = used.m_sPath == twin;
        const char* kind = isTwin ? "DDS" : used.m_bPacked ? "TGA" : "texture";
        CDebugLog::Instance()->Print(4, "LoadTexture( \"%s\" ) -- loaded %s %s.",
                                     isTwin ? twin.c_str() : key.c_str(),
                                     used.m_bPacked ? "grouped" : "generic", kind);
    }

    if (!texture)
        CDebugLog::Instance()->Print(2, "LoadTexture( \"%s\" ) -- failed.", key.c_str());
    else
        CDebugLog::Instance()->Print(4, "LoadTexture( \"%s\" ) -- first time.", key.c_str());
    push_back(CTextureCacheItem{key, texture, hash});
    return texture;
}

gfx::Texture* CTextureCache::Create(const std::string& path, const std::vector<std::uint8_t>& bytes,
                                    std::uint32_t Width, std::uint32_t Height, std::uint32_t MipLevels,
                                    std::uint32_t Usage, gfx::Format Format, gfx::Pool Pool,
                                    std::uint32_t Filter, std::uint32_t MipFilter, gfx::Color ColorKey,
                                    gfx::ImageInfo* pSrcInfo, std::string& why)
{
    gfx::Device* device = AppDevice();
    if (!device)
        return nullptr; // nothing to make it on: not the file's fault
    gfx::Texture* texture = nullptr;
    std::string error;
    const gfx::Result result = gfx::CreateTextureFromFileInMemoryEx(
        device, bytes.data(), bytes.size(), Width, Height, MipLevels, Usage, Format, Pool, Filter, MipFilter,
        ColorKey, pSrcInfo, &texture, &error);
    if (result == gfx::result::Ok)
        return texture;
    CDebugLog::Instance()->Print(2, "LoadTexture( \"%s\" ) -- not decoded: %s.", path.c_str(), error.c_str());
    // Only data that does not decode is the file's fault; the device's refusal is logged alone.
    if (result == gfx::result::InvalidArg)
        why = error;
    return nullptr;
}

const std::string& CTextureCache::GetTextureName(const gfx::Texture* texture) const
{
    static const std::string* const s_Invalid = new std::string("Invalid texture name!");
    if (texture)
        for (const CTextureCacheItem& item : *this)
            if (item.m_pTexture == texture)
                return item.m_strName;
    return *s_Invalid;
}

void CTextureCache::ReleaseAll()
{
    while (!empty())
    {
        if (front().m_pTexture)
            front().m_pTexture->Release();
        pop_front();
    }
}
