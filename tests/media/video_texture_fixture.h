// The harness of the video behaviours: the entity harness with the media behaviours registered,
// an entity with a one-triangle X model carrying the behaviour under test, target textures as
// TGA files or put straight into the texture cache in any format, and the texel readers.
#pragma once

#include "core/file_functions.h"
#include "core/name_atom.h"
#include "media/media_behaviours.h"
#include "tests/entities/entity_fixture.h"
#include "tests/entities/test_behaviours.h"
#include "tests/support/video_fixture.h"

#include <cstring>
#include <string>

class VideoTextureTest : public EntityTest
{
  protected:
    VideoTextureTest()
    {
        RegisterTestBehaviours();
        RegisterMediaBehaviours();
        exe.WriteFile("Models/Quad.x",
                      "xof 0302txt 0032\nMesh Quad { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;;\n"
                      " MeshMaterialList { 1; 1; 0;; Material { 1;1;1;1;; 5; 0;0;0;; 0;0;0;; } } }\n");
    }

    // A 24-bit TGA of one colour (an X8R8G8B8 texture once loaded).
    void TgaTexture(const std::string& relative, int width, int height, std::uint32_t colour)
    {
        std::string out(18, '\0');
        out[2] = 2;
        out[12] = char(width), out[13] = char(width >> 8);
        out[14] = char(height), out[15] = char(height >> 8);
        out[16] = 24;
        out[17] = 0x20;
        for (int i = 0; i < width * height; ++i)
            out += {char(colour), char(colour >> 8), char(colour >> 16)};
        exe.WriteFile(relative, out);
    }
    // A texture of `format` filled with `fill`, put into the cache under the name (relative to
    // the executable's folder).
    gfx::Texture* CachedTexture(const std::string& name, int width, int height, gfx::Format format,
                                std::uint32_t fill = 0)
    {
        gfx::Texture* texture = nullptr;
        EXPECT_EQ(device->CreateTexture(width, height, 1, 0, format, gfx::Pool::Managed, &texture),
                  gfx::result::Ok);
        gfx::LockedRect locked;
        if (texture && gfx::TexelBytes(format) &&
            texture->LockRect(0, &locked, nullptr, 0) == gfx::result::Ok)
        {
            for (int i = 0; i < width * height; ++i)
                std::memcpy(static_cast<std::uint8_t*>(locked.pBits) + i * gfx::TexelBytes(format), &fill,
                            gfx::TexelBytes(format));
            texture->UnlockRect(0);
        }
        std::string key = MakeFullPath(name);
        NormalisePath(key);
        CTextureCache::Instance()->push_back(CTextureCacheItem{key, texture, HashString(key)});
        return texture;
    }
    // The texel at (x, y) of level 0 (4 or 2 bytes).
    static std::uint32_t Texel(const gfx::Texture* texture, int x, int y)
    {
        const std::uint32_t bytes = gfx::TexelBytes(texture->GetFormat());
        std::uint32_t value = 0;
        std::memcpy(&value, texture->Bits() + y * texture->Pitch() + x * bytes, bytes);
        return value;
    }
    // The cache's texture of a name.
    static gfx::Texture* Cached(const std::string& name)
    {
        return CTextureCache::Instance()->LoadTexture(
            name, gfx::kDefault, gfx::kDefault, 1, 0, gfx::Format::Unknown, gfx::Pool::Managed,
            CTextureCache::kFilterLinearDither, gfx::kDefault, 0, nullptr, nullptr);
    }

    // An entity with the X model carrying `behaviour` with these keys.
    CEntity* VideoEntity(const std::string& behaviour, const std::string& keys,
                         const std::string& name = "Video")
    {
        return Manager()->CreateEntityFromFile(
            EntityFile(name + ".xml", name, "<Model FileName=\"Quad.x\"/>" + AIList(AI(behaviour, keys))));
    }
    // The texture on the entity's mesh.
    static gfx::Texture* ModelTexture(CEntity* entity)
    {
        return entity->m_pModel->m_pMesh->m_pMesh->m_Textures.at(0);
    }
};
