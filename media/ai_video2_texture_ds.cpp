#include "media/ai_video2_texture_ds.h"

#include "core/debug_log.h"
#include "core/file_functions.h"
#include "core/media_files.h"
#include "core/xml.h"
#include "entities/entity.h"
#include "media/video_failure.h"
#include "render/d3d_file.h"
#include "render/model.h"

namespace
{

std::string FullPathValue(const enXml* element, const char* key)
{
    std::string value;
    if (element && element->GetStringValue(CNameAtom(key), value) && !value.empty())
        value = MakeFullPath(value);
    return value;
}

} // namespace

CAIVideo2TextureDS::CAIVideo2TextureDS(const enXml* element)
    : m_sSourceFile(FullPathValue(element, "sSourceFile")),
      m_sTargetTexture(FullPathValue(element, "sTargetTexture")),
      m_sTargetTexture2(FullPathValue(element, "sTargetTexture2"))
{
    if (element)
    {
        element->GetBoolValue(CNameAtom("bLooped"), m_bLooped);
        element->GetBoolValue(CNameAtom("bDieOnFinish"), m_bDieOnFinish);
    }
    m_bRunning = BuildGraph() == plat::media_result::Ok;
}

CAIVideo2TextureDS::~CAIVideo2TextureDS()
{
    if (m_pGraph)
        m_pGraph->Stop();
    m_pGraph.reset();
    m_pRenderer.reset();
}

std::int32_t CAIVideo2TextureDS::BuildGraph()
{
    CDebugLog* log = CDebugLog::Instance();
    m_pGraph = std::make_unique<plat::MediaGraph>();

    std::int32_t hr = plat::media_result::Ok;
    m_pRenderer = std::make_unique<CTextureRenderer>(&hr, m_sTargetTexture, m_sTargetTexture2);
    if (hr < 0)
    {
        log->Print(1, "CAIVideo2TextureDS: Could not create texture renderer object!  hr=0x%x",
                   static_cast<unsigned>(hr));
        return hr;
    }

    // A sound pin plays through the audio system, as the graph's default sound renderer would.
    m_pGraph->SetAudioOutput(true);
    hr = m_pGraph->AddSourceFilter(m_sSourceFile);
    if (hr < 0)
    {
        if (hr == plat::media_result::NotFound)
            log->Print(1, "CAIVideo2TextureDS: Could not add source filter to graph!  (hr==VFW_E_NOT_FOUND)");
        else
            log->Print(1, "CAIVideo2TextureDS: Could not add source filter to graph!  hr=0x%x",
                       static_cast<unsigned>(hr));
        LogVideoCannotBePlayed(m_sSourceFile, m_pGraph->SourceProblem());
        return hr;
    }

    hr = RenderOutputPins();
    if (hr < 0)
    {
        log->Print(1, "CAIVideo2TextureDS: Could not render source output pins!  hr=0x%x",
                   static_cast<unsigned>(hr));
        // A stream that cannot be rendered is the file's fault (pictures or sound that nothing
        // decodes, in the graph's words); a texture that cannot take the pictures was logged above.
        if (hr == plat::media_result::CannotRender)
        {
            const std::string& why = m_pGraph->SourceProblem();
            LogVideoCannotBePlayed(m_sSourceFile,
                                   why.empty() ? "it holds a stream that cannot be played" : why);
        }
        return hr;
    }

    hr = m_pGraph->Run();
    if (hr < 0)
    {
        log->Print(1, "CAIVideo2TextureDS: Could not run the DirectShow graph!  hr=0x%x",
                   static_cast<unsigned>(hr));
        return hr;
    }
    return plat::media_result::Ok;
}

std::int32_t CAIVideo2TextureDS::RenderOutputPins()
{
    for (int pin = 0; pin < m_pGraph->PinCount(); ++pin)
    {
        if (m_pGraph->ConnectedTo(pin) != plat::media_result::NotConnected)
            continue;
        const std::int32_t hr = m_pGraph->Render(pin, m_pRenderer.get());
        if (hr < 0)
        {
            CDebugLog::Instance()->Print(1,
                                         "CAIVideo2TextureDS: Could not render source output pin!  hr=0x%x",
                                         static_cast<unsigned>(hr));
            return hr;
        }
    }
    return plat::media_result::Ok;
}

void CAIVideo2TextureDS::PollEvents()
{
    std::int32_t code = 0;
    if (!m_pGraph->GetEvent(&code) || code != plat::kMediaEventComplete)
        return;
    if (m_bLooped)
        m_pGraph->SetPositionToStart();
    else if (m_bDieOnFinish && m_pOwner)
        m_pOwner->Kill();
}

void CAIVideo2TextureDS::Tick()
{
    if (!m_bRunning)
        return;
    PollEvents();
    m_pRenderer->PresentFrame();
    gfx::Texture* texture = m_pRenderer->GetCurrentTexture();
    // Only a model with an X-file frame tree has meshes to take the texture.
    if (texture && m_pOwner && m_pOwner->m_pModel && m_pOwner->m_pModel->m_pMesh)
        m_pOwner->m_pModel->m_pMesh->SetTexture(texture);
}
