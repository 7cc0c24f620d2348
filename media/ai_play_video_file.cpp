#include "media/ai_play_video_file.h"

#include "app/d3d_application.h"
#include "core/debug_log.h"
#include "core/file_functions.h"
#include "core/media_files.h"
#include "core/xml.h"
#include "entities/entity.h"
#include "media/video_failure.h"

namespace
{

int g_iPlayingCount = 0;

std::int32_t Logged(std::int32_t hr, const char* step)
{
    if (hr < 0)
        CDebugLog::Instance()->Print(1, "FAILED(hr=0x%x) in %s", static_cast<unsigned>(hr), step);
    return hr;
}

} // namespace

int CAIPlayVideoFile::PlayingCount()
{
    return g_iPlayingCount;
}

void CAIPlayVideoFile::HoldVideoFlag()
{
    if (m_bHoldsFlag)
        return;
    m_bHoldsFlag = true;
    ++g_iPlayingCount;
    if (g_pD3DApp)
        g_pD3DApp->m_bVideoPlaying = true;
}

void CAIPlayVideoFile::ReleaseVideoFlag()
{
    if (!m_bHoldsFlag)
        return;
    m_bHoldsFlag = false;
    // A second video ending while the first one plays leaves the flag to the first.
    if (--g_iPlayingCount == 0 && g_pD3DApp)
        g_pD3DApp->m_bVideoPlaying = false;
}

CAIPlayVideoFile::CAIPlayVideoFile(const enXml* element)
{
    HoldVideoFlag();
    if (element)
        element->GetStringValue(CNameAtom("sFileName"), m_sFileName);
    if (m_sFileName.empty())
    {
        ReleaseVideoFlag();
        return;
    }
    element->GetBoolValue(CNameAtom("bDieOnFinish"), m_bDieOnFinish);
    m_sFileName = ResolveRelativePath(m_sFileName, element->GetFileName());
    if (InitVideoWindow() < 0)
        Finish();
}

CAIPlayVideoFile::~CAIPlayVideoFile()
{
    Finish();
}

void CAIPlayVideoFile::Finish()
{
    if (m_pGraph)
        m_pGraph->Stop();
    m_bAudioOnly = true;
    ReleaseInterfaces();
    m_sFileName.clear();
    ReleaseVideoFlag();
}

std::int32_t CAIPlayVideoFile::InitVideoWindow()
{
    m_pGraph = std::make_unique<plat::MediaGraph>();
    m_pVideoWindow = std::make_unique<CVideoWindow>();

    // The file is rendered as a whole: every stream that can play is connected (the pictures to
    // the window, the sound to the audio output); a file where none can fails.
    m_pGraph->SetAudioOutput(true);
    std::int32_t hr = m_pGraph->AddSourceFilter(m_sFileName);
    std::string why = m_pGraph->SourceProblem();
    if (hr >= 0)
    {
        bool any = false;
        for (int pin = 0; pin < m_pGraph->PinCount(); ++pin)
            any = m_pGraph->Render(pin, m_pVideoWindow.get()) == plat::media_result::Ok || any;
        if (!any)
        {
            hr = plat::media_result::CannotRender;
            why = "it holds nothing that can be played" + (why.empty() ? std::string() : ": " + why);
        }
    }
    if (Logged(hr, "m_pGB->RenderFile(wsFilePath, NULL)") < 0)
    {
        LogVideoCannotBePlayed(m_sFileName, why);
        return hr;
    }

    m_bAudioOnly = !m_pGraph->HasVideo();
    if (!m_bAudioOnly)
    {
        hr = UpdateVideoWindowPosition();
        if (Logged(hr, "InitVideoWindow()") < 0)
            return hr;
        m_pVideoWindow->SetVisible(true);
        if (g_pD3DApp)
            m_bWindowed = g_pD3DApp->m_bWindowed;
    }
    return Logged(m_pGraph->Run(), "m_pMC->Run()");
}

std::int32_t CAIPlayVideoFile::UpdateVideoWindowPosition()
{
    // The picture is stretched over the whole game picture whatever the video's own size, in
    // a window as in full screen.
    return plat::media_result::Ok;
}

void CAIPlayVideoFile::ReleaseInterfaces()
{
    if (m_pVideoWindow)
        m_pVideoWindow->SetVisible(false);
    m_pGraph.reset(); // joins the worker before the window goes
    m_pVideoWindow.reset();
}

void CAIPlayVideoFile::Tick()
{
    if (m_pGraph)
    {
        std::int32_t code = 0;
        while (m_pGraph && m_pGraph->GetEvent(&code))
        {
            if (code != plat::kMediaEventComplete)
                continue;
            Finish();
            if (m_bDieOnFinish && m_pOwner)
                m_pOwner->Kill();
            break;
        }
    }
    if (g_pD3DApp)
        m_bWindowed = g_pD3DApp->m_bWindowed;
}
