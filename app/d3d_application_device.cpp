// The frame's choice of device configuration and the creation of the device with its
// device-object steps, falling back once to the reference device in a window.
#include "app/d3d_application.h"

#include "core/debug_log.h"
#include "platform/window.h"

namespace
{

using AdapterInfo = CD3DEnumeration::tAdapterInfo;
using DeviceInfo = CD3DEnumeration::tDeviceInfo;
using DeviceCombo = CD3DEnumeration::tDeviceCombo;

template <class T> T* PointerAt(CArrayList* list, std::uint32_t i)
{
    return static_cast<T*>(list->GetEntry(i));
}

template <class T> T FirstValue(CArrayList* list, T fallback)
{
    return list && list->Count() ? *static_cast<T*>(list->GetEntry(0)) : fallback;
}

std::uint32_t BehaviourFlags(VertexProcessingType type)
{
    switch (type)
    {
    case SOFTWARE_VP:
        return gfx::create::SoftwareVertexProcessing;
    case MIXED_VP:
        return gfx::create::MixedVertexProcessing;
    case HARDWARE_VP:
    case PURE_HARDWARE_VP:
        return gfx::create::HardwareVertexProcessing; // never a pure device
    }
    return 0;
}

} // namespace

gfx::Result CD3DApplication::ChooseInitialD3DSettings()
{
    bool fullscreenFound = FindBestFullscreenMode(false, false);
    bool windowedFound = FindBestWindowedMode(false, false);

    // The preferred full-screen mode, looked for among the modes of the adapter the full-screen
    // configuration runs on: an exact match, else the highest refresh rate at that size.
    bool modeTaken = false;
    AdapterInfo* adapter = m_d3dSettings.Fullscreen.pAdapterInfo;
    if (m_dwFullscreenWidth != 0 && m_dwFullscreenHeight != 0 && fullscreenFound && adapter)
    {
        gfx::DisplayMode best;
        for (std::uint32_t i = 0; i < adapter->pDisplayModeList->Count(); ++i)
        {
            const auto* mode = PointerAt<gfx::DisplayMode>(adapter->pDisplayModeList, i);
            if (mode->Format != m_d3dSettings.Fullscreen.DisplayMode.Format ||
                mode->Width != m_dwFullscreenWidth || mode->Height != m_dwFullscreenHeight)
                continue;
            if (mode->RefreshRate == m_dwFullscreenRefreshRate)
            {
                best = *mode;
                modeTaken = true;
                break;
            }
            if (!modeTaken || mode->RefreshRate > best.RefreshRate)
            {
                best = *mode;
                modeTaken = true;
            }
        }
        if (modeTaken)
            m_d3dSettings.Fullscreen.DisplayMode = best;
    }

    if (m_bStartFullscreen && (fullscreenFound || modeTaken))
        m_d3dSettings.bWindowed = false;
    if (!windowedFound)
    {
        if (!fullscreenFound)
            return D3DAPP_E_NO_COMPATIBLE_DEVICES;
        m_d3dSettings.bWindowed = false;
    }
    return 0;
}

void CD3DApplication::TakeCombination(CD3DSettings::tHalf& half, AdapterInfo* adapter, DeviceInfo* device,
                                      DeviceCombo* combo, const gfx::DisplayMode& mode) const
{
    half.pAdapterInfo = adapter;
    half.pDeviceInfo = device;
    half.pDeviceCombo = combo;
    half.DisplayMode = mode;
    half.DepthStencilFormat = m_d3dEnumeration.m_bUsesDepthBuffer
                                  ? FirstValue(combo->pDepthStencilFormatList, gfx::Format::Unknown)
                                  : gfx::Format::Unknown;
    half.MultisampleType = FirstValue(combo->pMultiSampleTypeList, gfx::MultiSampleType::None);
    half.MultisampleQuality = 0;
    half.VertexProcessingType = FirstValue(combo->pVertexProcessingTypeList, SOFTWARE_VP);
}

bool CD3DApplication::FindBestWindowedMode(bool requireHAL, bool requireREF)
{
    if (!m_pD3D || !m_d3dEnumeration.m_pAdapterInfoList)
        return false;
    gfx::DisplayMode desktop;
    m_pD3D->GetAdapterDisplayMode(0, &desktop);

    AdapterInfo* bestAdapter = nullptr;
    DeviceInfo* bestDevice = nullptr;
    DeviceCombo* bestCombo = nullptr;
    CArrayList* adapters = m_d3dEnumeration.m_pAdapterInfoList;
    for (std::uint32_t a = 0; a < adapters->Count(); ++a)
    {
        auto* adapter = PointerAt<AdapterInfo>(adapters, a);
        for (std::uint32_t d = 0; d < adapter->pDeviceInfoList->Count(); ++d)
        {
            auto* device = PointerAt<DeviceInfo>(adapter->pDeviceInfoList, d);
            if (requireHAL && device->DevType != gfx::DevType::Hal)
                continue;
            if (requireREF && device->DevType != gfx::DevType::Ref)
                continue;
            for (std::uint32_t c = 0; c < device->pDeviceComboList->Count(); ++c)
            {
                auto* combo = PointerAt<DeviceCombo>(device->pDeviceComboList, c);
                if (!combo->IsWindowed || combo->AdapterFormat != desktop.Format)
                    continue;
                bool hal = combo->DevType == gfx::DevType::Hal;
                bool matchesBackBuffer = combo->BackBufferFormat == combo->AdapterFormat;
                if (!bestCombo || (bestCombo->DevType != gfx::DevType::Hal && hal) ||
                    (hal && matchesBackBuffer))
                {
                    bestAdapter = adapter;
                    bestDevice = device;
                    bestCombo = combo;
                    if (hal && matchesBackBuffer)
                        goto found; // as good as it gets
                }
            }
        }
    }
found:
    if (!bestCombo)
        return false;

    CD3DSettings::tWindowedHalf& half = m_d3dSettings.Windowed;
    TakeCombination(half, bestAdapter, bestDevice, bestCombo, desktop);
    half.Width = static_cast<std::uint32_t>(m_rcWindowClient.Width());
    half.Height = static_cast<std::uint32_t>(m_rcWindowClient.Height());
    half.PresentInterval = FirstValue<std::uint32_t>(bestCombo->pPresentIntervalList, 0);
    m_d3dSettings.bWindowed = true;
    return true;
}

bool CD3DApplication::FindBestFullscreenMode(bool requireHAL, bool requireREF)
{
    if (!m_pD3D || !m_d3dEnumeration.m_pAdapterInfoList)
        return false;

    AdapterInfo* bestAdapter = nullptr;
    DeviceInfo* bestDevice = nullptr;
    DeviceCombo* bestCombo = nullptr;
    gfx::DisplayMode bestDesktop;
    CArrayList* adapters = m_d3dEnumeration.m_pAdapterInfoList;
    for (std::uint32_t a = 0; a < adapters->Count(); ++a)
    {
        auto* adapter = PointerAt<AdapterInfo>(adapters, a);
        gfx::DisplayMode desktop;
        m_pD3D->GetAdapterDisplayMode(adapter->AdapterOrdinal, &desktop);
        for (std::uint32_t d = 0; d < adapter->pDeviceInfoList->Count(); ++d)
        {
            auto* device = PointerAt<DeviceInfo>(adapter->pDeviceInfoList, d);
            if (requireHAL && device->DevType != gfx::DevType::Hal)
                continue;
            if (requireREF && device->DevType != gfx::DevType::Ref)
                continue;
            for (std::uint32_t c = 0; c < device->pDeviceComboList->Count(); ++c)
            {
                auto* combo = PointerAt<DeviceCombo>(device->pDeviceComboList, c);
                if (combo->IsWindowed)
                    continue;
                bool hal = combo->DevType == gfx::DevType::Hal;
                bool matchesDesktop = combo->AdapterFormat == desktop.Format;
                bool matchesBackBuffer = combo->AdapterFormat == combo->BackBufferFormat;
                if (!bestCombo ||
                    (bestCombo->DevType != gfx::DevType::Hal && device->DevType == gfx::DevType::Hal) ||
                    (hal && bestCombo->AdapterFormat != desktop.Format && matchesDesktop) ||
                    (hal && matchesDesktop && matchesBackBuffer))
                {
                    bestAdapter = adapter;
                    bestDevice = device;
                    bestCombo = combo;
                    bestDesktop = desktop;
                    if (device->DevType == gfx::DevType::Hal && matchesDesktop && matchesBackBuffer)
                        goto found;
                }
            }
        }
    }
found:
    if (!bestCombo)
        return false;

    // The desktop's own mode, else the last mode of the desktop's width, else the first mode.
    gfx::DisplayMode chosen;
    bool anyChosen = false;
    for (std::uint32_t i = 0; i < bestAdapter->pDisplayModeList->Count(); ++i)
    {
        const auto* mode = PointerAt<gfx::DisplayMode>(bestAdapter->pDisplayModeList, i);
        if (mode->Format != bestCombo->AdapterFormat)
            continue;
        if (mode->Width == bestDesktop.Width && mode->Height == bestDesktop.Height &&
            mode->RefreshRate == bestDesktop.RefreshRate)
        {
            chosen = *mode;
            break;
        }
        if (mode->Width == bestDesktop.Width || !anyChosen)
        {
            chosen = *mode;
            anyChosen = true;
        }
    }

    CD3DSettings::tHalf& half = m_d3dSettings.Fullscreen;
    TakeCombination(half, bestAdapter, bestDevice, bestCombo, chosen);
    half.PresentInterval = gfx::present::IntervalDefault;
    m_d3dSettings.bWindowed = false;
    return true;
}

void CD3DApplication::BuildPresentParamsFromSettings()
{
    const CD3DSettings::tHalf& half = m_d3dSettings.Current();
    gfx::Format backBufferFormat =
        half.pDeviceCombo ? half.pDeviceCombo->BackBufferFormat : gfx::Format::Unknown;

    m_d3dpp = gfx::PresentParameters{};
    m_d3dpp.Windowed = m_d3dSettings.bWindowed;
    m_d3dpp.BackBufferCount = 1;
    m_d3dpp.MultiSampleType = half.MultisampleType;
    m_d3dpp.SwapEffect = gfx::SwapEffect::Discard;
    m_d3dpp.EnableAutoDepthStencil = m_d3dEnumeration.m_bUsesDepthBuffer;
    if (m_d3dpp.EnableAutoDepthStencil)
        m_d3dpp.AutoDepthStencilFormat = half.DepthStencilFormat;
    m_d3dpp.hDeviceWindow = m_hWnd;
    m_d3dpp.Flags = 0;
    m_d3dpp.BackBufferFormat = backBufferFormat;
    if (m_bWindowed)
    {
        m_d3dpp.BackBufferWidth = static_cast<std::uint32_t>(m_rcWindowClient.Width());
        m_d3dpp.BackBufferHeight = static_cast<std::uint32_t>(m_rcWindowClient.Height());
        m_d3dpp.FullScreen_RefreshRateInHz = 0;
        m_d3dpp.FullScreen_PresentationInterval = 0;
    }
    else
    {
        // The mode's size cut down to the picture's shape, so a mode of another shape (5:4, 16:9)
        // shows the picture with bars rather than stretched.
        std::uint32_t width = half.DisplayMode.Width, height = half.DisplayMode.Height;
        const std::uint64_t sw = m_dwPictureShapeWidth, sh = m_dwPictureShapeHeight;
        if (sw > 0 && sh > 0)
        {
            if (std::uint64_t(width) * sh > std::uint64_t(height) * sw)
                width = static_cast<std::uint32_t>(std::uint64_t(height) * sw / sh);
            else
                height = static_cast<std::uint32_t>(std::uint64_t(width) * sh / sw);
        }
        m_d3dpp.BackBufferWidth = width;
        m_d3dpp.BackBufferHeight = height;
        m_d3dpp.FullScreen_RefreshRateInHz = m_d3dSettings.Fullscreen.DisplayMode.RefreshRate;
        m_d3dpp.FullScreen_PresentationInterval = half.PresentInterval;
    }
}

void CD3DApplication::RestoreWindowPosition()
{
    if (!m_hWnd)
        return;
    m_hWnd->SetWindowRect(m_rcWindowBounds);
    m_hWnd->Show();
}

void CD3DApplication::ReturnToWindow()
{
    if (m_bWindowed)
        return;
    m_bWindowed = true;
    m_d3dSettings.bWindowed = true;
    AdjustWindowForChange();
    if (m_hWnd)
        m_hWnd->SetFullscreen(false); // a device that failed half-way may have left it there
    RestoreWindowPosition();
}

void CD3DApplication::ApplyCursorSettings()
{
    if (!m_pd3dDevice)
        return;
    // No cursor image of the window class exists here: the device cursor is only shown.
    if (!m_bWindowed && m_bShowCursorWhenFullscreen)
        m_pd3dDevice->ShowCursor(true);
    if (m_bClipCursorWhenFullscreen && m_hWnd)
        m_hWnd->ClipCursor(!m_bWindowed);
}

gfx::Result CD3DApplication::Initialize3DEnvironment()
{
    CD3DSettings::tHalf& half = m_d3dSettings.Current();
    AdapterInfo* adapter = half.pAdapterInfo;
    DeviceInfo* device = half.pDeviceInfo;
    DeviceCombo* combo = half.pDeviceCombo;
    if (!m_pD3D || !adapter || !device || !combo)
        return D3DAPP_E_NO_COMPATIBLE_DEVICES;

    m_bWindowed = m_d3dSettings.bWindowed;
    AdjustWindowForChange();
    BuildPresentParamsFromSettings();

    if (device->Caps.PrimitiveMiscCaps & gfx::caps::MiscNullReference)
        DisplayErrorMsg(D3DAPP_E_NULL_REF_DEVICE, MSG_WARNING);

    std::uint32_t behaviour = BehaviourFlags(half.VertexProcessingType);
    if (m_d3dpp.Windowed)
        m_d3dpp.FullScreen_PresentationInterval = 0;

    CDebugLog* log = CDebugLog::Instance();
    log->Print(1, "--- Creating D3D Device ---");
    gfx::Result hr = m_pD3D->CreateDevice(combo->AdapterOrdinal, device->DevType, m_hWndFocus, behaviour,
                                          &m_d3dpp, &m_pd3dDevice);
    if (hr >= 0 && m_pd3dDevice)
    {
        if (m_bWindowed)
            RestoreWindowPosition();
        m_pd3dDevice->GetDeviceCaps(&m_d3dCaps);
        m_dwCreateFlags = behaviour;
        log->Print(1, "D3D Device Info:");
        log->Print(1, "Max Texture Size: %ix%i", static_cast<int>(m_d3dCaps.MaxTextureWidth),
                   static_cast<int>(m_d3dCaps.MaxTextureHeight));
        log->Print(1, "Available Texture Memory: %i Mb",
                   static_cast<int>(m_pd3dDevice->GetAvailableTextureMem() >> 20));
        log->Print(1, "---------------------------");
        m_pd3dDevice->GetBackBufferDesc(&m_d3dsdBackBuffer);
        ApplyCursorSettings();

        hr = InitDeviceObjects();
        if (hr < 0)
            DeleteDeviceObjects();
        else
        {
            m_bDeviceObjectsInited = true;
            hr = RestoreDeviceObjects();
            if (hr < 0)
                InvalidateDeviceObjects();
            else
            {
                m_bDeviceObjectsRestored = true;
                return 0;
            }
        }
        ReleaseDevice();
    }
    else
    {
        log->Print(1, "Failed!");
        if (hr >= 0)
            hr = gfx::result::Fail; // a success without a device is no success
        m_pd3dDevice = nullptr;
    }

    // One fall back to the reference device in a window, unless media were missing.
    if (hr != D3DAPP_E_MEDIA_NOT_FOUND && hr != gfx::result::FileNotFound &&
        device->DevType == gfx::DevType::Hal && FindBestWindowedMode(false, true))
    {
        m_bWindowed = true;
        AdjustWindowForChange();
        RestoreWindowPosition();
        DisplayErrorMsg(hr, MSG_SWITCHED_TO_REF);
        return Initialize3DEnvironment();
    }
    return hr;
}

void CD3DApplication::ReleaseDevice()
{
    if (m_bDeviceObjectsRestored)
    {
        m_bDeviceObjectsRestored = false;
        InvalidateDeviceObjects();
    }
    if (m_bDeviceObjectsInited)
    {
        m_bDeviceObjectsInited = false;
        DeleteDeviceObjects();
    }
    if (m_pd3dDevice)
    {
        gfx::Device* device = m_pd3dDevice;
        m_pd3dDevice = nullptr;
        if (device->Release() > 0)
            DisplayErrorMsg(D3DAPP_E_NONZERO_REFCOUNT, MSG_FATAL);
    }
}
