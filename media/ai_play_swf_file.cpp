#include "media/ai_play_swf_file.h"

#include "app/d3d_application.h"
#include "core/debug_log.h"
#include "core/file_functions.h"
#include "core/xml.h"
#include "entities/entity.h"
#include "platform/numconv.h"
#include "render/d3d_file.h"
#include "render/model.h"
#include "render/texture_cache.h"

namespace
{

// Bits per pixel of the screen the device draws to.
int ScreenBitsPerPixel()
{
    if (!g_pD3DApp)
        return 0;
    switch (g_pD3DApp->m_d3dsdBackBuffer.Format)
    {
    case gfx::Format::A8R8G8B8:
    case gfx::Format::X8R8G8B8:
        return 32;
    case gfx::Format::R8G8B8:
        return 24;
    case gfx::Format::R5G6B5:
    case gfx::Format::X1R5G5B5:
    case gfx::Format::A1R5G5B5:
        return 16;
    default:
        return 0;
    }
}

} // namespace

CAIPlaySWFFile::CAIPlaySWFFile(const enXml* element) : m_Player(this, this)
{
    if (!element)
        return;
    const std::string document = element->GetFileName();
    if (element->GetStringValue(CNameAtom("sFileName"), m_sFileName))
        m_sFileName = ResolveRelativePath(m_sFileName, document);
    element->GetBoolValue(CNameAtom("bDieOnFinish"), m_bDieOnFinish);
    element->GetBoolValue(CNameAtom("bAutoCreateTargetTexture"), m_bAutoCreateTargetTexture);
    element->GetIntValue(CNameAtom("iTargetTextureWidth"), m_iTargetTextureWidth);
    element->GetIntValue(CNameAtom("iTargetTextureHeight"), m_iTargetTextureHeight);
    if (element->GetStringValue(CNameAtom("sTargetTextureFileName"), m_sTargetTextureFileName) &&
        !m_sTargetTextureFileName.empty())
        m_sTargetTextureFileName = ResolveRelativePath(m_sTargetTextureFileName, document);
    element->GetIntValue(CNameAtom("iForceAnimationWidth"), m_iForceAnimationWidth);
    element->GetIntValue(CNameAtom("iForceAnimationHeight"), m_iForceAnimationHeight);
}

CAIPlaySWFFile::~CAIPlaySWFFile()
{
    if (m_bAutoCreateTargetTexture && m_pTargetTexture)
        m_pTargetTexture->Release();
}

void CAIPlaySWFFile::Tick()
{
    if (!m_bInitialized)
    {
        if (!Initialize())
        {
            if (m_pOwner)
                m_pOwner->Kill();
            return;
        }
        m_bInitialized = true;
    }
    m_Player.Update();
    m_Player.Draw();
}

bool CAIPlaySWFFile::Initialize()
{
    CDebugLog* log = CDebugLog::Instance();
    if (!m_Player.Initialize())
    {
        log->Print(1, "CAIPlaySWFFile::Failed to initialize Flash Player.");
        return false;
    }

    if (m_bAutoCreateTargetTexture)
    {
        if (!m_pTargetTexture)
        {
            const int bpp = ScreenBitsPerPixel();
            gfx::Format format = gfx::Format::Unknown;
            if (bpp == 16)
                format = gfx::Format::A1R5G5B5;
            else if (bpp == 24 || bpp == 32)
                format = gfx::Format::A8R8G8B8;
            else
            {
                log->Print(1,
                           "[CAIPlaySWFFile::Initialize()]: Failed to auto-create target texture. Device BPP "
                           "is unknown: %i.",
                           bpp);
                return false;
            }
            gfx::Device* device = g_pD3DApp ? g_pD3DApp->m_pd3dDevice : nullptr;
            if (!device || m_iTargetTextureWidth <= 0 || m_iTargetTextureHeight <= 0 ||
                device->CreateTexture(m_iTargetTextureWidth, m_iTargetTextureHeight, 1, 0, format,
                                      gfx::Pool::Managed, &m_pTargetTexture) != gfx::result::Ok)
            {
                m_pTargetTexture = nullptr;
                log->Print(1, "CAIPlaySWFFile::Failed to create texture.");
                return false;
            }
        }
        if (m_pOwner && m_pOwner->m_pModel)
        {
            CModel* model = m_pOwner->m_pModel.get();
            if (model->m_pCustomMesh)
                model->m_pCustomMesh->m_pTexture = m_pTargetTexture;
            else if (model->m_pMesh)
                model->m_pMesh->SetTexture(m_pTargetTexture);
        }
    }
    else
    {
        m_pTargetTexture = CTextureCache::Instance()->LoadTexture(
            m_sTargetTextureFileName, gfx::kDefault, gfx::kDefault, 0, 0, gfx::Format::Unknown,
            gfx::Pool::Managed, CTextureCache::kFilterLinearDither, gfx::kDefault, 0, nullptr, nullptr);
        if (!m_pTargetTexture)
        {
            log->Print(1, "CAIPlaySWFFile::Failed to get texture (%s).", m_sTargetTextureFileName.c_str());
            return false;
        }
    }

    if (!m_Player.LoadMovie(m_sFileName))
    {
        log->Print(1, "CAIPlaySWFFile::Failed to start animation (%s).", m_sFileName.c_str());
        return false;
    }

    int width = m_iForceAnimationWidth, height = m_iForceAnimationHeight;
    if (width < 1 || height < 1)
    {
        width = plat::ParseInt(m_Player.GetMovieProperty("/", 8));
        height = plat::ParseInt(m_Player.GetMovieProperty("/", 9));
        log->Print(2, "CAIPlaySWFFile::Determined SWF animation size: (%s) = %ix%i.", m_sFileName.c_str(),
                   width, height);
    }
    if (!m_Player.SetSize(width, height))
    {
        log->Print(1, "CAIPlaySWFFile::Failed to set player size (%s).", m_sFileName.c_str());
        return false;
    }
    if (!m_Player.SetTargetTexture(m_pTargetTexture))
    {
        log->Print(1, "CAIPlaySWFFile::Failed to set player target texture (%s).", m_sFileName.c_str());
        return false;
    }
    log->Print(2, "\tFlash movie (%s) properties:", m_sFileName.c_str());
    for (int i = 0; i <= 18; ++i)
        log->Print(2, "\t\t%i -- %s", i, m_Player.GetMovieProperty("/", i).c_str());
    return true;
}

void CAIPlaySWFFile::OnMovieFinished(void*)
{
    if (m_bDieOnFinish && m_pOwner)
        m_pOwner->Kill();
}

void CAIPlaySWFFile::OnFSCommand(void*, std::string, std::string) {}
