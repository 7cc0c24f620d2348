#include "frontend/external_intro_dialog.h"

#include "core/file_functions.h"
#include "core/private_profile.h"
#include "core/xml.h"
#include "entities/entity.h"
#include "frontend/intro_dialog.h"
#include "render/d3d_file.h"
#include "render/model.h"
#include "render/texture_cache.h"

#include <cstdio>

CAIExternalIntroDialog::CAIExternalIntroDialog(const enXml* element) : CAIDialog(element)
{
    if (!element)
        return;
    m_Timing.Read(element);
    element->GetStringValue(CNameAtom("sSceneToStart"), m_sSceneToStart);
    std::string iniPath;
    element->GetStringValue(CNameAtom("sIniPath"), iniPath);
    iniPath = ResolveRelativePath(iniPath, element->GetFileName());
    if (!PathExists(iniPath))
        return;
    for (int i = 0;; ++i)
    {
        char key[32];
        std::snprintf(key, sizeof key, "Image%i", i);
        const std::string value = GetPrivateProfileString("Images", key, "", iniPath);
        if (value.empty())
            break;
        m_Pictures.push_back(ResolveRelativePath(value, iniPath));
    }
}

void CAIExternalIntroDialog::Tick()
{
    HandleEscape();
    if (!m_pOwner || !m_pOwner->m_pModel || !m_pOwner->m_pModel->m_pMesh || m_Pictures.empty())
    {
        FinishIntro(this, m_sSceneToStart);
        return;
    }
    ++m_iPictureTicks;
    if (m_bNextPictureWanted)
    {
        gfx::Texture* texture = nullptr;
        for (; m_iPictureIndex < static_cast<int>(m_Pictures.size()); ++m_iPictureIndex)
            if ((texture = CTextureCache::Instance()->LoadTexture(
                     m_Pictures[m_iPictureIndex], gfx::kDefault, gfx::kDefault, 0, 0, gfx::Format::Unknown,
                     gfx::Pool::Managed, CTextureCache::kFilterLinearDither, gfx::kDefault, 0, nullptr,
                     nullptr)))
                break;
        if (!texture)
        {
            FinishIntro(this, m_sSceneToStart);
            return;
        }
        m_pOwner->SetColor(0xFF000000, true);
        m_pOwner->m_bVisible = true;
        m_pOwner->UpdateVisibility();
        m_pOwner->m_pModel->m_pMesh->SetTexture(texture);
        m_iPictureTicks = 0;
        m_bNextPictureWanted = false;
    }
    const int level = m_Timing.Level(m_iPictureTicks, true);
    if (level < 0)
    {
        m_bNextPictureWanted = true;
        ++m_iPictureIndex;
        return;
    }
    const auto grey = static_cast<std::uint32_t>(level);
    m_pOwner->SetColor(0xFF000000u | grey << 16 | grey << 8 | grey, true);
    if (IntroKeyPressed())
        m_iPictureTicks = m_Timing.Skip(m_iPictureTicks, IntroVideoPlaying());
}
