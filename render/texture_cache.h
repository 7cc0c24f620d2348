// The texture cache: the one place where a texture file name becomes a texture of the
// application's device. A name is looked for as a loose file beside the executable and then in
// the pack file, a ".dds" twin of it first in both places (CMediaFiles: a file that is there but
// does not decode gives way to the next place, and is said); the texture (or the failure) is kept
// for the rest of the run, so each name is loaded at most once until ReleaseAll.
#pragma once

#include "core/singleton.h"
#include "platform/gfx/device.h"
#include "platform/gfx/texture_loader.h"

#include <cstdint>
#include <list>
#include <string>
#include <vector>

// One requested name: its key (full path, lower case, backslashes), the texture or null when
// every attempt failed, and the key's HashString.
struct CTextureCacheItem
{
    std::string m_strName;
    gfx::Texture* m_pTexture = nullptr;
    std::uint32_t m_dwHash = 0;
};

// The list is the cache: names found again move to the front, new ones go to the back.
class CTextureCache : public std::list<CTextureCacheItem>, public tmSingleton<CTextureCache>
{
  public:
    // The filter most callers pass: linear, dithered.
    static constexpr std::uint32_t kFilterLinearDither = gfx::filter::Linear | gfx::filter::Dither;

    CTextureCache() = default;
    // Frees the entries but releases no texture: ReleaseAll does that while the device lives.
    virtual ~CTextureCache() = default;

    // The texture of `name`, created on the first request with the given parameters (those of
    // D3DX's extended creation from a file); later requests of the same key return the same
    // texture, whatever their parameters. The cache keeps the only reference: callers never
    // release it. Null for an empty name or when no place holds a decodable image.
    // `pPalette` is never written (no texture here is palettised).
    gfx::Texture* LoadTexture(const std::string& name, std::uint32_t Width, std::uint32_t Height,
                              std::uint32_t MipLevels, std::uint32_t Usage, gfx::Format Format,
                              gfx::Pool Pool, std::uint32_t Filter, std::uint32_t MipFilter,
                              gfx::Color ColorKey, gfx::ImageInfo* pSrcInfo, void* pPalette);

    // The key under which `texture` is cached; "Invalid texture name!" for a texture the cache
    // does not hold (null included).
    const std::string& GetTextureName(const gfx::Texture* texture) const;

    // Releases every texture and empties the cache; later requests load afresh.
    void ReleaseAll();

    // While false, a request for a full mip chain (0 or kDefault levels) gets one level.
    bool m_bKeepMipLevels = true;

  private:
    // One attempt at a place: a texture from the bytes of an image file, or null with `why` set
    // when the bytes do not decode.
    gfx::Texture* Create(const std::string& path, const std::vector<std::uint8_t>& bytes, std::uint32_t Width,
                         std::uint32_t Height, std::uint32_t MipLevels, std::uint32_t Usage,
                         gfx::Format Format, gfx::Pool Pool, std::uint32_t Filter, std::uint32_t MipFilter,
                         gfx::Color ColorKey, gfx::ImageInfo* pSrcInfo, std::string& why);
};
